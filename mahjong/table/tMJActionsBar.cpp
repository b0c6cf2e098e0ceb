// The actions bar's rule: which buttons the state, the rule set and the table's flags enable, and
// their labels; the automatic pass and riichi discard the update sends for the user.
#include "mahjong/table/tMJActionsBar.h"

#include <vector>

#include "game/net/tMahJonggPackets.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tWall.h"
#include "mahjong/table/tMJManager.h"

namespace {

// Indexed by button number, in step with kActionNames below: the same position in both tables
// belongs to one button, so a button added or moved in one must be added or moved in the other.
constexpr const char* kButtonNames[tMJActionsBar::kButtonCount] = {
    "bMJPass",      "bMJDiscard", "bMJUrge",       "bMJPong", "bMJKong",
    "bMJLeftArrow", "bMJChow",    "bMJRightArrow", "bMJXRay", "bMJWin"};
constexpr const char* kActionNames[tMJActionsBar::kButtonCount] = {
    "mPass", "mDiscard", "mUrge", "mPong", "mKong", "mLeftArrow", "mChow", "mRightArrow", "mXRay", "mWin"};

constexpr const char* kPassLabels[] = {"tMJDraw", "tMJPass", "tMJFrishAccept"};
constexpr const char* kDiscardLabels[] = {"tCancel", "tMJDiscard"};
constexpr const char* kUrgeLabels[] = {"tMJUrge"};
// Position is the label style: 0 Chinese, 1 English, 2 Japanese. mSetButtonLabels indexes this
// table and kKongLabels with the same number, so both must keep that order.
constexpr const char* kPongLabels[] = {"tMJPong", "tMJTriple", "tMJPon"};
constexpr const char* kKongLabels[] = {"tMJKong", "tMJQuad", "tMJKan"};
constexpr const char* kLeftLabels[] = {"tMJLeftArrow"};
// The order here is English, Chinese, Japanese, unlike the pong and kong tables, so the style
// number must not be used as an index. mSetButtonLabels picks the chow label by comparison
// instead.
constexpr const char* kChowLabels[] = {"tMJSequence", "tMJChow", "tMJChi"};
constexpr const char* kQuintLabels[] = {"tMJQuint"};
constexpr const char* kRightLabels[] = {"tMJRightArrow"};
constexpr const char* kSortLabels[] = {"tMJSort"};
constexpr const char* kWinLabels[] = {"tMJWin", "tMJReach", "tMJTsumo", "tMJRon", "tMJIppatsu"};
constexpr const char* kPlainWinLabels[] = {"tMJWin"};
constexpr const char* kAmericanWinLabels[] = {"tMJWin", "tMJFrishRedealString", "tMJDeclineSecondCharleston"};
constexpr const char* kAmericanPassLabels[] = {"tMJPass", "tMJFrishAccept"};
constexpr const char* kOtherPassLabels[] = {"tMJDraw", "tMJPass"};

// A range test: it holds only while the states from kCharleston1 to kFrish stay contiguous in the
// enumeration.
bool gIsCharlestonState(int32_t s) { return s >= tGame::kCharleston1 && s <= tGame::kFrish; }

}  // namespace

// Gives each button a starting label from the Chinese rule set's list. Pass and discard are named
// outright, because their lists begin with "tMJDraw" and "tCancel", which fit only particular
// states.
tMJActionsBar::tMJActionsBar(tMJManager& table) : fTable(table) {
  for (int32_t b = 0; b < kButtonCount; ++b) {
    const char* const* labels = nullptr;
    mPossibleLabels(b, kMJChinese, labels);
    mSet(b).fLabel = b == kPass ? "tMJPass" : b == kDiscard ? "tMJDiscard" : labels[0];
  }
  // The chow list begins with the English "tMJSequence", so the loop's choice is replaced by the
  // Chinese label.
  mSet(kChow).fLabel = "tMJChow";
}

// A number out of range gives an empty string, not null, so the result can be used as text without
// a check.
const char* tMJActionsBar::mButtonName(int32_t button) {
  return button >= 0 && button < kButtonCount ? kButtonNames[button] : "";
}
const char* tMJActionsBar::mActionName(int32_t button) {
  return button >= 0 && button < kButtonCount ? kActionNames[button] : "";
}

