/*
 * Keeps the sounds in a singly linked list, newest first, and turns an asset id, a name or a
 * stream id into work on the matching streams. Lookups and the pause and resume calls take the
 * first match, while stops and removals run a test over the whole list. Records join the list
 * before their sound loads, so the failure paths of mPreload and mPlay take them out again.
 * Playing one-offs leave through mHandleEvent, once their stream reports its end.
 */
#include "engine/sound/tSndContainer.h"

#include "engine/gfx/tStageHost.h"
#include "engine/foundation/tDebug.h"

// The sounds are stopped and deleted while the container is still in the tree; leaving the parent
// comes last.
tSndContainer::~tSndContainer() {
  mStopAll();
  mRemoveAllSounds();
  if (tObjBase* parent = mGetParent()) parent->mRemoveChild(this, false);
}

void tSndContainer::mReport(const tJ8EngineErr& error) {
  gReportErrorAndQuit(error.mGetMessage(), static_cast<int16_t>(error.mGetCode()));
}

void tSndContainer::mSetOwner(tObjBase* owner) {
  // A null owner means the stage's host root. With no stage either, the container just leaves its
  // old parent and stays without one.
  if (owner == nullptr) owner = gGetStageHost() != nullptr ? gGetStageHost()->mHostRoot() : nullptr;
  if (tObjBase* parent = mGetParent()) parent->mRemoveChild(this, false);
  fOwner = owner;
  if (owner != nullptr) owner->mAddChild(this);
}

// New records go in at the head, so the newest match is found first. The other finds walk the same
// way.
tSndContainer::tRecord* tSndContainer::mFindById(int32_t id) const {
  for (tRecord* record = fHead; record != nullptr; record = record->fNext)
    if (record->fAssetId == id) return record;
  return nullptr;
}

tSndContainer::tRecord* tSndContainer::mFindByName(const char* name) const {
  if (name == nullptr) return nullptr;
  for (tRecord* record = fHead; record != nullptr; record = record->fNext)
    if (record->fHasName && record->fName == name) return record;
  return nullptr;
}

tSndContainer::tRecord* tSndContainer::mFindByStreamId(uint32_t streamId) const {
  for (tRecord* record = fHead; record != nullptr; record = record->fNext)
    if (record->fStream && record->fStream->mGetStreamId() == streamId) return record;
  return nullptr;
}

int32_t tSndContainer::mCount() const {
  int32_t count = 0;
  for (const tRecord* record = fHead; record != nullptr; record = record->fNext) ++count;
  return count;
}

// The list owns the record from here on and mRemoveIf deletes it. A caller whose load then fails
// must remove it by stream id.
tSndContainer::tRecord* tSndContainer::mNewRecord(int32_t id) {
  auto* record = new tRecord;
  record->fAssetId = id;
  record->fStream = std::make_unique<tSndStream>();
  record->fNext = fHead;
  fHead = record;
  return record;
}

// A second preload of the same id answers true without reading the sound again.
bool tSndContainer::mPreload(int32_t id) {
  if (mFindById(id) != nullptr) return true;
  tRecord* record = mNewRecord(id);
  // Taken before the load, so that the catch block can name exactly this record.
  const uint32_t streamId = record->fStream->mGetStreamId();
  try {
    record->fStream->mLoadAsset(id);
    record->fPreloaded = true;
  } catch (const tJ8EngineErr& error) {
    mRemoveSound(streamId);
    mReport(error);
    return false;
  }
  return true;
}

// An unknown id gets a new one-off record, and a preloaded one is replayed from its stream.
// Playing preloaded sound 5 twice in a row restarts it: the stream drops its running channel,
// begins at the start and keeps its stream id.
uint32_t tSndContainer::mPlay(int32_t id, int32_t loops, int32_t volume) {
  tRecord* record = mFindById(id);
  // A one-off still playing is left alone.
  if (record != nullptr && !record->fPreloaded) return record->fStream ? record->fStream->mGetStreamId() : 0;
  const bool made = record == nullptr;
  if (made) record = mNewRecord(id);
  const uint32_t streamId = record->fStream->mGetStreamId();
  try {
    if (made)
      record->fStream->mPlayAsset(id, loops, volume, 64);
    else
      record->fStream->mPlay(loops, volume, 64);
  } catch (const tJ8EngineErr& error) {
    // Only a record made by this call is dropped; a preloaded one stays in the list after a failed
    // play.
    if (made) mRemoveSound(streamId);
    mReport(error);
    return 0;
  }
  return streamId;
}

template <class tMatch>
void tSndContainer::mStopIf(tMatch match) {
  for (tRecord* record = fHead; record != nullptr; record = record->fNext)
    if (match(*record) && record->fStream) record->fStream->mStop();
}

