// tHandDesc: the base of the planner's target-hand descriptions (four sets and a pair, or seven
// pairs), and the search they share.
//
// A description names, per meld position, the meld slots of its planner that may fill it. Its
// evaluation searches the planner's slots depth first for the arrangements that need the fewest
// further tiles (a search ends after 200 ms of the stage's clock, tested at depths 0 and 1, or
// after 1,000 accepted arrangements), keeps at most one arrangement per need, and afterwards adds
// its opinion of each concealed tile to the planner's keep weights. The catalogue of concrete
// descriptions is tHandDescs.h. A description lives as long as its planner.
//
// An evaluation given a deadline (fDeadline) stops when the stage's clock passes it by throwing
// tSuspended out of mEvaluate; the next mEvaluate resumes it: the searches it had finished give
// back their results and the one it stopped in walks its path again to where it stopped, so its
// results are those of one evaluation without a deadline.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "mahjong/engine/tHandEval.h"

inline constexpr double kDescSearchTimeLimit = 200000.0;  // microseconds
inline constexpr int32_t kMaxConfigurations = 1000;
inline constexpr double kNoDeadline = std::numeric_limits<double>::infinity();

class tHandDesc {
 public:
  // What mEvaluate throws when it stops at its deadline (the planner catches it).
  struct tSuspended {};

  virtual ~tHandDesc() = default;

  // Pair completions of an arrangement of four sets.
  virtual void mAddPairOptions(const tHandConfiguration& c);
  virtual void mSetup(tHandEval& planner) = 0;
  virtual bool mIsUsable();
  // Searches the hand (true), or answers false when the description does not apply.
  virtual bool mEvaluate();
  virtual bool mSearch(int32_t depth);
  virtual double mValueConfiguration(const tHandConfiguration& c);
  virtual void mRecordConfiguration();
  virtual void mPrepareWeights() {}
  virtual void mApplyWeights();
  virtual double mGetDesirability() const { return 14 - fNeed + fValue; }
  // The kinds mAddPairOptions may pair.
  virtual bool mAcceptsPairKind(int32_t /*kind*/) const { return true; }

  const std::string& mGetNameString() const { return fName; }
  void mClearTileMarks();
  // The concealed tiles without a mark, in concealed order.
  int32_t mCollectFreeTiles(std::vector<tMJLogicTile*>& out) const;
  static bool mInsertConfiguration(std::vector<tHandConfiguration>& list, const tHandConfiguration& c);
  bool mIsSuspended() const { return fResumeRoot >= 0; }
  // Forgets a suspended evaluation (the hand it planned for is gone); the next starts afresh.
  void mDropSuspension();
  // After mEvaluate stopped at its deadline: the slots its path held are free again.
  void mReleaseAfterSuspension();

  // Evaluations whose search hit the time limit or the arrangement cap, since construction.
  int32_t fTimeLimitHits = 0;
  int32_t fConfigCapHits = 0;

  uint32_t fPositionCount = 5;
  std::array<std::vector<uint32_t>, 7> fCandidates;
  int32_t fNeed = 14;
  int32_t fBestNeed = 14;
  tHandEval* fPlanner = nullptr;
  std::array<uint32_t, 7> fChosen{kMeldSlotCount, kMeldSlotCount, kMeldSlotCount, kMeldSlotCount,
                                  kMeldSlotCount, kMeldSlotCount, kMeldSlotCount};
  int32_t fDepth = 0;
  int32_t fOpenUsed = 0;
  int32_t fMaxShortfall = 0;
  int32_t fDescIndex = 0;
  double fValue = 0.0;
  int32_t fConfigCount = 0;
  double fStartTime = 0.0;
  double fTimeLimit = kDescSearchTimeLimit;
  double fDeadline = kNoDeadline;  // of the current evaluation, the stage's clock
  std::vector<tHandConfiguration> fConfigurations;
  tHandConfiguration fBestConfiguration;
  uint8_t fOpenAllowed = 1;
  std::string fName;

 protected:
  // Shared by the setups: name, value, open flag, five positions.
  void mSetupBase(tHandEval& planner, std::string name, double value, bool openAllowed);
  static void gAppendRange(std::vector<uint32_t>& list, uint32_t first, uint32_t count);
  // The evaluation schemes.
  bool mPlainScheme(int32_t budgetLimit);
  bool mSetsThenPairScheme();
  bool mKeyMeldsScheme(int32_t limit);
  bool mWideningScheme();
  // A new search at the need: counters cleared, every position open.
  void mStartSearch(int32_t need);
  // Searches with budget b, b + 1, ... while nothing is found and the budget is below limit.
  void mSearchUpTo(int32_t b, int32_t limit);
  // The pair refinement of schemes B and C (and Iipeeko): need + 2, then the pair options.
  void mRefineWithPairs(size_t most = 200);
  bool mStartEvaluation();  // false when not usable
  // The arrangement of the current path (value 0).
  tHandConfiguration mCurrentConfiguration() const;
  // The keep weights of the first arrangement: held tiles gain by the size of their slot, the
  // others lose penalty times the worth per missing tile; adjust adds a per-kind amount of the
  // quarter worth per missing tile.
  void mApplyMarkWeights(double penalty, double (*adjust)(int32_t kind, double a));
  bool mFinishEvaluation();
  // The slot of an exposed set for the search; kMeldSlotCount when none.
  uint32_t mSlotOfSet(const tTileSet& set) const;
  bool mIsCandidate(int32_t position, uint32_t slot) const;
  void mChoose(int32_t position, uint32_t slot);
  void mUnchoose(int32_t position, uint32_t slot);
  tHand& mHand() const;
  int32_t mSkill() const;
  bool mHandHasOpenSet() const;

  bool fWidening = false;                  // scheme D's search
  bool fHitTime = false, fHitCap = false;  // in the current evaluation
  std::array<int32_t, 7> fMaxHeld{};       // per position, the most tiles a candidate holds
  std::array<bool, 7> fSameAsBefore{};     // the position's candidates are the previous one's
  bool fOrdered = false;                   // equal positions take rising slots

 private:
  // What a search leaves behind besides its path (which it takes back as it returns).
  struct tSearchState {
    int32_t fBestNeed = 14;
    int32_t fConfigCount = 0;
    bool fHitTime = false, fHitCap = false;
    tHandConfiguration fBestConfiguration;
    std::vector<tHandConfiguration> fConfigurations;
    std::array<int32_t, 7> fMaxHeld{};
    std::array<bool, 7> fSameAsBefore{};
  };
  tSearchState mSaveState() const;
  void mRestoreState(const tSearchState& state);
  bool mSearchNode(int32_t depth);
  [[noreturn]] void mSuspend(int32_t depth);

  // The resumption: the state at the evaluation's start, then per search begun (a root, at
  // depth 0) the state it ended in, the last one (fResumeRoot) where it stopped, with the
  // branch taken at each depth down to fResumeDepth.
  tSearchState fEntryState;
  int32_t fEntryNeed = 14;
  std::vector<tSearchState> fRootStates;
  int32_t fRoot = 0;
  int32_t fResumeRoot = -1;
  int32_t fResumeDepth = 0;
  std::array<int32_t, 7> fResumePath{};
  std::array<int32_t, 7> fBranch{};  // the branch taken at each depth of the current path
  bool fReplaying = false;
  uint32_t fNodes = 0;
  double fSuspendedAt = 0.0;
};
