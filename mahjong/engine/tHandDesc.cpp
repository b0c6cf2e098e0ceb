// The description framework: the depth-first search, the schemes, recording and valuing
// arrangements, the pair options and the keep weights.
#include "mahjong/engine/tHandDesc.h"

#include <algorithm>
#include <cmath>

#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tWall.h"

// Looks for ways to fill a hand's positions with meld slots so that few tiles are still needed,
// and turns the best result into keep weights. A scheme such as mPlainScheme starts the
// evaluation, runs mStartSearch and mSearchUpTo, may add a pair through mAddPairOptions, and ends
// in mFinishEvaluation. mSearchNode recurses position by position and leaves its results in
// fConfigurations, fBestNeed and fBestConfiguration, not in its return value. The planner's tile
// marks and slot flags are shared scratch state, so a choice is undone before the next is tried. A
// search with a deadline can stop by exception and continue later, provided the scheme repeats its
// searches in the same order.
tHand& tHandDesc::mHand() const { return *fPlanner->mHand(); }

int32_t tHandDesc::mSkill() const { return fPlanner->fPlayer != nullptr ? fPlanner->fPlayer->mGetSkill() : 3; }

bool tHandDesc::mHandHasOpenSet() const {
  for (const tTileSet& set : mHand().fSets)
    for (const tMJLogicTile* tile : set.fTiles)
      if (tile != nullptr && tile->fClaimer != nullptr) return true;
  return false;
}

void tHandDesc::mSetupBase(tHandEval& planner, std::string name, double value, bool openAllowed) {
  fPlanner = &planner;
  fName = std::move(name);
  fTimeLimit = kDescSearchTimeLimit;
  fValue = value;
  fOpenAllowed = openAllowed ? 1 : 0;
  fPositionCount = 5;
  for (auto& list : fCandidates) list.clear();
}

void tHandDesc::gAppendRange(std::vector<uint32_t>& list, uint32_t first, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) list.push_back(first + i);
}

// Skill 1 passes over descriptions worth more than 2 and skill 2 those worth more than 5; other
// levels have no ceiling. A description that allows no open melds drops out once a meld holds a
// claimed tile.
bool tHandDesc::mIsUsable() {
  const int32_t skill = mSkill();
  if ((skill == 1 && fValue > 2.0) || (skill == 2 && fValue > 5.0)) return false;
  return fOpenAllowed != 0 || !mHandHasOpenSet();
}

void tHandDesc::mClearTileMarks() { fPlanner->mClearAllMarks(); }

// Free means concealed and unmarked, so the marks must already reflect the chosen slots when this
// is called.
int32_t tHandDesc::mCollectFreeTiles(std::vector<tMJLogicTile*>& out) const {
  out.clear();
  for (tMJLogicTile* tile : mHand().fConcealed)
    if (fPlanner->mMark(tile) == 0) out.push_back(tile);
  return static_cast<int32_t>(out.size());
}

// Keeps the list in rising order of need with one entry per need, so the front is the closest
// arrangement. The first entry of a need wins: with needs 3 and 5 listed, a 4 goes between them
// and a second 5 is refused with false.
bool tHandDesc::mInsertConfiguration(std::vector<tHandConfiguration>& list, const tHandConfiguration& c) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->fNeed == c.fNeed) return false;
    if (it->fNeed > c.fNeed) {
      list.insert(it, c);
      return true;
    }
  }
  list.push_back(c);
  return true;
}

