// tScore: the score record of one settled hand, and the scorer that values hands.
//
// At the end of every hand the table makes a fresh record, links it in front of the game's list
// (tGame::mLinkScore) and settles it (mSettle): every hand is valued from its scoring elements,
// the values become the payments of fPayMatrix, and the column sums are added to the players'
// scores. The record then stays as it is for the score dialogs and the saved game. The rules
// engine and the computer players also make temporary records to rate arrangements, to test the
// minimum score and to count Japanese han; those are never linked.
//
// The per-player fields and the pay matrix are indexed by player number (the game's fPlayers);
// under American rules by column, column k being the player at seat (user's seat + k) mod 4.
// fPayMatrix[r][c] is what c receives from r. After settlement the matrix is antisymmetric with
// a zero diagonal, so the payments add up to nothing.
//
// The element codes, their conditions and the tags of their names and values (tScoreElements.cpp,
// tMJScoringTable.h) belong together with the settlement of each rule set (tScore.cpp) and the
// Japanese payments (tScorePayments.cpp). Everything reads the game the record was made for; main
// thread only.
//
// Serial form (mWriteToBuffer, read by mReadChain): var-s card value, kitty; var-u counter
// sticks, dealer, winner, second winner, thrower, responsible player, spare, dealer repeats;
// var-list card hand name; var-s second-winner flag, round wind; per player: var-s old score,
// hand value, var-list name, 4 var-s payments, var-s point count and codes, var-s double count
// and codes; then var-s 1 when an older record follows (in the same form), else 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/foundation/tString.h"

class tGame;
class tHand;
class tPlayer;
class tStream;
class tVarReader;

class tScore {
 public:
  static constexpr uint32_t kNobody = 4;  // no winner, no second winner
  static constexpr uint32_t kNone = 5;    // a fresh record's winner; no thrower; no responsible player
  // The most records one saved list holds; older ones are not written, a longer list is refused.
  static constexpr int32_t kMaxChain = 4096;
  static constexpr int32_t kMaxItems = 64;  // elements in one list of a stored record
  static constexpr uint32_t kMaxNameUnits = 256;
  static constexpr uint32_t kMaxCounter = 9999;  // counter sticks and dealer repeats stored

  // A fresh record of the game's hand.
  explicit tScore(tGame& game);
  // The newest record of a saved game's list, read with all its older records linked; a list
  // mReadChain refuses throws tDataError.
  tScore(tGame& game, tVarReader& saved);
  virtual ~tScore() = default;
  tScore(const tScore&) = delete;
  tScore& operator=(const tScore&) = delete;

  // The stored list: the newest record with all its older ones linked, read without recursion.
  // Null when the form is refused (the reader fails; nothing is kept): a value out of range, a
  // list longer than kMaxChain, a pay matrix that is not antisymmetric with a zero diagonal.
  // The records read are of the given game (none: records only to be shown or written).
  static tScore* mReadChain(tVarReader& in, tGame* game = nullptr);
  // Deletes the record and every older one.
  static void mDeleteChain(tScore* newest);

  // What a Japanese winner is paid for fu and han: on a discard; in all (what a responsible player
  // pays); and the self-draw shares of the dealer and of each other player (equal when the winner
  // deals).
  struct tJapanesePoints {
    int32_t fRon = 0;
    int32_t fFull = 0;
    int32_t fDealerShare = 0;
    int32_t fOtherShare = 0;
  };
  static tJapanesePoints mJapanesePoints(int32_t fu, int32_t han, bool dealer);

  void mSettle();
  // The value of one arrangement of a hand's melds, to keep the best (the first of the highest).
  int32_t mRateArrangement(const tHand& hand);
  // The index of the best arrangement in the list (the first of the highest rating); -1 when empty.
  static int32_t mBestArrangement(const std::vector<tHand*>& arrangements);  // hands of one game
  bool mMeetsMinimum(const tHand& hand, bool flag);
  int32_t mGetWinnerIncome() const;
  int32_t mGetSeatIncome(int32_t player) const;

  // Serialises this record and every older one; the bytes written.
  size_t mWriteToBuffer(std::vector<uint8_t>& out) const;
  // The same bytes, handed to the stream record by record.
  void mWriteToStream(std::vector<uint8_t>& buffer, tStream& stream) const;