// Points labels at a static table and returns its length, so the caller owns nothing and must not
// read past the count. For example, kPong gives 3 entries in every rule set, while kWin gives 3
// for American, 5 for Japanese and 1 for the others.
int32_t tMJActionsBar::mPossibleLabels(int32_t button, int32_t ruleSet, const char* const*& labels) {
  const bool american = ruleSet == kMJAmerican;
  // The list is taken by reference to keep its array type. Taken by value it would decay to a
  // pointer and the sizeof division would no longer give the number of entries.
  const auto take = [&labels](const auto& list) {
    labels = list;
    return static_cast<int32_t>(sizeof(list) / sizeof(list[0]));
  };
  switch (button) {
    case kPass: return american ? take(kAmericanPassLabels) : take(kOtherPassLabels);
    case kDiscard: return take(kDiscardLabels);
    case kUrge: return take(kUrgeLabels);
    case kPong: return take(kPongLabels);
    case kKong: return take(kKongLabels);
    case kLeftArrow: return take(kLeftLabels);
    case kChow: return american ? take(kQuintLabels) : take(kChowLabels);
    case kRightArrow: return take(kRightLabels);
    case kXRay: return take(kSortLabels);
    case kWin:
      if (american) return take(kAmericanWinLabels);
      return ruleSet == kMJJapanese ? take(kWinLabels) : take(kPlainWinLabels);
    // An unknown button gets a count of 0, but labels still points at a real table and is not left
    // unset.
    default: labels = kPassLabels; return 0;
  }
}

// --- What the rule reads.

tGame& tMJActionsBar::mGame() const { return *fTable.mGetGame(); }
// A seat the computer plays has no person to ask: the bar then acts as for an observer.
tPlayer* tMJActionsBar::mUser() const {
  // The game is checked first, so the table is not asked for a user when there is no game. Callers
  // must expect null here, both before a game exists and when the computer plays the seat.
  tPlayer* user = fTable.mGetGame() != nullptr ? fTable.mGetUserPlayer() : nullptr;
  return user != nullptr && user->mGetSkill() == tPlayer::kHuman ? user : nullptr;
}
bool tMJActionsBar::mIsNetworkGame() const { return fTable.fNetwork.mIsStarting(); }
int32_t tMJActionsBar::mPref(const char* key, int32_t fallback) const { return fTable.fStage.mGetPref(key, fallback); }
int32_t tMJActionsBar::mUserNumber() const { return mGame().mGetPlayerNumber(mUser()); }

bool tMJActionsBar::mInRiichi() const {
  const tPlayer* user = mUser();
  // Riichi is not a flag of its own: it holds while the discard counter stands exactly one above
  // the mark. With a mark of 0, a counter of 1 is riichi, and 0 or 2 is not.
  return user != nullptr && user->fJapaneseDiscards == user->fRiichiMark + 1;
}
// The null test matters: without it an absent user would equal a current player that is also null.
bool tMJActionsBar::mUserIsCurrent() const { return mUser() != nullptr && mGame().fCurrentPlayer == mUser(); }
// An ordinary winning hand, special hands included: the flag the rest of the table reads.
bool tMJActionsBar::mUserCanWin() const { return mUser() != nullptr && mUser()->fCanWin != 0; }
// During a claim round the current player is the one who discarded. The modulo wraps the table
// round, so after a discard from seat 3 the next seat is 0.
bool tMJActionsBar::mUserSitsAfterDiscarder() const {
  const tGame& game = mGame();
  return mUser() != nullptr && game.fCurrentPlayer != nullptr &&
         mUser()->mGetSeatIndex() == (game.fCurrentPlayer->mGetSeatIndex() + 1) % 4;
}
bool tMJActionsBar::mWallExhausted() const { return mGame().fWall != nullptr && mGame().fWall->mIsExhausted(); }
bool tMJActionsBar::mDiscardIsJoker() const {
  return mGame().fCurrentDiscard != nullptr && mGame().fCurrentDiscard->fKind == kMJJoker;
}