// kMeldSlotCount is the answer for "no slot", as it is for an open position in fChosen. A chow has
// four slots per starting kind and gets the first one not in use, so the answer changes during a
// search and two equal chows land in different slots. A larger set is looked up by its first three
// tiles.
uint32_t tHandDesc::mSlotOfSet(const tTileSet& set) const {
  if (set.fTiles.size() < 2) return kMeldSlotCount;
  if (set.fKind == tTileSet::kChow) {
    const tMJLogicTile* low =
        *std::min_element(set.fTiles.begin(), set.fTiles.end(),
                          [](const tMJLogicTile* a, const tMJLogicTile* b) { return a->fSerial < b->fSerial; });
    // A chow can start only at index 0 to 6 within its suit; from 7 on it would run past the ninth
    // kind.
    if (!gIsSuitKind(low->fKind) || low->fKind % 9 > 6) return kMeldSlotCount;
    const uint32_t first = tHandEval::mFirstChowSlotOf(low->fKind);
    for (uint32_t s = first; s < first + 4; ++s)
      if (!fPlanner->fMeldSlots[s].fInUse) return s;
    return kMeldSlotCount;
  }
  if (set.fTiles.size() < 3) return kMeldSlotCount;
  return tHandEval::mFindPungSlot(set.fTiles[0]->fKind, set.fTiles[0]->fSerial, set.fTiles[1]->fSerial,
                                  set.fTiles[2]->fSerial);
}

bool tHandDesc::mIsCandidate(int32_t position, uint32_t slot) const {
  const std::vector<uint32_t>& list = fCandidates[static_cast<size_t>(position)];
  return std::find(list.begin(), list.end(), slot) != list.end();
}

// Takes the slot's tiles out of play and lowers the need by the tiles already held: from 14, a
// slot holding 2 leaves 12. Must be paired with mUnchoose for the same position and slot.
void tHandDesc::mChoose(int32_t position, uint32_t s) {
  tMeldSlot& slot = fPlanner->fMeldSlots[s];
  slot.fInUse = 1;
  fPlanner->mMarkSlot(slot);
  fChosen[static_cast<size_t>(position)] = s;
  ++fDepth;
  fNeed -= slot.fHeld;
}

void tHandDesc::mUnchoose(int32_t position, uint32_t s) {
  tMeldSlot& slot = fPlanner->fMeldSlots[s];
  fNeed += slot.fHeld;
  --fDepth;
  fChosen[static_cast<size_t>(position)] = kMeldSlotCount;
  fPlanner->mClearSlotMarks(slot);
  slot.fInUse = 0;
}

tHandDesc::tSearchState tHandDesc::mSaveState() const {
  return {fBestNeed, fConfigCount, fHitTime, fHitCap, fBestConfiguration, fConfigurations, fMaxHeld, fSameAsBefore};
}

void tHandDesc::mRestoreState(const tSearchState& state) {
  fBestNeed = state.fBestNeed;
  fConfigCount = state.fConfigCount;
  fHitTime = state.fHitTime;
  fHitCap = state.fHitCap;
  fBestConfiguration = state.fBestConfiguration;
  fConfigurations = state.fConfigurations;
  fMaxHeld = state.fMaxHeld;
  fSameAsBefore = state.fSameAsBefore;
}

void tHandDesc::mDropSuspension() {
  fResumeRoot = -1;
  fReplaying = false;
  fRootStates.clear();
}

void tHandDesc::mReleaseAfterSuspension() {
  for (tMeldSlot& slot : fPlanner->fMeldSlots) slot.fInUse = 0;
  mClearTileMarks();
  fWidening = false;
  fMaxShortfall = 0;
}

// Stores the results so far as the state of the interrupted root, after those of the finished
// roots, together with the branch taken at each depth. fRoot was already advanced by mSearch,
// hence the minus one. The throw skips the pending mUnchoose calls, so the slots and marks stay
// taken until mReleaseAfterSuspension clears them.
void tHandDesc::mSuspend(int32_t depth) {
  const int32_t root = fRoot - 1;
  fRootStates.resize(static_cast<size_t>(root));
  fRootStates.push_back(mSaveState());
  fResumeRoot = root;
  fResumeDepth = depth;
  fResumePath = fBranch;
  fSuspendedAt = fPlanner->mClock();
  throw tSuspended{};
}

