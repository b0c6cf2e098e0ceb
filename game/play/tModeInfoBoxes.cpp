/*
 * Fills the mode boxes with text and keeps it in step with the board or the stage. In each box
 * mPlace makes the texts and mLayout sets them in the frame, while mUpdate compares the present
 * values with those on show and refits only what changed. The boxes need a manager before they can
 * lay out their texts, so mLayout stops after the base's part when there is none.
 */
#include "game/play/tModeInfoBoxes.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "game/common/tSoundIds.h"
#include "game/board/tTileGameManager.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"

// The type is tested first, so the event is read as a mouse event only when it is a left press.
// Everything else returns false and stays open to other handlers.
bool gInfoBoxSwallowsPress(tInfoBox& box, const tEvtRecord& event) {
  if (event.fType != kEvtLeftDown || !box.mHitTest(tMouseEvent::mFrom(event).fX, tMouseEvent::mFrom(event).fY))
    return false;
  gPlayStage().mPlaySound(kSoundRefused);
  return true;
}

// --- The tile count

void tTileBox::mNameTags(int32_t gameType, bool windstorm, const char*& line1, const char*& line2) {
  struct tNames {
    const char* fLine1;
    const char* fLine2;
  };
  // Indexed by the game type, so the rows must keep the order of the type numbers. Type 2 has a
  // row without tags, which keeps the later rows in their places.
  static constexpr tNames kByType[] = {
      {"tClassicPairlock", "tClassicPairlockPt2"},
      {"tClassicTimer", "tClassicTimerPt2"},
      {nullptr, nullptr},
      {"tKidsMode", "tKidsModePt2"},
      {"tTournamentWall", "tTournamentWallPt2"},
      {"tArcadeWall", "tArcadeWallPt2"},
      {"t2PlayerBestTime", "t2PlayerBestTimePt2"},
      {"t2PlayerMostTiles", "t2PlayerMostTilesPt2"},
      {"t2PlayerCompetition", "t2PlayerCompetitionPt2"},
      {"tCorvane", "tCorvanePt2"},
      {"tDuvizevozir", "tDuvizevozirPt2"},
  };
  line1 = line2 = nullptr;
  // The windstorm flag changes the name of the classic game only; with any other type it is
  // ignored.
  if (gameType == kGameClassic && windstorm) {
    line1 = "tWindstorm", line2 = "tWindstormPt2";
  } else if (gameType >= 0 && gameType < int32_t(std::size(kByType))) {
    line1 = kByType[gameType].fLine1, line2 = kByType[gameType].fLine2;
  }
}

void tTileBox::mPlace(tPlayManager& manager, int32_t area, uint8_t modeFlag) {
  tInfoBox::mPlace(manager, area, modeFlag);
  // Called by its qualified name so that the override does not run yet: it measures texts that are
  // only added below. The full mLayout follows once they exist.
  tInfoBox::mLayout();
  fLabel = mText("tTiles");
  // Stands until an update finds a board and puts its own number here.
  fCount = "144";
  const int32_t type = manager.mGetTileBoxGameType();
  const char *tag1 = nullptr, *tag2 = nullptr;
  mNameTags(type, modeFlag != 0, tag1, tag2);
  fName1 = tag1 != nullptr ? mText(tag1) : tString();
  fName2 = tag2 != nullptr ? mText(tag2) : tString();
  const bool large = mIsLarge();
  if (mIsNotJapanese()) {
    const int32_t name = large ? 12 : 10, big = large ? 14 : 12;
    mAddText(fName1Text, fName1, mFontWord(name, kPlain));
    mAddText(fName2Text, fName2, mFontWord(name, kPlain));
    mAddText(fLabelText, fLabel, mFontWord(big, kPlain));
    mAddText(fCountText, fCount, mFontWord(big, kPlain));
  } else {
    // On this branch the name lines are not added, and the label gets a much larger font than the
    // count.
    mAddText(fLabelText, fLabel, mFontWord(large ? 24 : 22, kPlain));
    mAddText(fCountText, fCount, mFontWord(large ? 16 : 14, kPlain));
  }
  mLayout();
}

void tTileBox::mUpdate() {
  if (fManager != nullptr && fManager->mGetBoard() != nullptr) {
    fCount = tString();
    fCount.mAppendNumber(fManager->mGetBoard()->mNumTiles(), 1);
    // Compared with the text on show, so an unchanged count costs no new fitting.
    if (!(fCount == fCountText.mGetShownText())) mSetFitted(fCountText, fCount);
    if (!(fName1 == fName1Text.mGetShownText())) mSetFitted(fName1Text, fName1);
  }
  tInfoBox::mUpdate();
}

void tTileBox::mLayout() {
  tInfoBox::mLayout();
  if (fManager == nullptr) return;
  const int32_t y = mGetY(), h = mGetBounds().mHeight();
  const int32_t hl = fLabelText.mGetBounds().mHeight(), hc = fCountText.mGetBounds().mHeight();
  // Centres label and count as one block, 20 lower where name lines stand above. With y = 100, h =
  // 160, hl = 20 and hc = 25 the label goes to 120 + 110 / 2 = 175, the count to 195 and the first
  // name line to 135, if the frame's top allows it.
  const int32_t labelY = (mIsNotJapanese() ? y + 20 : y) + (h - hl - hc - 5) / 2;
  fLabelText.mMoveTo(mCentredX(fLabelText), labelY);
  const int32_t bottom = fLabelText.mGetBounds().fBottom;
  fCountText.mMoveTo(mCentredX(fCountText), bottom);
  if (!mIsNotJapanese()) return;
  // Above the label, but never over the frame (the boxes of small tiles are low).
  fName1Text.mMoveTo(mCentredX(fName1Text), std::max(bottom - 60, int32_t(mInnerRect().fTop)));
  // Normally 15 below the first name line; when the frame has pushed that line down, this one
  // follows its bottom edge instead.
  fName2Text.mMoveTo(mCentredX(fName2Text), std::max(bottom - 45, fName1Text.mGetBounds().fBottom - 1));
}