// The gate shared by pung, kong, chow and quint claims on a discard. Riichi closes it, since a
// hand in riichi may not take a meld from a discard; winning on the discard is decided apart, in
// mUpdateWinButton.
bool tMJActionsBar::mClaimConditions() const {
  const tGame& game = mGame();
  const tPlayer* user = mUser();
  return user != nullptr && !user->fDeadHand && !user->fHandOpen && game.fCurrentDiscard != nullptr &&
         game.mGetState() == tGame::kCollectClaims && !mInRiichi() && !mUserIsCurrent() && !mWallExhausted() &&
         !fTable.fUserActed && mNotAnswered();
}

// State 24: the user chooses among more than one candidate set and the first is of this kind.
bool tMJActionsBar::mCandidateOfKind(int32_t kind) const {
  // The size test comes before front(), which must not be called on an empty list. Only the first
  // set is looked at, so at most one of the meld buttons matches.
  const tGame& game = mGame();
  return game.fCurrentDiscard != nullptr && game.mGetState() == tGame::kSetDecision && mUserIsCurrent() &&
         game.fSetList.size() > 1 && game.fSetList.front().fKind == kind;
}

bool gMJMajInErrorOn(const tGame& game) {
  const auto* american = dynamic_cast<const tAmericanGame*>(&game);
  return american != nullptr && american->fRules.MJMajInError != 0;
}

namespace {
// Only the American game has this restriction; for the other rule sets the cast gives null and the
// claim is allowed.
bool gHotWallAllows(const tGame& game) {
  const auto* american = dynamic_cast<const tAmericanGame*>(&game);
  return american == nullptr || american->mHotWallAllowsClaim();
}
bool gPenaltyOn(const tGame& game) {
  const auto* chinese = dynamic_cast<const tChineseGame*>(&game);
  return chinese != nullptr && chinese->fRules.MJPenalty != 0;
}
// Null for every other rule set, so callers test it before reading a rule. The pointer leads into
// the game object and must not outlive it.
const tMJJapaneseRules* gJapaneseRules(const tGame& game) {
  const auto* japanese = dynamic_cast<const tJapaneseGame*>(&game);
  return japanese != nullptr ? &japanese->fRules : nullptr;
}
}  // namespace

// --- Labels.

const char* tMJActionsBar::mPassLabel() const {
  // For the seat after the discarder, passing leads to its own draw if nobody claims, hence the
  // different word.
  const tGame& game = mGame();
  if (game.mGetState() == tGame::kCollectClaims && mUserSitsAfterDiscarder()) return "tMJDraw";
  return game.mGetState() == tGame::kFrish ? "tMJFrishAccept" : "tMJPass";
}

// Sets the labels that follow the rule set and preferences, then runs the update, which sets the
// win and pass labels again from the state. The update leaves the pong, kong and chow labels
// alone, so a change of the "MJButtonLabels" preference needs this method to show.
void tMJActionsBar::mSetButtonLabels() {
  if (fTable.mGetGame() == nullptr) return;
  const tGame& game = mGame();
  const int32_t rules = game.mGetRuleSet();
  const int32_t s = game.mGetState();
  mSet(kPass).fLabel = mPassLabel();
  mSet(kWin).fLabel = rules == kMJJapanese ? "tMJTsumo" : "tMJWin";
  mSet(kUrge).fLabel = "tMJUrge";
  mSet(kRightArrow).fLabel = "tMJRightArrow";
  mSet(kLeftArrow).fLabel = "tMJLeftArrow";
  mSet(kDiscard).fLabel = "tMJDiscard";
  mSet(kXRay).fLabel = "tMJSort";
  const int32_t style = mPref("MJButtonLabels", kChineseLabels);
  // Any value other than English or Japanese falls back to 0, the Chinese labels, so a bad
  // preference cannot index past the tables.
  const int32_t at = style == kEnglishLabels ? 1 : style == kJapaneseLabels ? 2 : 0;
  mSet(kPong).fLabel = kPongLabels[at];
  mSet(kKong).fLabel = kKongLabels[at];
  mSet(kChow).fLabel = at == 1 ? "tMJSequence" : at == 2 ? "tMJChi" : "tMJChow";
  if (rules == kMJAmerican) {
    mSet(kChow).fLabel = "tMJQuint";
    const tPlayer* user = mUser();
    if (s == tGame::kFrish)
      mSet(kWin).fLabel = "tMJFrishRedealString";
    else if (s == tGame::kSecondCharleston1 || s == tGame::kOptionalCharleston || s == tGame::kMish)
      mSet(kWin).fLabel = user != nullptr && user->mCountMarkedTiles() > 0 ? "tMJWin" : "tMJDeclineSecondCharleston";
  }
  mUpdateButtons(false);
}