// Numbers the searches that start at depth 0. On resuming, roots before the interrupted one only
// restore their stored results, which makes loops such as mSearchUpTo take the same turns as
// before; the interrupted root restores its partial results and replays its path.
bool tHandDesc::mSearch(int32_t depth) {
  if (depth > 0) return mSearchNode(depth);
  const int32_t root = fRoot++;
  if (fResumeRoot >= 0 && root < fResumeRoot) {
    // Searched before the evaluation stopped: its results stand.
    mRestoreState(fRootStates[static_cast<size_t>(root)]);
    return false;
  }
  if (root == fResumeRoot) {
    mRestoreState(fRootStates[static_cast<size_t>(root)]);
    fResumeRoot = -1;
    fReplaying = true;
    fNodes = 0;
  }
  const bool found = mSearchNode(0);
  fReplaying = false;
  // Only a search with a deadline can be suspended, so otherwise the per-root copies are not made.
  if (fDeadline < kNoDeadline) {
    fRootStates.resize(static_cast<size_t>(root));
    fRootStates.push_back(mSaveState());
  }
  return found;
}

bool tHandDesc::mSearchNode(int32_t depth) {
  // Walking the path of a resumed search back to where it stopped: the checks were made then.
  const bool replay = fReplaying && depth < fResumeDepth;
  // The node where the search stopped is reached again: from here on the checks run normally.
  if (fReplaying && depth == fResumeDepth) fReplaying = false;
  if (!replay) {
    // The clock is read for the deadline only once in 256 nodes, while the time limit below is
    // tested only at depths 0 and 1.
    if (fDeadline < kNoDeadline && (++fNodes & 255) == 0 && fPlanner->mClock() >= fDeadline) mSuspend(depth);
    if (depth <= 1 && fPlanner->mClock() - fStartTime > fTimeLimit) {
      fHitTime = true;
      return false;
    }
    if (!fWidening && fConfigCount > kMaxConfigurations) {
      fHitCap = true;
      return false;
    }
    if (depth == static_cast<int32_t>(fPositionCount)) {
      mRecordConfiguration();
      return true;
    }
  }
  // A branch that cannot come down to the best need records nothing: it is cut.
  if (depth == 0) {
    // The most tiles any candidate of a position can bring is an upper bound on how far that
    // position can lower the need; the cut below relies on it.
    for (uint32_t p = 0; p < fPositionCount; ++p) {
      int32_t most = 0;
      for (const uint32_t s : fCandidates[p]) most = std::max(most, fPlanner->fMeldSlots[s].fHeld);
      fMaxHeld[p] = most;
      fSameAsBefore[p] = p > 0 && fCandidates[p] == fCandidates[p - 1];
    }
  }
  if (!replay) {
    int32_t reach = 0;
    // Seeded positions add nothing because their tiles were already taken off the seed's need. For
    // example, need 8 with two positions left that hold at most 3 each can come down to 2; if the
    // best need is 1, the branch is cut. Equality goes on, since an equal arrangement may still be
    // recorded.
    for (uint32_t p = static_cast<uint32_t>(depth); p < fPositionCount; ++p)
      reach += fWidening && fChosen[p] < kMeldSlotCount ? 0 : fMaxHeld[p];
    if (fNeed - reach > fBestNeed) return false;
  }
  const size_t at = static_cast<size_t>(depth);
  // The branches of this depth are numbered as they are taken; a resumed search skips those it
  // had finished.
  const int32_t skip = replay ? fResumePath[at] : 0;
  int32_t branch = 0;
  // Gives the branch its number and says whether to enter it. It must be called last in a
  // condition, after the slot has proved choosable, so that a resumed search counts the same
  // branches. The branch that was interrupted has the number skip itself and is entered again.
  const auto take = [&] {
    fBranch[at] = branch;
    return branch++ >= skip;
  };
  // A position a seed filled is kept as it stands.
  if (fWidening && fChosen[at] < kMeldSlotCount) {
    take();
    return mSearch(depth + 1);
  }
  const auto choosable = [&](uint32_t s, int32_t shortfall) {
    const tMeldSlot& slot = fPlanner->fMeldSlots[s];
    return !slot.fInUse && slot.mShortfall() <= shortfall && !fPlanner->mIsSlotMarked(slot);
  };
  const auto tryFree = [&](uint32_t s) {
    mChoose(depth, s);
    mSearch(depth + 1);
    mUnchoose(depth, s);
  };
  // Slots matching the hand's own melds are tried first. The rising order below cannot conflict
  // with this, as mStartSearch turns it on only for a hand without melds.
  for (const tTileSet& set : mHand().fSets) {
    const uint32_t s = mSlotOfSet(set);
    if (s < kMeldSlotCount && mIsCandidate(depth, s) && choosable(s, fMaxShortfall) && take()) tryFree(s);
  }
  // Positions of one candidate list take their slots in rising order (an open position counting
  // last): every other order finds the same arrangement again, later.
  const uint32_t floor = at > 0 && fOrdered && fSameAsBefore[at] ? fChosen[at - 1] : 0;
  for (const uint32_t s : fCandidates[at]) {
    if (floor != 0 && s <= floor) continue;
    const tMeldSlot& slot = fPlanner->fMeldSlots[s];
    // While widening, a partial slot is limited by its shortfall and costs nothing from the open
    // budget.
    if (fWidening) {
      if (!slot.fEmpty && choosable(s, fMaxShortfall) && take()) tryFree(s);
      continue;
    }
    if (slot.fInUse || fPlanner->mIsSlotMarked(slot)) continue;
    if (slot.fComplete) {
      if (take()) tryFree(s);
    } else if (!slot.fEmpty && fOpenUsed < fPlanner->fOpenBudget) {
      if (!take()) continue;
      ++fOpenUsed;
      tryFree(s);
      --fOpenUsed;
    }
  }
  // Leaving the position open also uses one unit of the budget, and the need stays as it was.
  if (fOpenUsed < fPlanner->fOpenBudget && take()) {
    ++fOpenUsed;
    fChosen[at] = kMeldSlotCount;
    ++fDepth;
    mSearch(depth + 1);
    --fDepth;
    --fOpenUsed;
  }
  return false;
}

