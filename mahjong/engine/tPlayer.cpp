/*
 * Runs one player's side of a mah-jongg hand: resetting its state, drawing tiles, noting discards
 * and saving the record. The player owns its hand and winning arrangements and deletes them, while
 * the game is borrowed and may be null, which many methods test first. A drawn tile goes from the
 * wall into the hand, is marked with its owner and move number, and is then shown through the
 * table hooks, which may be absent. Whoever replaces the hand object must set its owner back to
 * this player.
 */
#include "mahjong/engine/tPlayer.h"

#include <algorithm>
#include <climits>

#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tVarCoding.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tWall.h"

namespace {

// A player missing from the order yields 0, the same answer as for the first player.
int32_t gIndexIn(const std::vector<tPlayer*>& order, const tPlayer* player) {
  const auto at = std::find(order.begin(), order.end(), player);
  return at == order.end() ? 0 : static_cast<int32_t>(at - order.begin());
}

}  // namespace

tPlayer::tPlayer(int32_t kind, tGame* game) : fGame(game), fKind(kind), fHand(new tHand(game)) {
  fWinningArrangements.reserve(50);
  fSpecialHands.reserve(10);
  fHand->fOwner = this;
}

// Kind 2 only fills the member until mRead replaces it. The delegated constructor has completed by
// the time of the throw, so the destructor runs and frees the hand.
tPlayer::tPlayer(tGame* game, tVarReader& saved) : tPlayer(2, game) {
  if (!mRead(saved)) throw tDataError("a saved player is damaged");
}

tPlayer::~tPlayer() {
  mDeleteWinningArrangements();
  delete fHand;
}

void tPlayer::mDeleteWinningArrangements() {
  for (tHand* hand : fWinningArrangements) delete hand;
  fWinningArrangements.clear();
}

// The score and the Japanese discard count carry on across hands; the riichi mark is moved up to
// that count.
void tPlayer::mNewHand() {
  fChosenSet = -1;
  fHandOpen = fDeadHand = fCanWin = fFalseDeclared = fEightUnique = fMeetsMinimum = 0;
  fCanWinSpecial = fPassedWin = fIppatsu = fFirstTurnDiscard = 0;
  fPendingAction = kNoAction;
  fLastDiscardMove = 0;
  // Taken before the old hand is deleted, since this value passes on to its successor.
  const uint8_t tenpai = fHand->fTenpai;
  delete fHand;
  fHand = new tHand(fGame);
  fHand->fOwner = this;
  fHand->fTenpai = tenpai;
  fFirstTurn = 1;
  fRiichiMark = fJapaneseDiscards;
  fSpecialHands.clear();
  mDeleteWinningArrangements();
  fDrawCount = 0;
}

// Narrower than mNewHand: the tenpai value is not carried over, and the chosen set, special hands
// and winning arrangements stay.
void tPlayer::mResetHand() {
  delete fHand;
  fHand = new tHand(fGame);
  fHand->fOwner = this;
  fCanWin = fFirstTurnDiscard = fEightUnique = fMeetsMinimum = 0;
  fFirstTurn = 1;
  fRiichiMark = fJapaneseDiscards;
  fDrawCount = 0;
}

// A computer player's skill is its kind; a human player taken over by the computer counts as 1.
int32_t tPlayer::mGetSkill() const {
  if (fKind != kHuman) return fKind;
  tMJTableHooks* table = mTable();
  return table != nullptr && table->mIsAITakeOver() ? 1 : kHuman;
}

tMJTableHooks* tPlayer::mTable() const { return fGame != nullptr ? fGame->fTable : nullptr; }

int32_t tPlayer::mGetSeatIndex() const { return fGame != nullptr ? gIndexIn(fGame->fSeatOrder, this) : 0; }

int32_t tPlayer::mGetTurnIndex() const { return fGame != nullptr ? gIndexIn(fGame->fTurnOrder, this) : 0; }

