// The hint box: the framed text panel near the bottom of the table that says what is happening and
// what to do next. Every text is one of 102 hints chosen by index, the text of a string tag with a
// player's name, a tile's name or a number of seconds filled in. The box composes two notices of
// its own (who claimed the last discard; who declined a further Charleston or wants a redeal),
// follows some hints with another after a few seconds, and steps a few hint sequences on a click.
// The table display makes it at the start of a game, draws it and gives it its frame step and its
// presses. tMJInfoBox is the framed panel alone. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/foundation/tString.h"
#include "engine/ui/tStaticText.h"
#include "game/play/tPlayObj.h"

class tMJTableDisplay;
class tMJTile;
class tPlayer;

inline constexpr int32_t kMJHintCount = 102;
// The tag of hint i (0 to 101); null outside.
const char* gMJHintTag(int32_t index);
// The index of a hint's tag; -1 for a tag that is no hint.
int32_t gMJHintIndex(const char* tag);

// Which placeholder a claim notice fills: none, the first or second ranked seat's player, the
// discarder.
enum class eMJNoticePlayer : int32_t { kKeep, kFirst, kSecond, kDiscarder };
// The hint box's part of a claim round (not the notice dialog of tMJClaimNotices.h).
struct tMJClaimHint {
  int32_t fHint = -1;  // -1: no notice
  int32_t fFirstSeat = -1, fSecondSeat = -1;
  eMJNoticePlayer fPlayer1 = eMJNoticePlayer::kKeep, fPlayer2 = eMJNoticePlayer::kKeep;
  bool operator==(const tMJClaimHint&) const = default;
};
// The notice of the four claim codes by seat index (0 no answer, 1 pass, 2 chow, 3 pung, 4 kong,
// 5 quint, 6 win), `userSeat` the user's seat index.
tMJClaimHint gMJPickClaimNotice(const int32_t codes[4], int32_t userSeat, int32_t ruleSet);
// The countdown of hint 44: whole seconds left of 30 after `elapsed` microseconds, never below 0.
int32_t gMJHintSecondsLeft(double elapsed);

class tMJInfoBox : public tPlayObj {
 public:
  static constexpr int32_t kWidth = 485;
  explicit tMJInfoBox(tMJTableDisplay* table) : fTable(table) {}
  virtual void mInit(int32_t x, int32_t y);
  virtual void mPlace();
  void mDraw(const tRect* clip) override;
  int32_t mGetDrawOrder() override;

 protected:
  tMJTableDisplay* fTable;
  int32_t fOriginX = 0, fOriginY = 0;
};

class tMJHelpfulBox : public tMJInfoBox {
 public:
  explicit tMJHelpfulBox(tMJTableDisplay* table);
  ~tMJHelpfulBox() override;

  void mInit(int32_t x, int32_t y) override;
  void mPlace() override;
  virtual void mShowHint(int32_t index);
  void mShowClaimNotice(const int32_t codes[4]);
  void mShowCharlestonNotice(int32_t code);
  void mIdle() override { mThink(); }
  void mThink();
  bool mHandleEvent(tEvtRecord& event) override;

  int32_t mHintIndex() const { return fHintIndex; }
  const tString& mShownText() const { return fShownText; }

  double fShownAt = 0;
  tPlayer* fPlayer1 = nullptr;
  tPlayer* fPlayer2 = nullptr;
  tMJTile* fTile = nullptr;

 private:
  tString mText(const char* tag);
  tString mNameOf(const tPlayer* player);
  tString mCompose(int32_t index);
  void mPutUp(const tString& text, int32_t index);
  void mSetShown(const tString& text);

  int32_t fHintIndex = -1;
  tString fShownText;
  tStaticText fText;
};