double tHandDesc::mValueConfiguration(const tHandConfiguration& c) {
  std::array<int32_t, 34> missing{};
  for (const uint32_t s : c.fSlots) {
    if (s >= kMeldSlotCount) continue;
    const tMeldSlot& slot = fPlanner->fMeldSlots[s];
    for (int32_t p = 0; p < slot.fNeeded; ++p) {
      const tMeldSlot::tPlace& place = slot.fTiles[static_cast<size_t>(p)];
      if (place.fTile != nullptr) continue;
      // A chow's places each have their own kind, while the places of other slots share the slot's
      // kind.
      const int32_t kind = slot.fType == tMeldSlot::kChow ? place.fKey : slot.fKind;
      if (kind >= 0 && kind < 34) ++missing[static_cast<size_t>(kind)];
    }
  }
  const tGame* game = fPlanner->mGame();
  const tWall* wall = game != nullptr ? game->fWall : nullptr;
  double value = 1.0;
  for (int32_t kind = 0; kind < 34; ++kind) {
    if (missing[static_cast<size_t>(kind)] == 0) continue;
    int32_t t = 0;
    for (uint32_t copy = 0; copy < 4 && wall != nullptr; ++copy) {
      const tMJLogicTile* tile = wall->mGetTile(static_cast<uint32_t>(kind) * 4 + copy);
      if (tile == nullptr) continue;
      if (tile->fState != tMJLogicTile::kInLiveWall) t += 2;
      const tPlayer* holder = tile->mGetHolder();
      if (holder != nullptr && holder != fPlanner->fPlayer && !holder->fHand->mIsInSets(tile)) ++t;
    }
    if (t == 0) return 0.0;
    value += t;
  }
  return value;
}

tHandConfiguration tHandDesc::mCurrentConfiguration() const {
  tHandConfiguration c;
  c.fSlots = fChosen;
  c.fDescIndex = fDescIndex;
  c.fNeed = fNeed;
  c.fOpenUsed = fOpenUsed;
  c.fPlanner = fPlanner;
  return c;
}

