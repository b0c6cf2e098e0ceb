// Parts: the engine's services (clock, memory, file system, preferences, blitter, ...).
//
// Every service derives from tPart. Constructing a part registers it; the game builds all of its
// parts in one manifest, so the registration order is the manifest's order. At start-up
// gPartsCheckAvailable keeps the parts that can run here and groups alternatives, gPartsInit
// starts them in passes (a part waits until the parts it needs are started) and gPartsShutdown
// stops them in reverse start order. Getters find a started part by type and cache it; every
// cache is known to the registry, which clears them when the parts stop or a test resets it.
//
// Everything here runs on the main thread, except that a worker may read a getter's cache.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/foundation/tJ8EngineErr.h"

class tPart {
 public:
  // Engine errors, so that the frame boundary and start-up show them with a text.
  class tPartBindingException : public tJ8EngineErr {  // no started part of the wanted type
   public:
    tPartBindingException() : tJ8EngineErr("No started part serves the service asked for.", 2) {}
  };
  class tPartStartupException : public tJ8EngineErr {  // a start-up pass could start nothing
   public:
    tPartStartupException() : tJ8EngineErr("A start-up pass of the parts could start none of those left.", 2) {}
  };

  enum eState : int32_t { kNew = 0, kRegistered = 1, kAvailable = 2, kStarted = 3 };

  tPart();
  tPart(const tPart&) = delete;
  tPart& operator=(const tPart&) = delete;
  virtual ~tPart();

  virtual bool mIsAvailable() = 0;
  virtual bool mCanStartNow() = 0;
  // True when `other` is an alternative for this part; the default answers "the very same part".
  virtual bool mIsSame(const tPart* other) const { return other == this; }
  virtual void mStart() = 0;
  virtual void mStop() = 0;

  int32_t mGetState() const { return fState; }
  int32_t mGetGroupId() const { return fGroupId; }

  // The first started part that is a T, cached; throws tPartBindingException when there is none.
  template <class T>
  static T* mGetPart();
  // The same without throwing: null when there is none.
  template <class T>
  static T* mFindPart();

 private:
  friend class tPartRegistry;
  int32_t fState = kNew;
  int32_t fGroupId = -1;
};

// The program-wide registry of parts.
class tPartRegistry {
 public:
  static tPartRegistry& mGet();

  void mRegister(tPart* part);
  void mForget(tPart* part);  // a destroyed part leaves every table
  void mCheckAvailable();
  void mInit();
  void mShutdown();
  // Empties every table and clears every cached pointer; for tests only.
  void mResetForTests();

  using tCacheClearer = void (*)();
  void mRegisterCache(tCacheClearer clearer);

  const std::vector<tPart*>& mRegistered() const { return fRegistered; }
  const std::vector<tPart*>& mAvailable() const { return fAvailable; }
  const std::vector<tPart*>& mStarted() const { return fStarted; }

 private:
  void mClearCaches();

  std::vector<tPart*> fRegistered;
  std::vector<tPart*> fAvailable;
  std::vector<tPart*> fStarted;
  std::vector<tCacheClearer> fCaches;
};

void gPartsRegister(tPart* part);
void gPartsCheckAvailable();
void gPartsInit();
void gPartsShutdown();
void gPartsRegisterCachedPointer(tPartRegistry::tCacheClearer clearer);

template <class T>
T* tPart::mFindPart() {
  static std::atomic<T*> sCache{nullptr};
  static const bool sKnown = [] {
    gPartsRegisterCachedPointer([] { sCache.store(nullptr); });
    return true;
  }();
  (void)sKnown;
  if (T* cached = sCache.load()) return cached;
  for (tPart* part : tPartRegistry::mGet().mStarted()) {
    if (T* match = dynamic_cast<T*>(part)) {
      sCache.store(match);
      return match;
    }
  }
  return nullptr;
}

template <class T>
T* tPart::mGetPart() {
  if (T* part = mFindPart<T>()) return part;
  throw tPartBindingException();
}
