// The actions bar's handlers: what each press sends. The bar never changes the game itself; every
// decision goes out as its game packet and the table acts on it when it comes back. A handler
// that sends sets the table's fAwaitingPacket (but Urge and the false declaration), so the bar
// stays off until the answer is in; every handler ends with an update.
#include <vector>

#include "game/net/tMahJonggPackets.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/table/tMJActionsBar.h"
#include "mahjong/table/tMJClaimNotices.h"
#include "mahjong/table/tMJManager.h"

namespace {
constexpr int32_t kSoundSort = 366;
// The number of serial places in a Charleston or set decision packet; unused places hold -1.
constexpr size_t kPassPlaces = 14;
}  // namespace

// The handlers use mGame() without a check of their own, so this test guards them. Code that calls
// a handler directly must make sure that a game exists.
void tMJActionsBar::mPress(int32_t button) {
  if (fTable.mGetGame() == nullptr) return;
  switch (button) {
    case kPass: mOnPass(); break;
    case kDiscard: mOnDiscardSelected(); break;
    case kUrge: mOnUrge(); break;
    case kPong: mOnPung(); break;
    case kKong: mOnKong(); break;
    case kLeftArrow: mOnLeftArrow(); break;
    case kChow: mOnChow(); break;
    case kRightArrow: mOnRightArrow(); break;
    case kXRay: mOnSort(); break;
    case kWin: mOnWin(); break;
    default: break;
  }
}

// What Pass means depends on the state: send the marked tiles, answer the Frish with 0, or pass on
// a claim. In the claim window it sends no packet but back-dates fEnteredAt by the window's three
// seconds. The first test needs the Charleston states up to kMish to stay contiguous in the enum.
void tMJActionsBar::mOnPass() {
  tGame& game = mGame();
  tPlayer* user = mUser();
  const int32_t s = game.mGetState();
  if (user != nullptr && s >= tGame::kCharleston1 && s <= tGame::kMish) {
    std::vector<int32_t> serials;
    // Collects marked tiles only, and silently stops once all 14 places are taken.
    const auto take = [&serials](const std::vector<tMJLogicTile*>& tiles) {
      for (const tMJLogicTile* tile : tiles)
        if (tile->fMarked && serials.size() < kPassPlaces) serials.push_back(static_cast<int32_t>(tile->fSerial));
    };
    take(user->fHand->fConcealed);
    // In these two states marked tiles may also lie in the pass list. The concealed tiles are
    // taken first and so have first call on the places.
    if (s == tGame::kCharleston3 || s == tGame::kSecondCharleston3) take(user->fHand->fPassList);
    // Three marked tiles give three serials followed by eleven times -1.
    serials.resize(kPassPlaces, -1);
    tMahJonggCharlestonPacket packet(mUserNumber(), serials.data(), static_cast<int32_t>(kPassPlaces));
    mSend(packet, true);
  } else if (user != nullptr && s == tGame::kFrish) {
    tMahJonggFrishPacket packet(mUserNumber(), 0);
    mSend(packet, true);
  } else if (s == tGame::kClaimAll || s == tGame::kCollectClaims) {
    // The current player has no claim to answer, so a press then only blanks the hint.
    if (user != nullptr && !mUserIsCurrent()) {
      tMahJonggClaimPacket packet(mUserNumber(), tGame::kPass);
      mSend(packet, true);
      fTable.fUserActed = 1;
    }
    fTable.mShowHint("tMJHelpBlank", nullptr);
  } else if (s == tGame::kClaimWindow) {
    // The take-back window closes at once.
    game.fEnteredAt = fTable.fWaitStart - kTakeBackWindow;
  }
  mUpdateButtons(false);
}

// The table's one discard road (its checks, the riichi mark, the wait for the packet).
void tMJActionsBar::mSendDiscard(tMJLogicTile* tile, uint8_t riichi) {
  // With no tile selected the press sends nothing.
  if (tile == nullptr) return;
  // The mark is written on every discard, so an ordinary one passes 0 and clears a riichi mark
  // left on the tile.
  tile->mSetRiichiDiscard(riichi);
  // The table's mSendDiscard takes no argument, so the selection must be set before the call.
  mGame().fSelectedTile = tile;
  fTable.mSendDiscard();
}