// --- The update.

void tMJActionsBar::mSetMenusActive(bool active) {
  // Leaves early when nothing changes, so the table's menus are updated only on a real switch,
  // although mUpdateButtons calls this on nearly every pass.
  if ((fMenusActive != 0) == active) return;
  fMenusActive = active ? 1 : 0;
  fMenusDirty = 1;
  fTable.mUpdateMenus();
}

// Works in three stages, the first that applies ending the update: everything held off, the
// Charleston states, then ordinary play. It is more than a display refresh: in ordinary play it
// can send a pass or a riichi discard for the user and so change the table's flags and the game's
// state.
void tMJActionsBar::mUpdateButtons(bool allOff) {
  if (fTable.mGetGame() == nullptr) return;
  // No button may act on a hand whose tile is still in the mouse.
  allOff = allOff || fTable.fView.mIsTilePressed();
  tGame& game = mGame();
  const int32_t s = game.mGetState();
  const bool network = mIsNetworkGame();
  const bool hold = fTable.mIsHolding();
  // While an answer is pending or the table is holding, the action buttons go off, but urge keeps
  // its state, and sort does too except in scoring. Only allOff takes both away. The menus stay
  // active when a local game merely awaits a packet.
  if (allOff || fTable.fAwaitingPacket || hold) {
    for (const int32_t b : {kWin, kChow, kPong, kKong, kDiscard, kLeftArrow, kRightArrow, kPass}) mEnable(b, false);
    if (allOff) mEnable(kUrge, false);
    if (allOff || s == tGame::kScoring) mEnable(kXRay, false);
    if (fMenusActive && (allOff || (fTable.fAwaitingPacket && network) || hold)) mSetMenusActive(false);
    return;
  }
  tPlayer* user = mUser();
  if (gIsCharlestonState(s)) {
    const int32_t marked = user != nullptr ? user->mCountMarkedTiles() : 0;
    // During the second Charleston, the optional pass and mish this button means declining, so it
    // is on only while no tile is marked; marking even one shows that the user means to pass
    // tiles.
    mEnable(kWin, s == tGame::kFrish ||
                      ((s == tGame::kSecondCharleston1 || s == tGame::kOptionalCharleston || s == tGame::kMish) &&
                       marked == 0));
    for (const int32_t b : {kChow, kPong, kKong, kDiscard, kLeftArrow, kRightArrow}) mEnable(b, false);
    mUpdateXRayButton();
    // The blind passes: the received tiles marked to pass on count as filled placeholders.
    const bool full = (s == tGame::kCharleston3 || s == tGame::kSecondCharleston3) && marked == 3;
    // An ordinary Charleston pass needs exactly three marked tiles. The optional pass, mish and
    // frish accept any number: one marked tile leaves the button off in kCharleston1 but on in
    // kMish.
    mEnable(kPass,
            user != nullptr && !user->fPassed &&
                (marked == 3 || s == tGame::kOptionalCharleston || s == tGame::kMish || s == tGame::kFrish || full));
    if (game.mGetRuleSet() == kMJAmerican) {
      mSet(kWin).fLabel = s == tGame::kFrish ? "tMJFrishRedealString"
                          : (s == tGame::kSecondCharleston1 || s == tGame::kOptionalCharleston || s == tGame::kMish)
                              ? "tMJDeclineSecondCharleston"
                              : "tMJWin";
      mSet(kPass).fLabel = s == tGame::kFrish ? "tMJFrishAccept" : "tMJPass";
    }
    if (fMenusActive != 1) mSetMenusActive(true);
    return;
  }
  mSet(kWin).fLabel = "tMJWin";
  mSet(kPass).fLabel = s == tGame::kCollectClaims && mUserSitsAfterDiscarder() ? "tMJDraw" : "tMJPass";
  // The order counts. This call works out fKongPossible, which mUpdateDiscardButton reads, and it
  // may pass automatically, setting fUserActed, which then keeps mUpdateWinButton from offering a
  // win in a round already answered.
  mUpdateClaimButtons();
  mUpdateWinButton();
  mUpdateUrgeButton();
  mUpdateDiscardButton();
  mUpdateArrow(kLeftArrow);
  mUpdateArrow(kRightArrow);
  mUpdateXRayButton();
  bool mayAct = false;
  for (const int32_t b : {kWin, kChow, kPong, kKong, kDiscard, kPass, kLeftArrow, kRightArrow})
    mayAct = mayAct || mIsEnabled(b);
  // The menus are also active on the user's own turn with no button enabled, and in a local game
  // from kLimbo to kWaitClaimCheck. That second test is a range over the state numbers and relies
  // on their order.
  mayAct = mayAct || ((s == tGame::kPlayerJustDrew || s == tGame::kPlayerTurn) && mUserIsCurrent()) ||
           (s >= tGame::kLimbo && s <= tGame::kWaitClaimCheck && mUserIsCurrent() && !network);
  mSetMenusActive(mayAct);
}

