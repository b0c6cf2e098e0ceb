/*
 * Keeps the table of service parts and moves each one through the states kNew, kRegistered,
 * kAvailable and kStarted. The calls must run in that order, because availability looks only at
 * registered parts and start-up only at available ones. The three tables hold plain pointers that
 * they don't own, so a part's destructor takes it out of them. The free functions at the end
 * forward to the single registry.
 */
#include "engine/foundation/tPart.h"

#include <algorithm>

// Only the pointer is stored here: the derived part isn't built yet, so its virtual methods must
// not be called.
tPart::tPart() { gPartsRegister(this); }

tPart::~tPart() { tPartRegistry::mGet().mForget(this); }

tPartRegistry& tPartRegistry::mGet() {
  static tPartRegistry sRegistry;
  return sRegistry;
}

void tPartRegistry::mRegister(tPart* part) {
  if (part == nullptr || part->fState != tPart::kNew) return;
  fRegistered.push_back(part);
  part->fGroupId = -1;
  part->fState = tPart::kRegistered;
}

void tPartRegistry::mForget(tPart* part) {
  for (std::vector<tPart*>* table : {&fRegistered, &fAvailable, &fStarted})
    table->erase(std::remove(table->begin(), table->end(), part), table->end());
  // A getter's cache may still hold the destroyed part.
  mClearCaches();
}

void tPartRegistry::mCheckAvailable() {
  for (tPart* part : fRegistered) {
    if (part->fState == tPart::kRegistered && part->mIsAvailable()) {
      fAvailable.push_back(part);
      part->fState = tPart::kAvailable;
    }
  }
  int32_t nextGroup = 100;
  for (size_t i = 0; i < fAvailable.size(); ++i) {
    // With A, B and C available and A the same as C, A and C get 100 and B gets 101.
    if (fAvailable[i]->fGroupId == -1) fAvailable[i]->fGroupId = nextGroup++;
    for (size_t j = i + 1; j < fAvailable.size(); ++j)
      if (fAvailable[i]->mIsSame(fAvailable[j])) fAvailable[j]->fGroupId = fAvailable[i]->fGroupId;
  }
}

void tPartRegistry::mInit() {
  // If part 0 needs part 1, the first pass starts part 1 and the second starts part 0.
  while (fStarted.size() < fAvailable.size()) {
    int32_t startedThisPass = 0;
    for (size_t i = 0; i < fAvailable.size(); ++i) {
      tPart* part = fAvailable[i];
      if (part->fState != tPart::kAvailable || !part->mCanStartNow()) continue;
      bool groupTaken = false;
      for (size_t k = 0; k < i; ++k)
        if (fAvailable[k]->fState == tPart::kStarted && fAvailable[k]->fGroupId == part->fGroupId) groupTaken = true;
      if (groupTaken) continue;
      part->mStart();
      // Set after mStart returns, so a part whose mStart throws stays kAvailable and is not
      // stopped at shutdown.
      part->fState = tPart::kStarted;
      fStarted.push_back(part);
      ++startedThisPass;
    }
    if (startedThisPass == 0) throw tPart::tPartStartupException();
  }
}

void tPartRegistry::mShutdown() {
  while (!fStarted.empty()) {
    tPart* part = fStarted.back();
    fStarted.pop_back();
    part->mStop();
  }
  mClearCaches();
}

void tPartRegistry::mResetForTests() {
  for (tPart* part : fRegistered) {
    // Back to kNew, because mRegister ignores a part in any other state. mStop is not called.
    part->fState = tPart::kNew;
    part->fGroupId = -1;
  }
  fRegistered.clear();
  fAvailable.clear();
  fStarted.clear();
  // fCaches itself is kept, since each getter registers its clearer just once.
  mClearCaches();
}

void tPartRegistry::mRegisterCache(tCacheClearer clearer) { fCaches.push_back(clearer); }

void tPartRegistry::mClearCaches() {
  for (tCacheClearer clearer : fCaches) clearer();
}

void gPartsRegister(tPart* part) { tPartRegistry::mGet().mRegister(part); }
void gPartsCheckAvailable() { tPartRegistry::mGet().mCheckAvailable(); }
void gPartsInit() { tPartRegistry::mGet().mInit(); }
void gPartsShutdown() { tPartRegistry::mGet().mShutdown(); }
void gPartsRegisterCachedPointer(tPartRegistry::tCacheClearer clearer) {
  tPartRegistry::mGet().mRegisterCache(clearer);
}