// On the user's own turn this discards the selected tile. While a set is being chosen the same
// button withdraws the pending claim, by a direct call on the game.
void tMJActionsBar::mOnDiscardSelected() {
  tGame& game = mGame();
  const int32_t s = game.mGetState();
  if (mUser() != nullptr && (s == tGame::kPlayerJustDrew || s == tGame::kPlayerTurn) && mUserIsCurrent()) {
    mSendDiscard(game.fSelectedTile, 0);
  } else if (mUser() != nullptr && s == tGame::kSetDecision) {
    game.mCancelPendingClaim(mUserNumber());
  }
  mUpdateButtons(false);
}

void tMJActionsBar::mOnUrge() {
  if (mUser() != nullptr) {
    tMahJonggUrgePacket packet(mUserNumber());
    mSend(packet, false);
  }
  mUpdateButtons(false);
}

// Sends the set that the candidate index points at. Pong, Kong and Chow all end here in
// kSetDecision, so whichever is pressed confirms the same choice.
void tMJActionsBar::mSetDecision() {
  tGame& game = mGame();
  int32_t i = game.fCandidateIndex;
  // An index past the end is treated like a negative one: index 3 with two sets becomes -1, shows
  // the message and falls back to set 0.
  if (i >= static_cast<int32_t>(game.fSetList.size())) i = -1;
  if (i < 0) {
    fTable.mShowMessage("tConfusedSelectingSet", nullptr);
    i = 0;
  }
  // Has to come before the list is indexed, since the fallback to 0 is no valid index in an empty
  // list. In that case the message has been shown but nothing is sent.
  if (game.fSetList.empty() || mUser() == nullptr) return;
  const tTileSet& set = game.fSetList[static_cast<size_t>(i)];
  std::vector<int32_t> serials;
  for (const tMJLogicTile* tile : set.fTiles) serials.push_back(static_cast<int32_t>(tile->fSerial));
  // A set of four tiles is followed by ten times -1.
  serials.resize(kPassPlaces, -1);
  tMahJonggSetDecisionPacket packet(mUserNumber(), set.fKind, set.fExposed, serials.data(),
                                    static_cast<int32_t>(kPassPlaces));
  mSend(packet, true);
}

// A claim the game allows goes out; one it refuses opens the notice that says why.
void tMJActionsBar::mOnPung() {
  tGame& game = mGame();
  const int32_t s = game.mGetState();
  if (s == tGame::kCollectClaims && mUser() != nullptr) {
    // The game is asked again at the press, because mPress runs a handler whether or not its
    // button is enabled.
    if (game.mCanClaim(mUser(), tGame::kPung)) {
      tMahJonggClaimPacket packet(mUserNumber(), tGame::kPung);
      mSend(packet, true);
      // Set only when a claim goes out; a refused one leaves the flag as it was.
      fTable.fUserActed = 1;
    } else {
      mInvalidClaim("tInvalidPung");
    }
  } else if (s == tGame::kSetDecision) {
    mSetDecision();
  }
  mUpdateButtons(false);
}

// Two different packets: on the user's own turn a Kong packet, sent without asking the game here,
// and on a discard a claim that mCanClaim must allow first.
void tMJActionsBar::mOnKong() {
  tGame& game = mGame();
  const int32_t s = game.mGetState();
  if ((s == tGame::kPlayerJustDrew || s == tGame::kPlayerTurn) && mUserIsCurrent()) {
    tMahJonggKongPacket packet(mUserNumber());
    mSend(packet, true);
    fTable.fUserActed = 1;
  } else if (s == tGame::kCollectClaims && mUser() != nullptr) {
    if (game.mCanClaim(mUser(), tGame::kKongClaim)) {
      tMahJonggClaimPacket packet(mUserNumber(), tGame::kKongClaim);
      mSend(packet, true);
      fTable.fUserActed = 1;
    } else {
      mInvalidClaim("tInvalidKong");
    }
  } else if (s == tGame::kSetDecision) {
    mSetDecision();
  }
  mUpdateButtons(false);
}

