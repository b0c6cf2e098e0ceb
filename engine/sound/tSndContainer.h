// tSndContainer: the sound list of one owner object (usually the stage).
//
// A record per sound, by cast asset id or by file name, owns its stream. Preloaded sounds stay for
// replay; one-off sounds are removed when their end event (11) passes, and that event's word 4 is
// then cleared so later handlers never see the deleted stream. The container catches the streams'
// errors: the message goes to gReportErrorAndQuit and the operation answers false or 0.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/gfx/tObjBase.h"
#include "engine/sound/tSndStream.h"

class tJ8EngineErr;

class tSndContainer : public tObjBase {
 public:
  struct tRecord {
    std::string fName;  // empty: none
    bool fHasName = false;
    int32_t fAssetId = -1;
    std::unique_ptr<tSndStream> fStream;
    tRecord* fNext = nullptr;
    bool fPaused = false;
    bool fPreloaded = false;
  };

  tSndContainer() = default;
  ~tSndContainer() override;

  // The owner (the main stage when null) takes the container as a child.
  void mSetOwner(tObjBase* owner);
  bool mPreload(int32_t id);
  // The stream id of the sound (a one-off that still plays is left alone), 0 on failure.
  uint32_t mPlay(int32_t id, int32_t loops, int32_t volume);

  void mStopByName(const char* name);
  void mStopById(int32_t id);
  void mStopByStreamId(uint32_t streamId);
  void mStopAll();

  bool mRemoveByName(const char* name);
  bool mRemoveById(int32_t id);
  bool mRemoveSound(uint32_t streamId);
  bool mRemoveAllSounds();
  void mRemoveAllAndDetach();

  bool mPauseByName(const char* name);
  bool mPauseById(int32_t id);
  bool mPauseByStreamId(uint32_t streamId);
  bool mPause(const char* name, int32_t id);  // by name when one is given
  bool mResumeByName(const char* name);
  bool mResumeById(int32_t id);
  bool mResumeByStreamId(uint32_t streamId);
  bool mResume(const char* name, int32_t id);

  bool mHandleEvent(tEvtRecord& event) override;

  const tRecord* mGetFirst() const { return fHead; }
  tRecord* mFindById(int32_t id) const;
  tRecord* mFindByName(const char* name) const;
  tRecord* mFindByStreamId(uint32_t streamId) const;
  int32_t mCount() const;

 private:
  template <class tMatch>
  bool mRemoveIf(tMatch match);
  template <class tMatch>
  void mStopIf(tMatch match);
  bool mPauseRecord(tRecord* record);
  bool mResumeRecord(tRecord* record);
  tRecord* mNewRecord(int32_t id);
  void mReport(const tJ8EngineErr& error);

  tRecord* fHead = nullptr;
  tObjBase* fOwner = nullptr;
};