// Counts round the table from this player: seat 3 with offset 2 gives (3 + 2) % 4 = 1. The offset
// must not bring the sum below 0. Null unless exactly four are seated.
tPlayer* tPlayer::mSeatPlayer(int32_t offset) const {
  if (fGame == nullptr || fGame->fSeatOrder.size() != 4) return nullptr;
  return fGame->fSeatOrder[static_cast<size_t>((mGetSeatIndex() + offset) % 4)];
}

int32_t tPlayer::mCountMarkedTiles() const {
  const auto marked = [](const std::vector<tMJLogicTile*>& list) {
    return static_cast<int32_t>(
        std::count_if(list.begin(), list.end(), [](const tMJLogicTile* t) { return t->fMarked != 0; }));
  };
  return marked(fHand->fConcealed) + marked(fHand->fPassList);
}

bool tPlayer::mIsLocalUsersTurn() const {
  return fGame != nullptr && fGame->mGetPlayerNumber(this) == fGame->fNetwork->mGetLocalPlayer() &&
         fGame->fCurrentPlayer == this;
}

// With special hands usage 3, kind 3 gets 0.2 + 0.15 = 0.35 and kind 2 gets 0.25; other kinds get
// 0 whatever the setting.
double tPlayer::mLuckyDrawChance() const {
  double p = fGame != nullptr && fGame->mGetSpecialHandsUsage() == 3 ? 0.2 : 0;
  if (fKind == 3) return p + 0.15;
  if (fKind == 2) return p + 0.05;
  return 0;
}

// Needs more than four kongs spread over at least two players: 3 and 2 end the hand, 4 and 0 do
// not. True means the hand is already over and the caller must not draw.
bool tPlayer::mFiveKongAbort() {
  int32_t kongs = 0;
  int32_t holders = 0;
  for (const tPlayer* player : fGame->fPlayers) {
    const int32_t held = player->fHand->mGetKongCount();
    kongs += held;
    holders += held > 0;
  }
  if (kongs <= 4 || holders < 2) return false;
  fGame->fHandResult = 7;
  fGame->mSetState(tGame::kHandOver, "MJGame", __LINE__);
  if (tMJTableHooks* table = mTable()) table->mShowHint("tMJHelp4KongRedeal", this);
  return true;
}

tMJLogicTile* tPlayer::mDrawTile(int32_t mode) {
  tGame* game = fGame;
  const int32_t state = game != nullptr ? game->mGetState() : -1;
  // The passed win is cleared and the draw counted even when the call then returns no tile.
  fPassedWin = 0;
  ++fDrawCount;
  if (game == nullptr || game->fWall == nullptr || (mode != kDrawFromWall && mode != kDrawReplacement)) return nullptr;
  const int32_t ruleSet = game->mGetRuleSet();
  if (ruleSet == kMJJapanese && mode == kDrawReplacement) {
    fFirstTurn = 0;
    // Tested before the wall is touched, so an ended hand takes no replacement tile.
    if (mFiveKongAbort()) return nullptr;
  }
  const bool dealing = state == tGame::kDealing || state == tGame::kDealDone;
  if (!game->fNetwork->mIsStarting() && !dealing && mode == kDrawFromWall) {
    const double p = mLuckyDrawChance();
    // The chance is drawn from the generator even where it is then not used.
    if (p != 0 && gRandomChance(p, game->mRandomState()) && ruleSet != kMJAmerican) {
      const int32_t wanted = game->fAI->mChooseWantedTile(this);
      // mTryLuckyDraw has already done the hand, selection and display work, so its tile is
      // returned at once. Without a wanted kind, or when the wall yields none, the normal draw
      // follows.
      if (wanted != kMJNoKind && mTryLuckyDraw(wanted)) return fHand->fLastDrawn;
    }
  }
  tWall& wall = *game->fWall;
  if (wall.mIsExhausted()) return nullptr;
  tMJLogicTile* tile = mode == kDrawFromWall ? wall.mDrawFront() : wall.mDrawReplacement();
  if (tile == nullptr) return nullptr;
  fHand->mAddTile(tile);
  // The tile is already in the hand, so the check covers it. This method never sets the flag: it
  // survives a draw only away from seat index 0, on the first turn, with a terminal or honour
  // drawn and the hand passing. Drawing kind 4 clears it.
  if (mGetSeatIndex() != 0 && fEightUnique && fFirstTurn &&
      (gIsTerminalKind(tile->fKind) || gIsHonourKind(tile->fKind)) && fHand->mHasNineUniqueTerminals()) {
    // Nine terminals and honours: a person is offered the redeal; a computer player keeps the flag.
    if (mGetSkill() == kHuman) {
      mRedisplayHand();
      game->mSetNagareChoice(fSeat, 1);
    }
  } else {
    fEightUnique = 0;
  }
  mTakeDrawnTile(tile);
  // The tile is passed only on the local user's own turn outside the deal; otherwise null goes in.
  game->mSelectTile(!dealing && mIsLocalUsersTurn() ? tile : nullptr);
  if (tMJTableHooks* table = mTable()) {
    table->mDisplayHand(this);
    table->mShowWallCount();
  }
  if (ruleSet == kMJJapanese || ruleSet == kMJChinese) game->fAI->mRestartPlanner(this);
  return tile;
}