void tHandDesc::mRecordConfiguration() {
  // An arrangement that needs more than the best, or as many as one already kept (the list keeps
  // one per need), changes nothing: it is not valued, which is most of the search's time.
  if (fNeed > fBestNeed) return;
  if (fNeed == fBestNeed && std::any_of(fConfigurations.begin(), fConfigurations.end(),
                                        [this](const tHandConfiguration& kept) { return kept.fNeed == fNeed; }))
    return;
  tHandConfiguration c = mCurrentConfiguration();
  c.fValue = mValueConfiguration(c);
  // A lower need becomes the best even when its value is 0. It then empties the list without
  // entering it, so mSearchUpTo goes on to a larger budget.
  if (fNeed < fBestNeed) {
    fBestNeed = fNeed;
    fBestConfiguration = c;
    fConfigurations.clear();
    fConfigCount = 0;
  }
  if (fNeed <= fBestNeed && c.fValue > 0.0 && mInsertConfiguration(fConfigurations, c)) ++fConfigCount;
}

// Tries the unused tiles as the pair in fSlots[4]. From need 5, a held pair offers 3, a single
// tile offers 4, and the arrangement without a pair stays at 5. As the list keeps one entry per
// need, the first pair found wins over later ones.
void tHandDesc::mAddPairOptions(const tHandConfiguration& c) {
  mClearTileMarks();
  for (const uint32_t s : c.fSlots)
    if (s < kMeldSlotCount) fPlanner->mMarkSlot(fPlanner->fMeldSlots[s]);
  std::vector<tMJLogicTile*> free;
  if (mCollectFreeTiles(free) == 0) {
    mInsertConfiguration(fConfigurations, c);
    return;
  }
  std::vector<bool> listed(free.size(), true);
  bool tried = false;
  const auto offer = [&](tHandConfiguration option) {
    if (!mInsertConfiguration(fConfigurations, option)) return;
    ++fConfigCount;
    fBestNeed = std::min(fBestNeed, option.fNeed);
  };
  for (size_t i = 0; i < free.size(); ++i) {
    if (!listed[i] || !mAcceptsPairKind(free[i]->fKind)) continue;
    const tMJLogicTile* t = free[i];
    for (size_t j = i + 1; j < free.size(); ++j) {
      if (!listed[j] || free[j]->fKind != t->fKind) continue;
      // Both tiles are struck off, so the second does not start an option of its own; a third tile
      // of the kind still counts as a single.
      listed[i] = listed[j] = false;
      tHandConfiguration c2 = c;
      c2.fSlots[4] = tHandEval::mFindPairSlot(t->fKind, t->fSerial, free[j]->fSerial);
      c2.fNeed -= 2;
      offer(c2);
      break;
    }
    if (listed[i]) {
      // A single needs another copy of its kind to name a slot. The four copies have consecutive
      // serials: 22 is paired with 20, and 20, being the first, with 21.
      const uint32_t first = t->fSerial / 4 * 4;
      tHandConfiguration c1 = c;
      c1.fSlots[4] = tHandEval::mFindPairSlot(t->fKind, t->fSerial, t->fSerial == first ? first + 1 : first);
      c1.fNeed -= 1;
      offer(c1);
    }
    tried = true;
  }
  // With free tiles left but none of a kind mAcceptsPairKind allows, the arrangement is not listed
  // at all.
  if (tried) mInsertConfiguration(fConfigurations, c);
}

void tHandDesc::mApplyWeights() { mApplyMarkWeights(0.5, nullptr); }