  // Scoring elements (tScoreElements.cpp).
  int32_t mGetLimit() const;
  bool mIsLimited() const;
  void mCollectSetPoints(const tHand& hand, std::vector<int32_t>& points) const;
  void mCollectWinnerPoints(const tHand& hand, std::vector<int32_t>& points) const;
  void mCollectDoubles(const tHand& hand, std::vector<int32_t>& doubles) const;
  void mCollectChineseWinnerDoubles(const tHand& hand, std::vector<int32_t>& doubles) const;
  void mCollectWinnerDoubles(const tHand& hand, std::vector<int32_t>& doubles) const;
  void mCollectAmericanDoubles(const tHand& hand, std::vector<int32_t>& doubles) const;
  bool mHasLimitHand(const tHand& hand) const;
  // The point total in list order; the kitty element records the game's kitty in fKittyWon.
  int32_t mSumPoints(const std::vector<int32_t>& points);
  // s times each factor of the list, in order.
  int32_t mApplyDoubles(int32_t s, const std::vector<int32_t>& doubles) const;
  bool mCheckLimitHands(const tHand& hand, std::vector<int32_t>& doubles);
  void mCollectYaku(const tHand& hand, std::vector<int32_t>& doubles, bool flag);
  // The han elements of one reading of the hand.
  void mCollectYakuOf(const tHand& hand, std::vector<int32_t>& doubles, bool flag);
  // Reveals the hidden dora once for a player in riichi.
  void mCollectDora(const tHand& hand, std::vector<int32_t>& doubles);
  int32_t mSumJapaneseDoubles(const std::vector<int32_t>& doubles) const;
  // The debug lines of every player's elements (Chinese and Western settlement).
  void mWriteBreakdown() const;

  uint32_t fSecondWinnerShown = 0;
  std::array<std::vector<int32_t>, 4> fPointItems;
  std::array<std::vector<int32_t>, 4> fDoubleItems;
  std::array<uint8_t, 4> fHalfLimitExceeded{};
  tString fCardHandName;
  std::array<tString, 4> fSeatNames;
  int32_t fCardHandValue = 0;
  std::array<int32_t, 4> fOldScores{};
  std::array<int32_t, 4> fHandValues{};
  uint32_t fDealerChips = 0;
  std::array<std::array<int32_t, 4>, 4> fPayMatrix{};
  int32_t fRoundWind = 0;
  uint32_t fDealerIndex = 0;
  uint32_t fWinnersIndex = kNone;
  uint32_t fSecondWinnerIndex = kNobody;
  uint32_t fThrowerIndex = kNone;
  int32_t fKittyWon = 0;
  // The kitty goes into a record once, and never into a rating of arrangements (transient).
  uint8_t fKittyCaptured = 0;
  uint8_t fRatingOnly = 0;
  uint32_t fPaoIndex = kNone;
  tScore* fNewer = nullptr;
  tScore* fOlder = nullptr;
  uint32_t fSpare = 0;
  uint32_t fDealerRepeats = 0;

 private:
  tGame& mGame() const;
  tPlayer* mPlayer(uint32_t index) const;  // by player number, none outside 0-3

  struct tBlank {};
  explicit tScore(tBlank) {}
  // Reads the list into newest, linking the older records read; false when refused, with none
  // linked and none kept.
  static bool mReadInto(tScore& newest, tVarReader& in, tGame* game);

  void mSettleChinese();
  void mSettleJapanese();
  void mSettleAmerican();
  void mBuildChineseMatrix(int32_t limit);
  void mPayJapaneseWinner(uint32_t winner);
  void mPayExhaustiveDraw();
  // Moves the amount from one player to another (nothing to oneself or outside the table).
  void mPay(uint32_t from, uint32_t to, int32_t amount);
  void mSetPair(uint32_t from, uint32_t to, int32_t amount);
  void mAddColumnsToScores();

  void mWriteRecord(std::vector<uint8_t>& out) const;
  bool mReadRecord(tVarReader& in, bool& olderFollows);

  // Japanese elements.
  void mCollectJapaneseWinFu(const tHand& hand, std::vector<int32_t>& points) const;
  void mCollectJapaneseSetFu(const tHand& hand, std::vector<int32_t>& points) const;
  bool mIsPinfu(const tHand& hand) const;
  bool mHasFourSameChows(const tHand& hand) const;

  tGame* fGame = nullptr;     // not stored
  bool fUraRevealed = false;  // not stored
};
