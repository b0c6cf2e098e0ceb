/*
 * Routes media names from scripts to the browser host, the movie part or a sequence scene, by the
 * text after the first dot. gOpenNamedFile replaces the current movie, which the stop, pause and
 * resume calls then act on through gNamedMediaOp. Names without a dot are looked up as assets, and
 * the script host carries out the operation on the scene.
 */
#include "engine/script/tNamedMedia.h"

#include "engine/cast/tCastMgr.h"
#include "engine/gfx/tObjBase.h"
#include "engine/script/tScriptHost.h"
#include "engine/shell/tMainStage.h"

namespace {

tMovie* gCurrentMovie = nullptr;

enum eMediaKind { kMediaNone, kMediaPage, kMediaMovie };

eMediaKind gKindOf(const std::string& extension) {
  if (extension == "htm" || extension == "html") return kMediaPage;
  if (extension == "mpg" || extension == "mpeg" || extension == "mp2" || extension == "mpa") return kMediaMovie;
  return kMediaNone;
}

// Widens byte by byte without decoding. The cast through uint8_t keeps high bytes positive: 0xE9
// becomes 0x00E9, where a signed char would give 0xFFE9.
tString gWide(const std::string& narrow) {
  tString text;
  for (char c : narrow) text.mAppendChar(char16_t(uint8_t(c)));
  return text;
}

void gNamedMediaOp(tObjBase* owner, const tString& name, eScriptMediaOp op) {
  (void)owner;
  const std::string narrow(name.mGetCString());
  if (const size_t dot = narrow.find('.'); dot != std::string::npos) {
    // Only the extension is compared, so any movie name acts on whichever movie is current.
    if (gKindOf(narrow.substr(dot + 1)) != kMediaMovie || gCurrentMovie == nullptr) return;
    if (op == kMediaPause) gCurrentMovie->mPause();
    if (op == kMediaResume) gCurrentMovie->mResume();
    if (op == kMediaStop) {
      tMovie* closing = gCurrentMovie;
      // Cleared before the close, so that code asking for the current movie meanwhile gets null,
      // not one being closed.
      gCurrentMovie = nullptr;
      if (tMPEGPart* part = gGetMPEGPart()) part->mCloseMovie(closing);
    }
    return;
  }
  if (tObjBase* scene = gFindSeqSceneByName(narrow)) gGetScriptHost()->mSeqSceneOp(scene, op);
}

}  // namespace

tMPEGPart* gGetMPEGPart() { return tPart::mFindPart<tMPEGPart>(); }

tMovie* gGetCurrentMovie() { return gCurrentMovie; }

tMovie* gOpenNamedFile(tObjBase* owner, const std::string& name, tObjBase* frame, const tMovieBlock* startA,
                       const tMovieBlock* startB) {
  static constexpr tMovieBlock kZeros{};
  const size_t dot = name.find('.');
  if (dot == std::string::npos) return nullptr;
  switch (gKindOf(name.substr(dot + 1))) {
    case kMediaPage: gGetScriptHost()->mOpenPage(owner, gWide(name), frame); return nullptr;
    case kMediaMovie: {
      tMPEGPart* part = gGetMPEGPart();
      if (part == nullptr) return nullptr;
      const tRect bounds = frame != nullptr ? frame->mGetBounds() : tRect(112, 60, 432, 300);
      if (gCurrentMovie != nullptr) {
        tMovie* closing = gCurrentMovie;
        gCurrentMovie = nullptr;
        part->mCloseMovie(closing);
      }
      // The earlier movie is already closed here, so a failed open leaves no current movie and
      // returns null.
      gCurrentMovie = part->mOpenMovie(gWide(name));
      if (gCurrentMovie != nullptr) {
        gCurrentMovie->mSetFrame(bounds.fLeft, bounds.fTop, bounds.fRight, bounds.fBottom);
        gCurrentMovie->mPlay(startA != nullptr ? *startA : kZeros, startB != nullptr ? *startB : kZeros);
      }
      return gCurrentMovie;
    }
    default: return nullptr;
  }
}

void gStopNamedMedia(tObjBase* owner, const tString& name) { gNamedMediaOp(owner, name, kMediaStop); }
void gPauseNamedMedia(tObjBase* owner, const tString& name) { gNamedMediaOp(owner, name, kMediaPause); }
void gResumeNamedMedia(tObjBase* owner, const tString& name) { gNamedMediaOp(owner, name, kMediaResume); }

tObjBase* gFindSeqSceneByName(const std::string& name) {
  const uint32_t id = gFindAssetIdByName(name.c_str());
  tMainStage* stage = gGetMainStage();
  if (id == 0 || stage == nullptr) return nullptr;
  tObjBase* object = stage->mFindObject(int32_t(id));
  // Without an installed host mIsSeqScene answers false, and no scene is found.
  return object != nullptr && gGetScriptHost()->mIsSeqScene(object) ? object : nullptr;
}
