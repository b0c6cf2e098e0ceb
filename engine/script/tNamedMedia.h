// The named media operations: help pages, movies and sequence scenes opened, stopped, paused and
// resumed by name, for scripts and value buttons.
//
// The extension after the first "." picks the kind, compared exactly: "htm" and "html" are help
// pages, "mpg", "mpeg", "mp2" and "mpa" movies, "snd" and anything else nothing; a name without
// a "." names a sequence scene by its asset name. At most one movie is current, program-wide;
// without a movie part (tMPEGPart.h) no movie opens and movie names do nothing. Main thread only.
#pragma once

#include <string>

#include "engine/foundation/tString.h"
#include "engine/script/tMPEGPart.h"

class tObjBase;

// The help page is opened in `frame` when it is a browser; a movie plays in the frame's bounds
// (else at 112, 60 to 432, 300) from blocks A and B (zeros when null), replacing the current one.
// Returns the movie it opened, else null.
tMovie* gOpenNamedFile(tObjBase* owner, const std::string& name, tObjBase* frame, const tMovieBlock* startA,
                       const tMovieBlock* startB);
void gStopNamedMedia(tObjBase* owner, const tString& name);
void gPauseNamedMedia(tObjBase* owner, const tString& name);
void gResumeNamedMedia(tObjBase* owner, const tString& name);
// The live object of the asset so named, when it is a sequence scene; else null.
tObjBase* gFindSeqSceneByName(const std::string& name);
// The started movie part, or null.
tMPEGPart* gGetMPEGPart();
tMovie* gGetCurrentMovie();