// Returns true only for a claim on the discard. When the user is choosing among candidate sets the
// button goes on but the result stays false, because the result serves to decide whether there is
// anything to pass on.
bool tMJActionsBar::mCanPung() {
  tGame& game = mGame();
  mEnable(kPong, false);
  bool result = false;
  if (mClaimConditions() && gHotWallAllows(game)) {
    std::vector<tTileSet> found;
    result = mUser()->fHand->mFindPungs(game.fCurrentDiscard, found);
    mEnable(kPong, result);
  } else if (mCandidateOfKind(tTileSet::kPung)) {
    mEnable(kPong, true);
  }
  return result;
}

// Covers three cases: claiming the discard, choosing among candidate sets, and declaring a kong on
// the user's own turn. The American game has no part in the last.
bool tMJActionsBar::mCanKong() {
  tGame& game = mGame();
  tPlayer* user = mUser();
  mEnable(kKong, false);
  // Cleared before any early return, so a kong from an earlier update cannot hold back the
  // automatic riichi discard.
  fKongPossible = 0;
  if (user == nullptr || user->fDeadHand || user->fHandOpen) return false;
  const int32_t s = game.mGetState();
  tHand& hand = *user->fHand;
  if (game.fCurrentDiscard != nullptr && s == tGame::kCollectClaims) {
    if (mClaimConditions() && gHotWallAllows(game)) {
      std::vector<tTileSet> found;
      fKongPossible = hand.mFindKongs(game.fCurrentDiscard, found) ? 1 : 0;
      mEnable(kKong, fKongPossible != 0);
    }
  } else if (mCandidateOfKind(tTileSet::kKong)) {
    const tTileSet& first = game.fSetList.front();
    // In riichi the candidate kong is offered only if the hand's mIsWaitingOn accepts its kind.
    // The count is tested before the first tile is read.
    mEnable(kKong, !mInRiichi() || (first.mGetCount() > 0 && hand.mIsWaitingOn(first.fTiles[0]->mGetKind())));
  } else if (s == tGame::kPlayerTurn && mUserIsCurrent() && !mWallExhausted() && game.mGetRuleSet() != kMJAmerican) {
    const int32_t jokers = hand.mCountJokers();
    for (const tMJLogicTile* tile : hand.fConcealed) {
      const int32_t kind = tile->mGetKind();
      // Jokers are already in the joker count; treating them as a kind of their own would count
      // them twice.
      if (tile->fKind == kMJJoker) continue;
      int32_t n = 0;
      hand.mHasTile(kind, n);
      // Jokers fill the gaps: two tiles of a kind and two jokers make 4 and are enough, two tiles
      // and one joker make 3 and are not.
      if (n + jokers >= 4) {
        if (!mInRiichi() || hand.mIsWaitingOn(kind)) fKongPossible = 1;
      } else if (n + jokers >= 1 && hand.mHasPungSet()) {
        for (const tTileSet& set : hand.fSets)
          if (set.fKind == tTileSet::kPung && set.mGetCount() > 0 && set.fTiles[0]->mGetKind() == kind)
            fKongPossible = 1;
      }
    }
    mEnable(kKong, fKongPossible != 0);
  }
  return fKongPossible != 0;
}