void tPlayer::mTakeDrawnTile(tMJLogicTile* tile) {
  tile->fOwner = this;
  tile->fDrawnMove = fGame->fMoveNumber;
  tile->mReveal();
  if (tile->fSprite != nullptr) tile->fSprite->mSetLogicTile(tile);
  fHand->fLastDrawn = tile;
}

// When the wall has no such tile, false comes back before the hand is touched, and mDrawTile can
// still draw normally.
bool tPlayer::mTryLuckyDraw(int32_t kind) {
  if (fGame == nullptr || fGame->fWall == nullptr) return false;
  tMJLogicTile* tile = fGame->fWall->mDrawKind(kind);
  if (tile == nullptr) return false;
  const int32_t state = fGame->mGetState();
  fHand->mAddTile(tile);
  if (state != tGame::kDealing && mIsLocalUsersTurn()) fGame->mSelectTile(tile);
  tile->fOwner = this;
  tile->fDrawnMove = fGame->fMoveNumber;
  if (tile->fSprite != nullptr) tile->fSprite->mSetLogicTile(tile);
  fHand->fLastDrawn = tile;
  if (tMJTableHooks* table = mTable()) {
    table->mDisplayHand(this);
    table->mShowWallCount();
    if (state != tGame::kDealing && state != tGame::kDealDone) table->mUpdateActionButtons();
  }
  return true;
}

void tPlayer::mNoteJapaneseDiscard(const tMJLogicTile* tile) {
  if (fGame == nullptr || fGame->mGetRuleSet() != kMJJapanese) return;
  ++fJapaneseDiscards;
  fLastDiscardMove = fGame->fMoveNumber;
  if (fGame->mUsesIppatsu()) fIppatsu = 1;
  // The discard must be the hand's latest tile, except at seat index 0, where any tile sets the
  // flag.
  if (fFirstTurn && (tile == fHand->mGetLatestTile() || mGetSeatIndex() == 0)) fFirstTurnDiscard = 1;
}

void tPlayer::mRedisplayHand() {
  fHand->mRevealConcealed();
  if (tMJTableHooks* table = mTable()) table->mDisplayHand(this);
}