void tMJActionsBar::mOnChow() {
  tGame& game = mGame();
  const int32_t s = game.mGetState();
  if (s == tGame::kCollectClaims && mUser() != nullptr) {
    // The American rules have the Quint in place of the Chow, so the button claims a different
    // code under them.
    const bool american = game.mGetRuleSet() == kMJAmerican;
    const int32_t code = american ? tGame::kQuint : tGame::kChow;
    if (game.mCanClaim(mUser(), code)) {
      tMahJonggClaimPacket packet(mUserNumber(), code);
      mSend(packet, true);
      fTable.fUserActed = 1;
    } else {
      // The discarder's position follows the message.
      const tMJLogicTile* discard = game.fCurrentDiscard;
      // Without a discard or an owner, seat 0 supplies the position.
      const int32_t seat = discard != nullptr && discard->fOwner != nullptr ? discard->fOwner->mGetSeatIndex() : 0;
      // Kept in a named local so that the C string taken from it stays valid during the notice
      // call.
      const tString position = tGame::mGetPositionTag(seat);
      // The rule set also decides the kind of notice: a refused Quint opens an invalid claim, a
      // refused Chow a dead hand notice.
      if (american)
        mInvalidClaim("tInvalidQuint", position.mGetCString());
      else
        mDeadHandNotice("tInvalidChow", position.mGetCString());
    }
  } else if (s == tGame::kSetDecision) {
    mSetDecision();
  }
  mUpdateButtons(false);
}

// Steps the selection back by one; mOnRightArrow steps it forward in the same three states.
void tMJActionsBar::mOnLeftArrow() {
  const int32_t s = mGame().mGetState();
  if (s == tGame::kPlayerJustDrew || s == tGame::kPlayerTurn || s == tGame::kSetDecision) fTable.mSelectUserTile(-1);
  mUpdateButtons(false);
}

void tMJActionsBar::mOnRightArrow() {
  const int32_t s = mGame().mGetState();
  if (s == tGame::kPlayerJustDrew || s == tGame::kPlayerTurn || s == tGame::kSetDecision) fTable.mSelectUserTile(1);
  mUpdateButtons(false);
}

// Sorting is local to this seat: no packet goes out.
void tMJActionsBar::mOnSort() {
  tPlayer* user = mUser();
  if (user != nullptr) {
    // A preference of 0, also the fallback when none is stored, sorts by kind; other values sort
    // by display key. The mode must be set before mSortTiles runs.
    user->fHand->fSortMode = mPref("SortingPref", 0) == 0 ? tHand::kSortByKind : tHand::kSortByDisplayKey;
    user->fHand->mSortTiles();
    fTable.fStage.mPlaySound(kSoundSort);
    fTable.mDisplayHand(user);
    mUpdateXRayButton();
  }
  mUpdateButtons(false);
}

// The false win of the American rules: the hand lies open at once, the notice declares it dead
// when it closes.
void tMJActionsBar::mMajInError(bool noticeFirst) {
  // The caller must have checked the user, as mOnWin does. On a claim the notice opens before the
  // hand is shown, on the user's own turn after it; the packet goes out last either way.
  tPlayer* user = mUser();
  if (noticeFirst) fTable.mOpenNotice(tMJClaimNotice::kMajInError, fTable.fStage.mGetText("tMajInErrorOut"));
  user->fHandOpen = 1;
  user->mRedisplayHand();
  fTable.mDisplayHand(user);
  mUpdateButtons(false);
  if (!noticeFirst) fTable.mOpenNotice(tMJClaimNotice::kMajInError, fTable.fStage.mGetText("tMajInErrorOut"));
  tFalseDeclarationPacket packet(mUserNumber());
  mSend(packet, false);
}

// The suffix is looked up as a tag of its own and joined without a separator, so any space must
// come from the texts.
void tMJActionsBar::mInvalidClaim(const char* tag, const char* suffixTag) {
  tString text = fTable.fStage.mGetText(tag);
  if (suffixTag != nullptr) text = text + fTable.fStage.mGetText(suffixTag);
  fTable.mOpenNotice(tMJClaimNotice::kInvalidClaim, text);
}