void tSndContainer::mStopByName(const char* name) {
  if (name == nullptr) return;
  mStopIf([&](const tRecord& r) { return r.fHasName && r.fName == name; });
}
void tSndContainer::mStopById(int32_t id) {
  mStopIf([&](const tRecord& r) { return r.fAssetId == id; });
}
void tSndContainer::mStopByStreamId(uint32_t streamId) {
  mStopIf([&](const tRecord& r) { return r.fStream && r.fStream->mGetStreamId() == streamId; });
}
void tSndContainer::mStopAll() {
  mStopIf([](const tRecord&) { return true; });
}

// `link` is the pointer that leads to the record, either fHead or the previous record's fNext, so
// the first record needs no special case. With A, B, C and a match on B, A's fNext is set to C and
// `link` stays where it is, so C is tested next.
template <class tMatch>
bool tSndContainer::mRemoveIf(tMatch match) {
  bool removed = false;
  for (tRecord** link = &fHead; *link != nullptr;) {
    tRecord* record = *link;
    if (!match(*record)) {
      link = &record->fNext;
      continue;
    }
    *link = record->fNext;
    // Stopped before the delete, since the channel plays from buffers that the stream owns.
    if (record->fStream) record->fStream->mStop();
    delete record;
    removed = true;
  }
  return removed;
}

bool tSndContainer::mRemoveByName(const char* name) {
  if (name == nullptr) return false;
  return mRemoveIf([&](const tRecord& r) { return r.fHasName && r.fName == name; });
}
bool tSndContainer::mRemoveById(int32_t id) {
  return mRemoveIf([&](const tRecord& r) { return r.fAssetId == id; });
}
bool tSndContainer::mRemoveSound(uint32_t streamId) {
  return mRemoveIf([&](const tRecord& r) { return r.fStream && r.fStream->mGetStreamId() == streamId; });
}
bool tSndContainer::mRemoveAllSounds() {
  return mRemoveIf([](const tRecord&) { return true; });
}

// Unlike the destructor this leaves a usable, empty container, which mSetOwner can attach again.
void tSndContainer::mRemoveAllAndDetach() {
  mStopAll();
  mRemoveAllSounds();
  if (tObjBase* parent = mGetParent()) parent->mRemoveChild(this, false);
  fOwner = nullptr;
}

// False for a missing or already paused record. The flag changes only after the stream has
// accepted the pause, so a failed one can be tried again.
bool tSndContainer::mPauseRecord(tRecord* record) {
  if (record == nullptr || record->fPaused || !record->fStream) return false;
  try {
    record->fStream->mPause();
  } catch (const tJ8EngineErr& error) {
    mReport(error);
    return false;
  }
  record->fPaused = true;
  return true;
}

bool tSndContainer::mResumeRecord(tRecord* record) {
  if (record == nullptr || !record->fPaused || !record->fStream) return false;
  try {
    record->fStream->mResume();
    record->fStream->mFade(127, 1);  // an interval of 0: only cancels a running fade
  } catch (const tJ8EngineErr& error) {
    mReport(error);
    return false;
  }
  record->fPaused = false;
  return true;
}

bool tSndContainer::mPauseByName(const char* name) { return mPauseRecord(mFindByName(name)); }
bool tSndContainer::mPauseById(int32_t id) { return mPauseRecord(mFindById(id)); }
bool tSndContainer::mPauseByStreamId(uint32_t streamId) { return mPauseRecord(mFindByStreamId(streamId)); }
// A given name decides alone: when it matches nothing, the id is not tried.
bool tSndContainer::mPause(const char* name, int32_t id) {
  return name != nullptr ? mPauseByName(name) : mPauseById(id);
}
bool tSndContainer::mResumeByName(const char* name) { return mResumeRecord(mFindByName(name)); }
bool tSndContainer::mResumeById(int32_t id) { return mResumeRecord(mFindById(id)); }
bool tSndContainer::mResumeByStreamId(uint32_t streamId) { return mResumeRecord(mFindByStreamId(streamId)); }
bool tSndContainer::mResume(const char* name, int32_t id) {
  return name != nullptr ? mResumeByName(name) : mResumeById(id);
}

bool tSndContainer::mHandleEvent(tEvtRecord& event) {
  if (event.fType == kEvtStreamDone) {
    tSenderEvent done = tSenderEvent::mFrom(event);
    tRecord* record = mFindByStreamId(static_cast<uint32_t>(done.fSenderId));
    // A preloaded sound keeps its record, and its event goes on with the stream pointer intact.
    if (record != nullptr && !record->fPreloaded) {
      if (record->fHasName) {
        const std::string name = record->fName;  // the record goes with the removal
        mRemoveByName(name.c_str());
      } else {
        // mPlay and mPreload add a record only when the id has none, so this takes out just the
        // finished sound.
        mRemoveById(record->fAssetId);
      }
      done.fSender = nullptr;  // the stream went with its record
      // Written back into the caller's event, so the base class and later handlers see the cleared
      // pointer.
      event = done.mRecord();
    }
  }
  tObjBase::mHandleEvent(event);
  // False whatever the base class answered, so the end event is not held back here.
  return false;
}
