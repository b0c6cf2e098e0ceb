// The new-game set-up of the play manager: a catalogue layout chosen from the menu or the guide,
// the Corvane race's start on a layout with its start-up record from the preferences, the pause
// brought to a wanted state, and the game options as the kids' game keeps them.
#include <array>

#include "engine/foundation/tString.h"
#include "game/board/tLayoutCatalogue.h"
#include "game/board/tTileGameTypes.h"
#include "game/net/tGameEvents.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/net/tPairlockStartupInfo.h"
#include "game/play/tMenuTagTable.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"
#include "engine/text/tStringTags.h"

namespace {

// Starts games from a chosen layout, replays the finished kind of game and keeps the kids'
// options. A catalogue choice opens its file directly, or in a Corvane game goes through
// mStartCorvaneGame, which also resets the network object and starts it with a record built from
// the preferences. mPlayAgain queues an event, opens a dialog or restarts in place, depending on
// the board and game type. The option methods share one table that pairs a preference key with the
// value used when nothing is stored.
struct tKidsOption {
  const char* fKey;
  int32_t fDefault;
};
// The option number is the index, so the order must match the option constants: option 3 reads
// "KidsVoices". Inserting an entry in the middle would shift the meaning of those after it.
constexpr std::array<tKidsOption, 11> kKidsOptions{{{"KidsTimer", 0},
                                                    {"KidsMusic", 1},
                                                    {"KidsSounds", 1},
                                                    {"KidsVoices", 1},
                                                    {"KidsAnimations", 1},
                                                    {"KidsBackground", 1},
                                                    {"KidsCursor", 1},
                                                    {"KidsGuaranteedWinnable", 1},
                                                    {"KidsHiliteFreeTiles", 1},
                                                    {"KidsTileCount", 1},
                                                    {"KidsArabicNumerals", 1}}};

constexpr int32_t kCustomLayoutId = 76;

// Drops characters below 0x20 and 0x7F before a name is stored, so "a", a tab and "b" become "ab".
tString gWithoutControls(const tString& text) {
  tString out;
  for (int32_t i = 0; i < text.mGetLength(); ++i)
    if (text[i] >= 0x20 && text[i] != 0x7F) out.mAppendChar(text[i]);
  return out;
}

}  // namespace

// Seat 0 is the person at this machine and seats 1 to 4 come from numbered preferences. Seat 2
// takes its kind from "CorvaneAI2In" and its flag from "CorvaneAI2", each 1 when unset.
tPairlockStartupInfo gCorvaneStartupFromPrefs(tPlayStage& stage) {
  tPairlockStartupInfo info;
  info.mGetKind(0) = 1;
  info.mGetFlag(0) = tPairlockStartupInfo::kPersonFlag;
  info.mGetName(0) = stage.mGetPrefString("PlayerName", gTextForStringId(gGetStringId("tSoloMultiplayerDefaultName")));
  for (int32_t seat = 1; seat <= 4; ++seat) {
    const std::string n = std::to_string(seat);
    info.mGetKind(seat) = uint8_t(stage.mGetPref(("CorvaneAI" + n + "In").c_str(), 1));
    info.mGetFlag(seat) = uint32_t(stage.mGetPref(("CorvaneAI" + n).c_str(), 1));
    info.mGetName(seat) = gTextForStringId(gGetStringId(("tSoloMultiplayerAI" + n + "DefaultName").c_str()));
  }
  return info;
}

void tPlayManager::mChooseCatalogueLayout(int32_t index, int32_t command) {
  if (index < 0 || index >= kCatalogueLayouts) return;
  tPlayStage& stage = gPlayStage();
  fMenusEnabled = 0;
  if (fBoard2.mGetGameType() == kGameCorvane) {
    mStartCorvaneLayout(index);
    return;
  }
  const tString file(gMakePatternFileName(index).c_str());
  mOpenLayoutFile(file);
  const bool kids = mIsKidsSet();
  // The caller's command number is the remembered ID here, while mStartCorvaneLayout derives its
  // own from the index.
  stage.mSetPref(kids ? "CurrentKidsLayoutID" : "CurrentLayoutID", command);
  stage.mSetPrefString(kids ? "CurrentKidsLayout" : "CurrentLayout", gWithoutControls(file));
  fMenusEnabled = 1;
  mUpdateMenus(0);
}

void tPlayManager::mStartCorvaneLayout(int32_t index) {
  if (index < 0 || index >= kCatalogueLayouts) return;
  gPlayStage().mSetPref("CurrentCorvaneLayoutID", gCatalogueCommand(index));
  mStartCorvaneGame(tString(gMakePatternFileName(index).c_str()));
}