// Builds its text as mInvalidClaim does, but the kDeadHand kind gives the notice another kind to
// pick its dialog by.
void tMJActionsBar::mDeadHandNotice(const char* tag, const char* suffixTag) {
  tString text = fTable.fStage.mGetText(tag);
  if (suffixTag != nullptr) text = text + fTable.fStage.mGetText(suffixTag);
  fTable.mOpenNotice(tMJClaimNotice::kDeadHand, text);
}

// The Win button doubles as the second answer outside play: it declines an optional Charleston,
// passes no tiles in kMish and answers the Frish with 1, where Pass sends 0.
void tMJActionsBar::mOnWin() {
  tGame& game = mGame();
  tPlayer* user = mUser();
  const int32_t s = game.mGetState();
  if (user == nullptr) return;
  const bool american = game.mGetRuleSet() == kMJAmerican;
  if (s == tGame::kSecondCharleston1 || s == tGame::kOptionalCharleston) {
    tMahJonggDeclinePacket packet(mUserNumber());
    mSend(packet, true);
  } else if (s == tGame::kMish) {
    // Fourteen times -1 means that no tile is passed.
    std::vector<int32_t> none(kPassPlaces, -1);
    tMahJonggCharlestonPacket packet(mUserNumber(), none.data(), static_cast<int32_t>(kPassPlaces));
    mSend(packet, true);
  } else if (s == tGame::kFrish) {
    tMahJonggFrishPacket packet(mUserNumber(), 1);
    mSend(packet, true);
  } else if ((s == tGame::kPlayerJustDrew || s == tGame::kPlayerTurn) && mUserIsCurrent()) {
    // The order matters: a hand that can win sends the win even if it could also declare riichi.
    // Only then come riichi, the American false declaration and the plain refusal.
    if (mUserCanWin()) {
      tMahJonggWinPacket packet(mUserNumber());
      mSend(packet, true);
      fTable.fUserActed = 1;
    } else if (user->fHand->fTenpai && game.mGetRuleSet() == kMJJapanese) {
      // Riichi: the selected tile goes as the riichi discard.
      if (game.fSelectedTile != nullptr) {
        game.fSelectedTile->mSetRiichiDiscard(1);
        mSendDiscard(game.fSelectedTile, 1);
      }
    } else if (american) {
      mMajInError(false);
    } else {
      mInvalidClaim("tInvalidOut");
    }
  } else if (s == tGame::kClaimAll || s == tGame::kCollectClaims) {
    // A win on a discard travels as a claim, not as the win packet used on the user's own turn.
    if (mUserCanWin()) {
      tMahJonggClaimPacket packet(mUserNumber(), tGame::kWinClaim);
      mSend(packet, true);
      fTable.fUserActed = 1;
    } else if (american) {
      mMajInError(true);
    } else {
      mInvalidClaim("tInvalidOut");
    }
  }
  mUpdateButtons(false);
}

void tMJActionsBar::mExplainClick(bool onWinButton) {
  if (fTable.mGetGame() == nullptr) return;
  tGame& game = mGame();
  tPlayer* user = mUser();
  if (user == nullptr) return;
  const int32_t s = game.mGetState();
  const int32_t rules = game.mGetRuleSet();
  if (rules == kMJJapanese && onWinButton) {
    // fNoYaku is tested first, so a hand that is also furiten gets the hint about the minimum.
    // Under the Japanese rules a click on Win ends here, even if neither hint applies.
    if (user->fHand->fNoYaku)
      fTable.mShowHint("tMJHelpBelowMin", user);
    else if (!mUserIsCurrent() && s == tGame::kPlayerTurn && user->fHand->fFuriten)
      fTable.mShowHint("tMJHelpFuriten", user);
    return;
  }
  // On the user's own turn there is nothing to explain.
  if (mUserIsCurrent()) return;
  if (s == tGame::kCollectClaims) {
    // An exhausted wall takes precedence over the rule set in the choice of hint.
    fTable.mShowHint(mWallExhausted()       ? "tMJHelpHaitei"
                     : rules == kMJAmerican ? "tMJHelpExplainClaimAmerican"
                                            : "tMJHelpExplainClaim",
                     user);
  } else if (s == tGame::kPlayerTurn) {
    fTable.mShowHint("tMJHelpNotYourTurn", user);
  }
}
