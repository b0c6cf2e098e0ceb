// tMPEGPart: the engine part that plays movie files, as scripts and value buttons address it.
//
// No part of this type is built into the program; a movie player registers one. Without it the
// named media operations open no movie and do nothing with movie names (tNamedMedia.h). The part
// owns its movies: it deletes one when asked to close it. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/foundation/tPart.h"
#include "engine/foundation/tString.h"

// Three words a script hands to a movie unchanged: where to start, or a cue.
using tMovieBlock = std::array<uint32_t, 3>;
// Called by a movie when a cue is reached: the object id and interpreter id it was given.
using tMovieCueCallback = void (*)(uint32_t objectId, uint32_t interpreterId);

class tMovie {
 public:
  virtual ~tMovie() = default;
  virtual void mSetFrame(int16_t left, int16_t top, int16_t right, int16_t bottom) = 0;
  virtual void mPlay(const tMovieBlock& startA, const tMovieBlock& startB) = 0;
  virtual void mPause() = 0;
  virtual void mResume() = 0;
  virtual void mRegisterCue(const tMovieBlock& cue, uint32_t objectId, uint32_t interpreterId,
                            tMovieCueCallback callback) = 0;
};

class tMPEGPart : public tPart {
 public:
  // Null when the file cannot be played.
  virtual tMovie* mOpenMovie(const tString& name) = 0;
  virtual void mCloseMovie(tMovie* movie) = 0;
};