bool tMJActionsBar::mCanChow() {
  tGame& game = mGame();
  tPlayer* user = mUser();
  mEnable(kChow, false);
  if (game.fCurrentDiscard == nullptr || user == nullptr || user->fDeadHand || user->fHandOpen) return false;
  const int32_t s = game.mGetState();
  bool result = false;
  // The American game has no chows and uses this button for quints. A quint may be claimed from
  // any seat, subject to the hot wall, whereas a chow below is open only to the seat after the
  // discarder.
  if (game.mGetRuleSet() == kMJAmerican) {
    if (s == tGame::kCollectClaims && mClaimConditions() && gHotWallAllows(game)) {
      std::vector<tTileSet> found;
      result = user->fHand->mFindQuints(game.fCurrentDiscard, found);
      mEnable(kChow, result);
    } else if (mCandidateOfKind(tTileSet::kQuint)) {
      mEnable(kChow, true);
    }
  } else if (s == tGame::kCollectClaims && mClaimConditions()) {
    std::vector<tTileSet> found;
    result = user->fHand->mFindChows(game.fCurrentDiscard, found) && mUserSitsAfterDiscarder();
    mEnable(kChow, result);
  } else if (mCandidateOfKind(tTileSet::kChow)) {
    mEnable(kChow, true);
  }
  return result;
}

void tMJActionsBar::mUpdateClaimButtons() {
  tGame& game = mGame();
  tPlayer* user = mUser();
  if (user == nullptr) {
    for (const int32_t b : {kPass, kPong, kKong, kChow}) mEnable(b, false);
    return;
  }
  const int32_t rules = game.mGetRuleSet();
  const int32_t concealed = user->fHand->mGetConcealedCount();
  // The American hand too short for the meld, and the joker discard nobody may call.
  const auto refused = [&](int32_t button, int32_t count) {
    if (game.fCurrentDiscard == nullptr) return false;
    const bool tooShort = rules == kMJAmerican && !mUserCanWin() && concealed == count;
    const bool joker = (rules == kMJAmerican || rules == kMJWestern) && mDiscardIsJoker();
    if (!tooShort && !joker) return false;
    mEnable(button, false);
    return true;
  };
  bool pung = mCanPung();
  // The number is how many concealed tiles the meld takes from the hand: two for a pung, three for
  // a kong, four for a quint. An American hand holding exactly that many would have none left to
  // discard, so the call is refused unless the hand can win.
  if (refused(kPong, 2)) pung = false;
  bool kong = mCanKong();
  if (refused(kKong, 3)) kong = false;
  bool chow = mCanChow();
  if (refused(kChow, 4)) chow = false;
  const int32_t s = game.mGetState();
  mSet(kPass).fLabel = s == tGame::kFrish ? "tMJFrishAccept" : mPassLabel();
  // Pass starts off and each branch below turns it on only where it applies, so the early return
  // for a user who has already acted leaves it off.
  mEnable(kPass, false);
  const bool current = mUserIsCurrent();
  if (user->fDeadHand) {
    if (s == tGame::kCollectClaims && !current && !fTable.fUserActed) mAutoPass();
  } else if (!mIsNetworkGame() && s == tGame::kClaimWindow) {
    mEnable(kPass, current && mPref("TakeBackPref", 0) != 0 && rules != kMJJapanese);
  } else if (s == tGame::kCollectClaims) {
    if (current || fTable.fUserActed) return;
    // Under this rule the win button is on whether or not the hand wins, so the user is asked
    // about each discard instead of being passed automatically. A discarded joker is the
    // exception.
    if (gMJMajInErrorOn(game)) {
      mEnable(kPass, !user->fHandOpen);
      if (mDiscardIsJoker()) {
        mEnable(kPass, false);
        mAutoPass();
      }
    } else if (!mInRiichi() && mPref("PassingPref", 0) != 0) {
      mEnable(kPass, true);
    } else if (!mInRiichi() && (pung || kong || chow)) {
      mEnable(kPass, true);
    } else if (!mUserCanWin() || user->fHand->mIsFuriten(kMJNoKind)) {
      mAutoPass();
    } else if (!mInRiichi()) {
      mEnable(kPass, true);
    } else {
      // In riichi with a winning discard, the user may decline only when MJReachSentaku is 0;
      // otherwise pass stays off and only the win button is left.
      const tMJJapaneseRules* japanese = gJapaneseRules(game);
      mEnable(kPass, japanese != nullptr && japanese->MJReachSentaku == 0);
    }
  } else if (s == tGame::kPlayerTurn) {
    mEnable(kPass, current && fTable.fUserActed);
  } else if (s == tGame::kClaimAll) {
    mEnable(kPass, !current && mUserCanWin());
  }
}