// --- The windstorm's wind

bool tWindBox::mLoadTexts(int32_t wind) {
  static constexpr const char* kPrefix[] = {"tEastWestWind", "tNorthSouthWind", "tWhirlWind"};
  // Any other wind leaves fTexts as they are, so mUpdate keeps the previous words on show.
  if (wind < 0 || wind > 2) return false;
  static constexpr const char* kSuffix[kTexts] = {"Caption1", "Caption2", "Message1",
                                                  "Message2", "Message3", "Message4"};
  for (int32_t i = 0; i < kTexts; ++i) {
    // Prefix and suffix make the tag: wind 2 and text 4 give "tWhirlWindMessage3".
    const std::string tag = std::string(kPrefix[wind]) + kSuffix[i];
    fTexts[size_t(i)] = mText(tag.c_str());
  }
  return true;
}

void tWindBox::mPlace(tPlayManager& manager, int32_t area, uint8_t modeFlag) {
  tInfoBox::mPlace(manager, area, modeFlag);
  tInfoBox::mLayout();
  // Loads the wind last recorded, 0 in a new box; the next update changes the texts if the board
  // has another.
  mLoadTexts(fWindShown);
  const int32_t size = mIsLarge() ? 12 : 10;
  for (int32_t i = 0; i < kTexts; ++i)
    mAddText(fShown[size_t(i)], fTexts[size_t(i)], mFontWord(size, i < 2 ? kBold : kPlain));
  mLayout();
}

void tWindBox::mUpdate() {
  tTileGameManager* board = fManager != nullptr ? fManager->mGetBoard() : nullptr;
  if (board != nullptr && board->mGetWind() != fWindShown) {
    // Recorded before the texts load, so a wind without texts is not tried again on every update.
    fWindShown = board->mGetWind();
    if (mLoadTexts(fWindShown))
      for (int32_t i = 0; i < kTexts; ++i) mSetFitted(fShown[size_t(i)], fTexts[size_t(i)]);
  }
  tInfoBox::mUpdate();
}

void tWindBox::mLayout() {
  tInfoBox::mLayout();
  if (fManager == nullptr) return;
  // The captions at the top and the messages stacked up from the bottom, inside the frame; the
  // game's fonts carry their own leading, so the lines overlap by a pixel or two only.
  const tRect inner = mInnerRect();
  const auto height = [this](int32_t i) { return fShown[size_t(i)].mGetBounds().mHeight(); };
  const auto put = [this](int32_t i, int32_t top) { fShown[size_t(i)].mMoveTo(mCentredX(fShown[size_t(i)]), top); };
  put(0, inner.fTop);
  put(1, inner.fTop + height(0) - 2);
  int32_t top = inner.fBottom - height(5);
  put(5, top);
  for (int32_t i = 4; i >= 2; --i) {
    top -= height(i) - 1;
    put(i, top);
  }
}

// --- The arcade

tString tArcadeBox::mLineText(int32_t line, int64_t value) {
  switch (line) {
    case kScore: return tString::mFormatNumber(value, 9);
    case kStage: return mText("tArcadeStagePrefix") + " " + tString::mFormatNumber(value, 2);
    case kHelps: return mText("tArcadeHelpPrefix") + tString::mFormatNumber(value, 1);
    // Serves kBacks, and any line number not named above.
    default: return mText("tArcadeBackPrefix") + tString::mFormatNumber(value, 1);
  }
}

void tArcadeBox::mPlace(tPlayManager& manager, int32_t area, uint8_t modeFlag) {
  tInfoBox::mPlace(manager, area, modeFlag);
  tInfoBox::mLayout();
  const bool large = mIsLarge();
  for (int32_t i = 0; i < kLines; ++i) {
    // The texts are made from fValues because mUpdate takes those as the values on show and skips
    // a line whose value is the same.
    fTexts[size_t(i)] = mLineText(i, fValues[size_t(i)]);
    const uint32_t font = i == kScore ? mFontWord(large ? 14 : 12, kBold) : mFontWord(large ? 12 : 10, kPlain);
    mAddText(fShown[size_t(i)], fTexts[size_t(i)], font);
  }
  mLayout();
}

void tArcadeBox::mUpdate() {
  tPlayStage& stage = gPlayStage();
  const std::array<int64_t, kLines> now = {int64_t(stage.mArcadeScore()), stage.mArcadeStageNumber(),
                                           stage.mArcadeMovesLeft(), stage.mArcadeBacksLeft()};
  for (int32_t i = 0; i < kLines; ++i) {
    if (now[size_t(i)] == fValues[size_t(i)]) continue;
    fValues[size_t(i)] = now[size_t(i)];
    fTexts[size_t(i)] = mLineText(i, now[size_t(i)]);
    mSetFitted(fShown[size_t(i)], fTexts[size_t(i)]);
  }
  tInfoBox::mUpdate();
}

void tArcadeBox::mLayout() {
  tInfoBox::mLayout();
  if (fManager == nullptr) return;
  // Stacked up from the bottom: backs, helps, the stage and, above a wider gap, the score.
  static constexpr int32_t kGap[kLines] = {13, 10, 3, 5};
  int32_t y = mGetY() + mGetBounds().mHeight();
  for (int32_t i = kBacks; i >= kScore; --i) {
    tStaticText& text = fShown[size_t(i)];
    y -= text.mGetBounds().mHeight();
    text.mMoveTo(mCentredX(text), y - kGap[i]);
  }
}