void tHandDesc::mApplyMarkWeights(double penalty, double (*adjust)(int32_t kind, double a)) {
  // A need of 0 leaves nothing to weigh and would divide by zero below.
  if (fConfigurations.empty() || fConfigurations.front().fNeed == 0) return;
  const tHandConfiguration& c = fConfigurations.front();
  const double n = c.fNeed;
  const double v = fValue;
  mClearTileMarks();
  for (const uint32_t s : c.fSlots) {
    if (s >= kMeldSlotCount) continue;
    const tMeldSlot& slot = fPlanner->fMeldSlots[s];
    const uint32_t m = static_cast<uint32_t>(slot.fHeld);
    // Here a mark holds the number of tiles held in the tile's slot, the larger one if it is in
    // several slots.
    for (const tMeldSlot::tPlace& place : slot.fTiles)
      if (place.fTile != nullptr) fPlanner->mSetMark(place.fTile, std::max(fPlanner->mMark(place.fTile), m));
  }
  const double a = v * 0.25 / n;
  for (tHandEval::tKeepRecord& record : fPlanner->fKeepWeights) {
    if (record.fTile == nullptr) continue;
    const double m = fPlanner->mMark(record.fTile);
    // With value 8, need 2 and penalty 0.5, a tile from a slot holding 3 gains 9 * 0.5 * 8 / 2 =
    // 18, and a tile in no slot loses 2.
    record.fWeight += m > 0 ? std::trunc(m * m * 0.5 * v / n) : -std::trunc(penalty * v / n);
    if (adjust != nullptr) record.fWeight += adjust(record.fTile->fKind, a);
  }
  // The search reads any mark as "tile taken", so these counts must not stay behind.
  mClearTileMarks();
}

bool tHandDesc::mStartEvaluation() {
  if (!mIsUsable()) return false;
  fRoot = 0;
  if (mIsSuspended()) {
    // The time limit counts the evaluation's own time, not the frames it waited.
    fStartTime += fPlanner->mClock() - fSuspendedAt;
    // A resumed scheme runs again from its beginning, so it has to start from the same state and
    // need as the first time.
    mRestoreState(fEntryState);
    fNeed = fEntryNeed;
  } else {
    fStartTime = fPlanner->mClock();
    fRootStates.clear();
    if (fDeadline < kNoDeadline) {
      fEntryState = mSaveState();
      fEntryNeed = fNeed;
    }
  }
  fConfigurations.clear();
  fHitTime = fHitCap = false;
  return true;
}

bool tHandDesc::mFinishEvaluation() {
  fNeed = fBestNeed;
  fPositionCount = 5;
  if (fHitTime) ++fTimeLimitHits;
  if (fHitCap) ++fConfigCapHits;
  return true;
}

void tHandDesc::mStartSearch(int32_t need) {
  fOrdered = mHand().fSets.empty();
  fConfigCount = 0;
  fDepth = 0;
  fOpenUsed = 0;
  fNeed = fBestNeed = need;
  fChosen.fill(kMeldSlotCount);
}

// Raises the open budget from b to limit - 1 until something is recorded: (1, 5) tries 1, 2, 3 and
// 4. Arrangements with fewer partial or open positions are therefore preferred, even if a larger
// budget would find a lower need.
void tHandDesc::mSearchUpTo(int32_t b, int32_t limit) {
  fPlanner->fOpenBudget = b;
  while (fConfigurations.empty() && fPlanner->fOpenBudget < limit) {
    mSearch(0);
    ++fPlanner->fOpenBudget;
  }
}

bool tHandDesc::mEvaluate() { return mPlainScheme(4); }

bool tHandDesc::mPlainScheme(int32_t budgetLimit) {
  if (!mStartEvaluation()) return false;
  if (fOpenAllowed == 0 && mHandHasOpenSet()) return false;
  fPositionCount = 5;
  mStartSearch(14);
  mSearchUpTo(1, budgetLimit);
  return mFinishEvaluation();
}

// Moves from counting four melds (12 tiles) to counting the whole hand (14). Each kept arrangement
// gets 2 more needed tiles, which mAddPairOptions takes off again as far as a pair is held.
void tHandDesc::mRefineWithPairs(size_t most) {
  fNeed += 2;
  fBestNeed += 2;
  if (fConfigurations.empty()) return;
  std::vector<tHandConfiguration> copies = fConfigurations;
  fConfigurations.clear();
  for (size_t i = 0; i < copies.size() && i < most; ++i) {
    copies[i].fNeed += 2;
    mAddPairOptions(copies[i]);
  }
}