void tMJActionsBar::mSend(tPairlockNetPacket& packet, bool awaiting) {
  fTable.fNetwork.mSend(packet);
  // The flag makes the next mUpdateButtons turn the action buttons off, so the user cannot act
  // twice on one decision.
  if (awaiting) fTable.fAwaitingPacket = 1;
}

// The claim round is still the one the game is in and the user's answer is not in yet.
bool tMJActionsBar::mNotAnswered() const {
  // The seat is checked before it indexes fClaims; with no user it is -1 and the answer is false,
  // so nothing is sent for an observer.
  const tGame& game = mGame();
  const int32_t seat = mUser() != nullptr ? mUser()->mGetSeatIndex() : -1;
  return seat >= 0 && seat < 4 && game.fRequestedState == game.mGetState() &&
         game.fClaims[static_cast<size_t>(seat)] == tGame::kNoAnswer;
}

// The update runs many times in one claim round. The check here and fUserActed, which the callers
// test, keep it to one pass per round.
void tMJActionsBar::mAutoPass() {
  if (!mNotAnswered()) return;
  tMahJonggClaimPacket pass(mUserNumber(), tGame::kPass);
  mSend(pass, true);
  fTable.fUserActed = 1;
}

void tMJActionsBar::mUpdateWinButton() {
  tPlayer* user = mUser();
  if (user == nullptr) {
    mEnable(kWin, false);
    return;
  }
  tGame& game = mGame();
  tHand& hand = *user->fHand;
  const int32_t s = game.mGetState();
  const int32_t rules = game.mGetRuleSet();
  const bool current = mUserIsCurrent();
  const bool canWin = mUserCanWin();
  tMJLogicTile* selected = game.fSelectedTile;
  // The hand's side of declaring riichi: tenpai, nothing claimed, not yet in riichi and tiles left
  // in the wall. Once fDealerChips reaches 5 the player must also have fMeetsMinimum; at 4 it is
  // not asked for.
  bool reachOk = s != tGame::kStartHand && s != tGame::kHandOver && s != tGame::kScoring && s != tGame::kGameOver &&
                 hand.fTenpai && !mWallExhausted() && hand.mIsAllSelfDrawn() && !mInRiichi() &&
                 (game.fDealerChips < 5 || user->fMeetsMinimum);
  const tMJJapaneseRules* japanese = gJapaneseRules(game);
  if (rules == kMJJapanese) {
    if (user->fIppatsu) {
      mSet(kWin).fLabel = "tMJIppatsu";
    } else if (s == tGame::kCollectClaims) {
      if (!current) mSet(kWin).fLabel = "tMJRon";
    } else if ((s == tGame::kPlayerTurn && current) || s == tGame::kStartHand) {
      mSet(kWin).fLabel = "tMJTsumo";
      if (!canWin && reachOk && selected != nullptr) {
        // The furiten test is made for the tile selected for discard. If it fails and the rules do
        // not allow riichi in furiten, clearing reachOk keeps the button from being enabled for
        // riichi further down, not just from being labelled so.
        if ((japanese != nullptr && japanese->MJFuritenReach != 0) || !hand.mIsFuriten(selected->mGetKind()))
          mSet(kWin).fLabel = "tMJReach";
        else
          reachOk = false;
      }
    }
  }
  mEnable(kWin, false);
  // The moments when a win can be called: another player's discard not yet answered, the user's
  // own turn, or the kClaimAll state with a winning hand.
  const bool offered = (s == tGame::kCollectClaims && !current && !fTable.fUserActed) ||
                       (s == tGame::kPlayerTurn && current) || (s == tGame::kClaimAll && canWin);
  bool hint = false;
  if (offered && !user->fDeadHand && !user->fHandOpen) {
    const bool reach = s == tGame::kPlayerTurn && current && reachOk && selected != nullptr &&
                       hand.mCanReachAfterDiscard(selected->mGetKind());
    // With the Chinese penalty or the American error rule the button is on even for a hand that
    // does not win, so a mistaken call is possible. The hint follows canWin instead.
    const bool on = canWin || gPenaltyOn(game) || gMJMajInErrorOn(game) || reach;
    mEnable(kWin, on);
    hint = on && canWin;
  }
  if (rules == kMJJapanese) {
    tMJLogicTile* latest = hand.mGetLatestTile();
    const bool ron = s == tGame::kCollectClaims && !current && canWin;
    const bool tsumo = s == tGame::kPlayerTurn && current && canWin && latest != nullptr && latest->fClaimer == user;
    if ((ron || tsumo) && hand.mIsFuriten(kMJNoKind)) {
      mEnable(kWin, false);
      hint = false;
    }
  }
  // Comes after the enabling above so that it overrides it: in these rule sets a discarded joker
  // cannot be called, not even to win.
  if ((rules == kMJAmerican || rules == kMJWestern) && s == tGame::kCollectClaims && !current && mDiscardIsJoker()) {
    mEnable(kWin, false);
    hint = false;
  }
  // Under the error rule the enabled button says nothing about the hand, and a hint would give
  // away that it really wins.
  if (hint && !gMJMajInErrorOn(game)) fTable.mShowHint("tMJHelpWin", user);
}

