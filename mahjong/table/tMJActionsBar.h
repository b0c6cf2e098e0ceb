// tMJActionsBar: the ten buttons under the mah-jongg table through which the local person plays:
// Pass, Discard, Urge, Pong, Kong, the two arrows, Chow (Quint), X-ray (sort) and Win. It is the
// bar's model: after every change of the game mUpdateButtons recomputes from the game, the players
// and the table's flags which buttons are enabled, visible and how they are labelled (string
// tags), and itself sends the automatic pass and the automatic riichi discard. A press runs the
// button's handler, which never changes the game: each decision travels as its game packet through
// the table's network road (the same for a solo and a network game) and comes back to every seat.
// Its only game state is fKongPossible and the menus' two bytes. The screen's dialog
// ("dMJActionButtons") mirrors mButton. The table owns one per game (tMJManager::mCreateActionsBar).
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

class tGame;
class tHand;
class tMJLogicTile;
class tMJManager;
class tPairlockNetPacket;
class tPlayer;

// The American rule option of the false declaration (a mah-jongg in error lays the hand open).
bool gMJMajInErrorOn(const tGame& game);

class tMJActionsBar {
 public:
  // The buttons, in the order the bar binds them.
  enum eButton : int32_t {
    kPass = 0,
    kDiscard,
    kUrge,
    kPong,
    kKong,
    kLeftArrow,
    kChow,
    kRightArrow,
    kXRay,
    kWin,
    kButtonCount
  };
  // The label styles of "MJButtonLabels" (the mah-jongg menu's ids).
  static constexpr int32_t kEnglishLabels = 169, kChineseLabels = 170, kJapaneseLabels = 171;
  static constexpr double kTakeBackWindow = 3000000;  // microseconds

  struct tButton {
    bool fEnabled = false;
    bool fVisible = true;
    const char* fLabel = "";  // a string tag
  };

  explicit tMJActionsBar(tMJManager& table);

  // The asset name of a button ("bMJPass" ...) and of its action member ("mPass" ...).
  static const char* mButtonName(int32_t button);
  static const char* mActionName(int32_t button);
  // Every label a button can show under the rule set, widest candidates for the layout.
  static int32_t mPossibleLabels(int32_t button, int32_t ruleSet, const char* const*& labels);

  const tButton& mButton(int32_t button) const { return fButtons[static_cast<size_t>(button)]; }
  bool mIsEnabled(int32_t button) const { return mButton(button).fEnabled; }
  const char* mLabel(int32_t button) const { return mButton(button).fLabel; }

  // Labels by the rule set and the label style, then the update.
  void mSetButtonLabels();
  // Enables, disables and labels every button for the current state; true disables all but
  // (with the hold or a packet in flight) Urge and X-ray.
  void mUpdateButtons(bool allOff);
  void mUpdateWinButton();

  // A press: the handler of the button, whether or not it is enabled (the screen lets only
  // enabled buttons be pressed; the menu's Win runs mOnWin).
  void mPress(int32_t button);
  void mOnPass();
  void mOnDiscardSelected();
  void mOnUrge();
  void mOnPung();
  void mOnKong();
  void mOnLeftArrow();
  void mOnChow();
  void mOnRightArrow();
  void mOnSort();
  void mOnWin();
  // A left press on the bar that no button took (the point on the Win button or not): the hint
  // that explains why nothing is possible.
  void mExplainClick(bool onWinButton);

  // The menus' bytes: the user may act now; the menus need a refresh.
  uint8_t fMenusActive = 0;
  uint8_t fMenusDirty = 0;
  uint8_t fKongPossible = 0;

 private:
  tButton& mSet(int32_t button) { return fButtons[static_cast<size_t>(button)]; }
  void mEnable(int32_t button, bool on) { mSet(button).fEnabled = on; }
  tGame& mGame() const;
  tPlayer* mUser() const;
  bool mIsNetworkGame() const;
  bool mInRiichi() const;
  bool mUserIsCurrent() const;
  bool mUserCanWin() const;
  bool mUserSitsAfterDiscarder() const;
  bool mWallExhausted() const;
  bool mDiscardIsJoker() const;
  int32_t mPref(const char* key, int32_t fallback) const;
  int32_t mUserNumber() const;
  bool mClaimConditions() const;
  bool mNotAnswered() const;
  bool mCandidateOfKind(int32_t kind) const;
  void mSetMenusActive(bool active);
  void mSend(tPairlockNetPacket& packet, bool awaiting);
  void mAutoPass();
  void mAutoRiichiDiscard();
  void mSendDiscard(tMJLogicTile* tile, uint8_t riichi);
  void mSetDecision();
  void mMajInError(bool noticeFirst);
  void mInvalidClaim(const char* tag, const char* suffixTag = nullptr);
  void mDeadHandNotice(const char* tag, const char* suffixTag);
  const char* mPassLabel() const;

  bool mCanPung();
  bool mCanKong();
  bool mCanChow();
  void mUpdateClaimButtons();
  void mUpdateDiscardButton();
  void mUpdateUrgeButton();
  void mUpdateArrow(int32_t button);
  void mUpdateXRayButton();

  tMJManager& fTable;
  std::array<tButton, kButtonCount> fButtons{};
};