void tPlayManager::mStartCorvaneCustomLayout(const tPath& path) {
  if (!path.mIsValid()) return;
  gPlayStage().mSetPref("CurrentCorvaneLayoutID", kCustomLayoutId);
  // Only the file name is passed on, without its folder, because mOpenLayoutFile refuses anything
  // but a plain name.
  mStartCorvaneGame(path.mGetName());
}

void tPlayManager::mStartCorvaneGame(const tString& fileName) {
  tPlayStage& stage = gPlayStage();
  // Set before the layout is opened, so that mStartOnLoadedLayout skips the two-player turn set-up
  // if such a game was running.
  fBoard2.mSetGameType(kGameClassic);
  mOpenLayoutFile(fileName);
  stage.mSetPrefString("CurrentCorvaneLayout", gWithoutControls(fileName));
  tPairlockNetworkObj* net = stage.mNetwork();
  if (net != nullptr) net->mReset(true);
  const tPairlockStartupInfo info = gCorvaneStartupFromPrefs(stage);
  mUpdateMenus(0);
  // The network object is reset before this start. Without one, the board simply stays a classic
  // game on the new layout.
  if (net != nullptr) net->mStartGame(0, info);
}

void tPlayManager::mPlayAgain() {
  tPlayStage& stage = gPlayStage();
  // Queued for the next frame, so the restart does not run inside the call that asked for it.
  const auto queue = [&stage](int32_t kind, intptr_t a, intptr_t b, intptr_t c) {
    stage.mQueueNextFrameEvent(tAppEvent{kind, a, b, c, 0}.mRecord());
  };
  if (fKidsGame != 0) {
    queue(kGameEventStartRequest, 0, 1, 0);
    return;
  }
  if (fBoardKind == kLeftHalf) {
    stage.mOpenGameDialog(kCmdCorvane, *this);
    return;
  }
  // The kids' game and the left half have been dealt with above; for the remaining partial boards
  // the request does nothing.
  if (fBoardKind != kWholeBoard) return;
  const int32_t type = fBoard2.mGetGameType();
  if (type >= kGameClassic && type <= kGameTimed)
    queue(kGameEventStartRequest, 0, 0, fBoard2.mGetModeFlag());
  else if (type == kGameTournament || type == kGameArcade)
    mRestartSameGame();
  else if (gIsTwoPlayerGame(type))
    queue(kGameEventTwoPlayer, 0, 0, 0);
  else if (type == kGameDuvizevozir)
    stage.mOpenGameDialog(kCmdDuvizevozir, *this);
}

void tPlayManager::mRestartSameGame() {
  fBoard2.mRestartGame();
  mBuildPlayScreen();
  mRefreshPlayScreen();
  mUpdateMenus(0);
}

void tPlayManager::mSetPaused(bool paused) {
  // mTogglePause only flips the state, so the comparison is what keeps a second request to pause
  // from resuming the game.
  if ((fPaused != 0) != paused) mTogglePause();
}

// The kids' settings also hold in the two-player time and tiles games when fKidsTwoPlayer is set;
// other games use the base class. With the kids' settings, an option number outside the table
// reads as off.
bool tPlayManager::mGetOption(int32_t option) {
  const int32_t type = fBoard2.mGetGameType();
  const bool kids =
      fKidsGame != 0 || ((type == kGameTwoPlayerTime || type == kGameTwoPlayerTiles) && fKidsTwoPlayer != 0);
  if (!kids) return tTileGameUIManager::mGetOption(option);
  if (option < 0 || option >= int32_t(kKidsOptions.size())) return false;
  const tKidsOption& entry = kKidsOptions[size_t(option)];
  return gPlayStage().mGetPref(entry.fKey, entry.fDefault) != 0;
}

void tPlayManager::mSetOptionOn(int32_t option) {
  if (fKidsGame == 0) return tTileGameUIManager::mSetOptionOn(option);
  // The range test stands before the cast, which would turn -1 into a huge index. With 11 entries,
  // 10 is the last number stored and 11 is ignored.
  if (option >= 0 && option < int32_t(kKidsOptions.size())) gPlayStage().mSetPref(kKidsOptions[size_t(option)].fKey, 1);
}

void tPlayManager::mSetOptionOff(int32_t option) {
  if (fKidsGame == 0) return tTileGameUIManager::mSetOptionOff(option);
  // A 0 is written rather than the key removed: with nothing stored, mGetOption would go back to
  // the table's default, which is 1 for all but the timer.
  if (option >= 0 && option < int32_t(kKidsOptions.size())) gPlayStage().mSetPref(kKidsOptions[size_t(option)].fKey, 0);
}