void tMJActionsBar::mUpdateDiscardButton() {
  tPlayer* user = mUser();
  mEnable(kDiscard, false);
  if (user == nullptr) return;
  tGame& game = mGame();
  const int32_t s = game.mGetState();
  mSet(kDiscard).fLabel = "tMJDiscard";
  if (s == tGame::kPlayerTurn && mUserIsCurrent()) {
    if (mUserCanWin()) {
      // A winning hand in riichi may not discard from here, so the choice left is to win.
      // Otherwise the button is on even with no tile marked.
      mEnable(kDiscard, !mInRiichi());
    } else if (!mInRiichi() || fKongPossible) {
      mEnable(kDiscard, user->mCountMarkedTiles() > 0);
    } else {
      mAutoRiichiDiscard();
    }
  } else if (s == tGame::kSetDecision && mUserIsCurrent() && !mIsNetworkGame()) {
    // In a local game the same button cancels the choice among candidate sets.
    mSet(kDiscard).fLabel = "tCancel";
    mEnable(kDiscard, true);
  }
}

// In riichi, unable to win and with no kong to declare, the drawn tile goes at once.
void tMJActionsBar::mAutoRiichiDiscard() {
  tGame& game = mGame();
  tMJLogicTile* drawn = mUser()->fHand->fLastDrawn;
  // Without a drawn tile there is nothing to send, and the game stays in its state.
  if (drawn == nullptr) return;
  if (drawn != game.fSelectedTile) game.mSelectTile(drawn);
  tMahJonggDiscardPacket packet(mUserNumber(), static_cast<int32_t>(drawn->fSerial), 0);
  mSend(packet, true);
  // Records the player's turn as the limbo state before kLimbo is entered. Leaving kPlayerTurn
  // also keeps a later update from discarding a second time.
  game.mSetLimboState(tGame::kPlayerTurn);
  game.mSetState(tGame::kLimbo, "mj_actions", __LINE__);
}

void tMJActionsBar::mUpdateUrgeButton() {
  if (mUser() == nullptr) {
    mEnable(kUrge, false);
    return;
  }
  const bool network = mIsNetworkGame();
  // The button exists only for network games. In a local game it is hidden and its enabled state
  // is left as it was.
  mSet(kUrge).fVisible = network;
  if (network) mEnable(kUrge, true);
}

void tMJActionsBar::mUpdateArrow(int32_t button) {
  tPlayer* user = mUser();
  if (user == nullptr) {
    mEnable(button, false);
    return;
  }
  if (!mUserIsCurrent()) return;
  const tGame& game = mGame();
  // The arrows serve two uses: stepping through several candidate sets, or acting on marked tiles
  // during the user's turn. A single candidate leaves nothing to step through.
  mEnable(button,
          game.fSetList.size() > 1 || (game.mGetState() == tGame::kPlayerTurn && user->mCountMarkedTiles() > 0));
}

void tMJActionsBar::mUpdateXRayButton() {
  tPlayer* user = mUser();
  mSet(kXRay).fLabel = "tMJSort";
  // Sorting is offered only while the hand is in the order the user arranged.
  mEnable(kXRay, user != nullptr && user->fHand->fSortMode == tHand::kSortAsArranged);
}