// The fields are written one after another without names, so mRead must take them in this same
// order, the fourteen flags included. The hand is not part of this record; mWriteHand stores it.
size_t tPlayer::mWrite(std::vector<uint8_t>& out) const {
  tVarWriter writer(out);
  writer.mSigned(fDrawCount);
  writer.mSigned(fScore);
  writer.mSigned(fLastDiscardMove);
  writer.mUnsigned(fRiichiMark);
  writer.mSigned(fSeat);
  writer.mSigned(fChosenSet);
  writer.mUnsigned(fJapaneseDiscards);
  for (const uint8_t flag :
       {fDeadHand, fIppatsu, fFirstTurnDiscard, fPassed, fFalseDeclared, fHandOpen, fCanWin, fFirstTurn, fEightUnique,
        fDisconnected, fMeetsMinimum, fPassedWin, fCanWinSpecial, fFrishVote})
    writer.mSigned(flag);
  writer.mSigned(fPendingAction);
  writer.mSigned(fKind);
  writer.mList(fName);
  writer.mSigned(static_cast<int32_t>(fSpecialHands.size()));
  for (const int32_t index : fSpecialHands) writer.mSigned(index);
  return writer.mWritten();
}

bool tPlayer::mRead(tVarReader& in) {
  // Names are short texts of the setup dialog; anything longer is damage.
  constexpr uint32_t kMaxName = 256;
  constexpr int32_t kMaxSpecialHands = 64;
  // Everything is read into locals first, so a damaged record leaves the player as it was.
  struct {
    int32_t fDrawCount, fScore, fLastDiscardMove, fSeat, fChosenSet, fPendingAction, fKind, fCount;
    uint32_t fRiichiMark, fJapaneseDiscards;
    uint8_t fFlags[14];
    tString fName;
    std::vector<int32_t> fSpecialHands;
  } read{};
  in.mSignedIn(read.fDrawCount, 0, kMJMaxTiles);
  in.mSigned(read.fScore);
  in.mSignedIn(read.fLastDiscardMove, 0, INT32_MAX);
  in.mUnsigned(read.fRiichiMark);
  in.mSignedIn(read.fSeat, 0, 3);
  in.mSignedIn(read.fChosenSet, -1, 49);
  in.mUnsigned(read.fJapaneseDiscards);
  for (uint8_t& flag : read.fFlags) in.mFlag(flag);
  in.mSignedIn(read.fPendingAction, kNoAction, kWinAction);
  in.mSignedIn(read.fKind, 1, kHuman);
  in.mList(read.fName, kMaxName);
  in.mSignedIn(read.fCount, 0, kMaxSpecialHands);
  for (int32_t i = 0; i < read.fCount && in.mOk(); ++i) {
    int32_t index = 0;
    if (in.mSignedIn(index, 0, INT32_MAX)) read.fSpecialHands.push_back(index);
  }
  if (!in.mOk()) return false;
  fDrawCount = read.fDrawCount;
  fScore = read.fScore;
  fLastDiscardMove = read.fLastDiscardMove;
  fRiichiMark = read.fRiichiMark;
  fSeat = read.fSeat;
  fChosenSet = read.fChosenSet;
  fJapaneseDiscards = read.fJapaneseDiscards;
  // Must follow the flag order of mWrite; a swap would load one flag's value into another without
  // any error.
  uint8_t* flags[] = {&fDeadHand,     &fIppatsu,   &fFirstTurnDiscard, &fPassed,      &fFalseDeclared,
                      &fHandOpen,     &fCanWin,    &fFirstTurn,        &fEightUnique, &fDisconnected,
                      &fMeetsMinimum, &fPassedWin, &fCanWinSpecial,    &fFrishVote};
  for (size_t i = 0; i < 14; ++i) *flags[i] = read.fFlags[i];
  fPendingAction = read.fPendingAction;
  fKind = read.fKind;
  fName = read.fName;
  fSpecialHands = read.fSpecialHands;
  return true;
}

size_t tPlayer::mWriteHand(std::vector<uint8_t>& out) const { return fHand->mWrite(out); }

bool tPlayer::mReadHand(tVarReader& in) { return fHand->mRead(in); }