bool tHandDesc::mSetsThenPairScheme() {
  if (!mStartEvaluation()) return false;
  // An index one past the last description means that no arrangement has been recorded yet.
  fBestConfiguration.fDescIndex = fPlanner->mDescCount();
  fPositionCount = 4;
  mStartSearch(12);
  mSearchUpTo(1, 5);
  mRefineWithPairs();
  return mFinishEvaluation();
}

bool tHandDesc::mKeyMeldsScheme(int32_t limit) {
  if (!mStartEvaluation()) return false;
  fBestConfiguration.fDescIndex = fPlanner->mDescCount();
  fPositionCount = 3;
  mStartSearch(9);
  fPlanner->fOpenBudget = 3;
  mSearch(0);
  // The three-position search is only a gate. If it finds nothing within the limit, the
  // description ends at need 14 with an empty list; otherwise its results are dropped and four
  // positions are searched afresh.
  if (fConfigurations.empty() || fConfigurations.front().fNeed > limit) {
    fNeed = fBestNeed = 12;
    fConfigurations.clear();
  } else {
    fPositionCount = 4;
    fConfigurations.clear();
    mStartSearch(12);
    mSearchUpTo(1, 5);
  }
  mRefineWithPairs();
  return mFinishEvaluation();
}

// Starts from complete melds and open positions only, then lets the open positions take slots with
// a shortfall of 1 and finally 2. The need starts at 14 with the pair included, so mAddPairOptions
// is called directly, without the 2 that mRefineWithPairs adds.
bool tHandDesc::mWideningScheme() {
  if (!mStartEvaluation()) return false;
  fBestConfiguration.fDescIndex = fPlanner->mDescCount();
  fWidening = true;
  fPositionCount = 4;
  fMaxShortfall = 0;
  mStartSearch(14);
  mSearchUpTo(1, 4);
  std::vector<tHandConfiguration> seeds = fConfigurations;
  fMaxShortfall = 1;
  const auto putInFront = [&] { seeds.insert(seeds.begin(), fConfigurations.begin(), fConfigurations.end()); };
  while (fMaxShortfall < 3) {
    if (seeds.empty()) {
      fConfigurations.clear();
      // The first search may have spent the budget: the wider pass starts again from one.
      mStartSearch(14);
      mSearchUpTo(1, 4);
      putInFront();
    } else {
      const size_t n = seeds.size();
      for (size_t k = 0; k < n && k < seeds.size(); ++k) {
        const tHandConfiguration seed = seeds[k];
        fConfigurations.clear();
        mStartSearch(seed.fNeed);
        // The seed's slots sit at fixed positions, so insisting on rising order could rule out
        // valid fillings of the others.
        fOrdered = false;
        mClearTileMarks();
        bool open = false;
        for (uint32_t p = 0; p < fPositionCount; ++p) {
          fChosen[p] = seed.fSlots[p];
          if (seed.fSlots[p] < kMeldSlotCount)
            fPlanner->mMarkSlot(fPlanner->fMeldSlots[seed.fSlots[p]]);
          else
            open = true;
        }
        if (!open) {
          mInsertConfiguration(fConfigurations, seed);
        } else {
          // Starts at the budget the seed itself used, which is enough to leave its open positions
          // open again.
          mSearchUpTo(seed.fOpenUsed, 4);
        }
        mClearTileMarks();
        putInFront();
      }
      seeds.erase(seeds.begin(), seeds.begin() + static_cast<std::ptrdiff_t>(std::min(n - 1, seeds.size())));
    }
    ++fMaxShortfall;
  }
  fWidening = false;
  fMaxShortfall = 0;
  fConfigurations.clear();
  // Later results stand nearer the front of seeds, so they win when two have the same need.
  for (const tHandConfiguration& seed : seeds) mInsertConfiguration(fConfigurations, seed);
  // Pair options are added only to the best arrangement, and only if one was recorded.
  if (fBestConfiguration.fDescIndex < fPlanner->mDescCount()) mAddPairOptions(fBestConfiguration);
  return mFinishEvaluation();
}
