// The catalogue of target-hand descriptions: 22 classes over tHandDesc, each with its name, worth,
// open flag, candidate slots per position, evaluation scheme and own rules. The Japanese planner
// makes 36 of them (Sanshoku and Sanshoku Dokou once per number), the Chinese planner 12.
#pragma once

#include <memory>

#include "mahjong/engine/tHandDesc.h"

// The chicken family: pungs (the first of value honours), chows and any pair.
class tChickenHandDesc : public tHandDesc {
 public:
  // The pair is a position of its own in this family, so the fifth candidate list decides which
  // pairs fit.
  bool mEvaluate() override { return mPlainScheme(2); }

 protected:
  // pungs is the number of leading positions that take pungs, 0 to 4; chows fill the others.
  void mSetupChicken(tHandEval& planner, std::string name, int32_t pungs, bool openAllowed);
};
class t3_1HandDesc : public tChickenHandDesc {
 public:
  void mSetup(tHandEval& planner) override;
};
class t2_2HandDesc : public tChickenHandDesc {
 public:
  void mSetup(tHandEval& planner) override;
};
class t1_3HandDesc : public tChickenHandDesc {
 public:
  void mSetup(tHandEval& planner) override;
};
class t0_4HandDesc : public tChickenHandDesc {
 public:
  void mSetup(tHandEval& planner) override;
};

// One suit with honours.
class tCleanHandDesc : public tHandDesc {
 public:
  bool mEvaluate() override { return mSetsThenPairScheme(); }
  bool mIsUsable() override;
  // The setup leaves the pair position empty, so this test is what keeps a pair of another suit
  // out of the hand.
  bool mAcceptsPairKind(int32_t kind) const override { return gSuitOf(kind) == fSuit || gIsHonourKind(kind); }
  // 0 to 2 in the order Crak, Bam, Dot; it also indexes the suit names. mSetupSuit sets it.
  int32_t fSuit = 0;

 protected:
  void mSetupSuit(tHandEval& planner, int32_t suit);
};
class tCleanHandCrakDesc : public tCleanHandDesc {
 public:
  void mSetup(tHandEval& planner) override { mSetupSuit(planner, 0); }
};
class tCleanHandBamDesc : public tCleanHandDesc {
 public:
  void mSetup(tHandEval& planner) override { mSetupSuit(planner, 1); }
};
class tCleanHandDotDesc : public tCleanHandDesc {
 public:
  void mSetup(tHandEval& planner) override { mSetupSuit(planner, 2); }
};

// One suit alone.
class tPureHandDesc : public tHandDesc {
 public:
  bool mEvaluate() override { return mSetsThenPairScheme(); }
  bool mIsUsable() override;
  // Unlike in the clean hand, a pair of honours is refused.
  bool mAcceptsPairKind(int32_t kind) const override { return gSuitOf(kind) == fSuit; }
  int32_t fSuit = 0;

 protected:
  void mSetupSuit(tHandEval& planner, int32_t suit);
};
class tPureHandCrakDesc : public tPureHandDesc {
 public:
  void mSetup(tHandEval& planner) override { mSetupSuit(planner, 0); }
};
class tPureHandBamDesc : public tPureHandDesc {
 public:
  void mSetup(tHandEval& planner) override { mSetupSuit(planner, 1); }
};
class tPureHandDotDesc : public tPureHandDesc {
 public:
  void mSetup(tHandEval& planner) override { mSetupSuit(planner, 2); }
};

// Seven pairs of a concealed hand.
class tDirtyPairsHandDesc : public tHandDesc {
 public:
  void mSetup(tHandEval& planner) override;
  // Bypasses the shared schemes, since seven pairs have no sets to search for.
  bool mEvaluate() override;
  void mApplyWeights() override;
};

// Four pungs and a pair. Any kind may form the pair, so the base's mAcceptsPairKind stays.
class tToiToiHandDesc : public tHandDesc {
 public:
  void mSetup(tHandEval& planner) override;
  bool mEvaluate() override { return mWideningScheme(); }
  bool mIsUsable() override;
};

// Every set and the pair must contain a terminal or an honour.
class tChantaHandDesc : public tHandDesc {
 public:
  void mSetup(tHandEval& planner) override;
  bool mEvaluate() override;
  void mApplyWeights() override;
  // A pair has one kind only, so it must be a terminal or an honour itself.
  bool mAcceptsPairKind(int32_t kind) const override { return !gIsSimpleTile(kind); }
};

// The straight 1 to 9 of one suit.
class tItsuHandDesc : public tHandDesc {
 public:
  bool mEvaluate() override { return mKeyMeldsScheme(5); }

 protected:
  // The subclass passes the full name, because the names here do not follow the table used for the
  // clean and pure hands.
  void mSetupSuit(tHandEval& planner, int32_t suit, const char* name);
};
class tCrakItsuHandDesc : public tItsuHandDesc {
 public:
  void mSetup(tHandEval& planner) override { mSetupSuit(planner, 0, "Itsu - Crak"); }
};
class tBamItsuHandDesc : public tItsuHandDesc {
 public:
  void mSetup(tHandEval& planner) override { mSetupSuit(planner, 1, "Itsu - Bam"); }
};
class tDotItsuHandDesc : public tItsuHandDesc {
 public:
  void mSetup(tHandEval& planner) override { mSetupSuit(planner, 2, "Itsu - Dots"); }
};

// Holds only the tiles 2 to 8. Whether exposed sets are allowed depends on the game's rule, which
// mEvaluate asks each time.
class tTanyaoHandDesc : public tHandDesc {
 public:
  void mSetup(tHandEval& planner) override;
  bool mEvaluate() override;
  void mApplyWeights() override;
  bool mAcceptsPairKind(int32_t kind) const override { return gIsSimpleTile(kind); }
};

// Overrides mEvaluate because its first two positions depend on each other: both must hold the
// same chow, which separate candidate lists cannot express.
class tIipeekoHandDesc : public tHandDesc {
 public:
  void mSetup(tHandEval& planner) override;
  bool mEvaluate() override;
};

// The same chow in all three suits, plus any fourth set.
class tSanshokuHandDesc : public tHandDesc {
 public:
  void mSetup(tHandEval& planner) override;
  bool mEvaluate() override { return mKeyMeldsScheme(2); }
  // Zero-based rank of the lowest tile, 0 to 6. It must be set before mSetup, which reads it.
  int32_t fNumber = 0;
};

// Pungs of the same number in all three suits, plus any fourth set.
class tSanshokuDokouHandDesc : public tHandDesc {
 public:
  void mSetup(tHandEval& planner) override;
  bool mEvaluate() override { return mKeyMeldsScheme(3); }
  // Zero-based rank, 0 to 8; like the chow version's, it must be set before mSetup.
  int32_t fNumber = 0;
};

// Three pungs and any fourth set in a hand that is not opened.
class tSanankoHandDesc : public tHandDesc {
 public:
  void mSetup(tHandEval& planner) override;
  bool mEvaluate() override { return mWideningScheme(); }
};

class tShousangenHandDesc : public tHandDesc {
 public:
  void mSetup(tHandEval& planner) override;
  bool mEvaluate() override { return mKeyMeldsScheme(4); }
  bool mIsUsable() override;
  // With only four tiles of a kind, a dragon that already forms a pung cannot also supply the
  // pair, so the pair falls to the third dragon.
  bool mAcceptsPairKind(int32_t kind) const override { return gIsDragonKind(kind); }
};

// The description sets of the two planners, in index order.
void gCreateJapaneseDescs(tHandEval& planner);
void gCreateChineseDescs(tHandEval& planner);
