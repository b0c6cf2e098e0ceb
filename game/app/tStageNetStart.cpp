// The network games of the stage: the start from the net-start file at start-up, the start of the
// game once every machine has caught up, the takeover of a lost player's seat, the network's
// messages to the player, and the headless player of a network game's local seat.
#include <memory>
#include <string>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tFSHandles.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/foundation/tgPrefs.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tOkDialog.h"
#include "game/app/tCorvaneRace.h"
#include "game/app/tMahJonggStart.h"
#include "game/app/tMyStage.h"
#include "game/app/tNetStartFile.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageGameEvents.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/app/tStageRaces.h"
#include "game/app/tStageRavelstone.h"
#include "game/app/tStageTeardown.h"
#include "game/app/tTilePlayMode.h"
#include "game/modes/tRoundWinnerScore.h"
#include "game/board/tPairlockBase.h"
#include "game/board/tTileGameTypes.h"
#include "game/net/tNetService.h"
#include "game/net/tPairlockBoardLink.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tChatManager.h"
#include "game/play/tPlayManager.h"
#include "game/play/tSceneState.h"
#include "platform/tDebugDevices.h"
#include "platform/tEnvironment.h"

namespace {

constexpr double kAutoPlayStep = 400000;       // microseconds of frame time between two clicks
constexpr double kAutoPlayPatience = 3000000;  // the host's arrangement arrives meanwhile
constexpr double kAnswerPatience = 2000000;    // the longest a click waits for the host's answer
constexpr int32_t kTitleScene = 5;

void gShowNetMessage(const char* tag, const tString& detail) {
  gStageLinks().mShowArrowPointer();
  tString text = gTextForTag(tag);
  if (!detail.mIsEmpty()) text = text + "\n" + detail;
  gShowMessageBoxStrings(gTextForTag("tJ8Error_Error"), text, 0);
}

// A loss the game cannot play on from: in the window when a game's dialog layer stands (its button
// goes back to the title, or ends the program), else in the system's box and then the same road.
void gShowNetFatal(const char* tag, const tString& detail, bool backToTitle) {
  gStageLinks().mShowArrowPointer();
  tString text = gTextForTag(tag);
  if (!detail.mIsEmpty()) text = text + "\n" + detail;
  if (tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer]) {
    if (layer->mIsOpen()) {
      layer->mClose();
      layer->mRemoveHandler();
    }
    if (layer->mOpen(new tFatalOkDialog(text, true, backToTitle), false) != nullptr) return;
  }
  gShowMessageBoxStrings(gTextForTag("tJ8Error_Error"), text, 0);
  if (backToTitle)
    gQueueGameEvent(kGameEventTitle);
  else
    gGetEvtMgr().mRequestQuit(1, false);
}

class tNetAutoPlayer;
// The one of the run, while it lives.
tNetAutoPlayer* gAutoPlayer = nullptr;

// The local seat of a network tile game, played by itself: one click of a free pair each step,
// and the game's outcome on standard output when it ends with the program. On its own board in a
// race of one board per seat; there it stops at the first round's end, with a line that names the
// round's winner as the scores reached this machine.
class tNetAutoPlayer : public tObjBase {
 public:
  explicit tNetAutoPlayer(int32_t seconds) : fSeconds(seconds) {
    mSetWantsIdle(true);
    gAutoPlayer = this;
    if (const int32_t step = gAutoPlayStepFromEnvironment()) fStep = step * 1000.0;
  }
  ~tNetAutoPlayer() override;

  void mIdle() override;

 private:
  void mReport();
  // A line "pairlock net <kind>: seat .. host .. pairs .. tiles left .. clicks .. migrated .. pairs
  // since .." on standard output.
  void mWriteLine(const char* kind);
  // A line "pairlock net round: round .. winner .. score .. series over .." once the round's
  // scores have come; true from then on.
  bool mRoundEnded();

  int32_t fSeconds;
  double fStep = kAutoPlayStep;
  bool fRoundEnded = false;
  bool fReported = false;
  double fStarted = -1;
  double fLastClick = 0;
  int32_t fPending = -1;
  int32_t fSeat = 0;
  int32_t fHostSeat = -1;
  int32_t fOriginalHost = -1;
  bool fMigrated = false;
  int32_t fFirstTiles = 0;
  int32_t fTilesLeft = 0;
  int32_t fTilesAtMigration = 0;
  int32_t fClicks = 0;
};

tNetAutoPlayer::~tNetAutoPlayer() {
  gAutoPlayer = nullptr;
  mReport();
}

void tNetAutoPlayer::mReport() {
  if (fStarted < 0 || fReported) return;
  fReported = true;
  mWriteLine("result");
}

void tNetAutoPlayer::mWriteLine(const char* kind) {
  const std::string line = std::string("pairlock net ") + kind + ": seat " + std::to_string(fSeat) + " host " +
                           std::to_string(fHostSeat) + " pairs " + std::to_string((fFirstTiles - fTilesLeft) / 2) +
                           " tiles left " + std::to_string(fTilesLeft) + " clicks " + std::to_string(fClicks) +
                           " migrated " + std::to_string(fMigrated ? 1 : 0) + " pairs since " +
                           std::to_string(fMigrated ? (fTilesAtMigration - fTilesLeft) / 2 : 0) + "\n";
  gDebugDevices().mWriteStandardOutput(line.c_str());
}

bool tNetAutoPlayer::mRoundEnded() {
  const tRoundWinnerScore* record = gRoundWinnerScore;
  if (fRoundEnded || record == nullptr || record->mRounds() == 0) return fRoundEnded;
  fRoundEnded = true;
  const tRoundWinnerScore::tRound& round = record->mRound(record->mRounds() - 1);
  const std::string line = "pairlock net round: round " + std::to_string(record->mRounds()) + " winner " +
                           std::to_string(round.fSeat) + " score " + std::to_string(round.fScore) + " series over " +
                           std::to_string(record->mIsGameOver() ? 1 : 0) + "\n";
  gDebugDevices().mWriteStandardOutput(line.c_str());
  return true;
}

void tNetAutoPlayer::mIdle() {
  tObjBase::mIdle();
  tPairlockNetworkObj* net = gPairlockNet;
  if (gPlayManager == nullptr || net == nullptr || !net->mHasPlayerNames()) return;
  tPairlockBase& board = gPlayManager->mGetBoard2();
  const double now = gFrameTime;
  if (fStarted < 0) {
    fStarted = now;
    fFirstTiles = board.mNumTiles();
    fOriginalHost = net->mGetHostSeat();
  }
  fSeat = int32_t(net->mGetLocalPlayer());
  fHostSeat = net->mGetHostSeat();
  const int32_t before = fTilesLeft;
  const bool migratedNow = !fMigrated && fHostSeat != fOriginalHost;
  if (migratedNow) {
    fMigrated = true;
    fTilesAtMigration = board.mNumTiles();
  }
  fTilesLeft = board.mNumTiles();
  // Each pair and the host's change as they happen: what a script waits on, in place of time.
  if (migratedNow || (before != 0 && fTilesLeft < before)) mWriteLine("progress");
  if (now - fStarted > fSeconds * 1000000.0 && !fReported) {
    mReport();
    gGetEvtMgr().mRequestQuit(0, false);
    return;
  }
  if (mRoundEnded()) return;
  if (now - fStarted < kAutoPlayPatience || now - fLastClick < fStep || !net->mAllCaughtUp()) return;
  if (board.mAnyTileBeingRemoved() || gPlayManager->fPaused != 0) return;
  // A click the host has not answered yet: the next one would replace it, whatever the pace.
  if (board.mGetPendingClick(fSeat) != nullptr && now - fLastClick < kAnswerPatience) return;
  fLastClick = now;
  if (fPending >= 0) {
    gSendCommand(*net, tClickCommand{fSeat, fPending, 0});
    fPending = -1;
    ++fClicks;
    return;
  }
  board.mUpdateMoveList();
  // Each seat starts looking elsewhere in the list, so two players seldom want the same pair, and
  // each try a step further on, so a pair the host refuses is not tried for ever.
  const std::vector<tPositionPair>& moves = board.mMoveList();
  for (size_t i = 0; i < moves.size(); ++i) {
    const tPositionPair& pair = moves[(i + size_t(fSeat) * 5 + size_t(fClicks / 2)) % moves.size()];
    if (pair.fFirst == nullptr || pair.fSecond == nullptr || !pair.fFirst->mHoldsLiveTile() ||
        !pair.fSecond->mHoldsLiveTile())
      continue;
    const tTileObj* first = pair.fFirst->mGetTileObj();
    const tTileObj* second = pair.fSecond->mGetTileObj();
    if (first->fState != tTileObj::kStateIdle || second->fState != tTileObj::kStateIdle) continue;
    gSendCommand(*net, tClickCommand{fSeat, first->fTileIndex, 0});
    fPending = second->fTileIndex;
    ++fClicks;
    return;
  }
}

// The self-play of the started game's local seat, when J8_AUTOPLAY asks for it.
void gAddNetAutoPlayer(tMyStage& stage) {
  const int32_t seconds = gAutoPlaySecondsFromEnvironment();
  if (seconds > 0 && gAutoPlayer == nullptr && gPlayManager != nullptr) stage.mAddChild(new tNetAutoPlayer(seconds));
}

}  // namespace

// --- The start from the net-start file ---------------------------------------------------------

bool tStageLinks::mStartFromNetFile() {
  tMyStage* stage = gGetMyStage();
  tFileSession* session = gGetDefaultFileSession();
  if (stage == nullptr || session == nullptr) return false;
  const tDir folder = session->mGetOSDirectory(6);
  tPath netStart = folder.mGetChildPath(kNetStartFile);
  if (!netStart.mExists()) return false;
  if (!folder.mGetChildPath(kKeepNetStartFile).mExists()) {
    netStart.mDelete();
    return false;
  }
  if (stage->mStartNetGameFromFile(netStart)) return true;
  netStart.mDelete();
  return false;
}

bool tMyStage::mStartNetGameFromFile(const tPath& path) {
  mOpenOverridePrefs(path);
  tPrefsClass* bag = fOverridePrefs.mGetObject();
  tNetStartGame game;
  tString error;
  bool read = false;
  if (bag != nullptr) {
    tNetStartKeys keys = gNetStartKeysOf(*bag);
    keys.fTag = [](const char* tag) { return gTextForTag(tag); };
    read = gReadNetStart(keys, game, error);
  } else {
    error = "the file could not be opened";
  }
  if (!read) {
    gDebugReport("Error starting up from net file: %s\n", error.mToUTF8().c_str());
    gShowNetMessage("tNetStartFailed", error);
    return false;
  }
  if (game.fGameKind == kNetRavelstone) {
    fOverridePrefs.mSetInt(tString(kPrefRVMultiSlayerPlayer.fName), game.fSlayerSeat);
    // Two people play a network Ravelstone game: forced for this session only, so the player's own
    // opponent setting stays as it was.
    fOverridePrefs.mSetInt(tString(kPrefRVAI.fName), 1);
  }
  if (game.fGameKind == kNetMahJongg)
    fOverridePrefs.mSetInt(tString(kPrefMahJonggVersion.fName), game.fMahJonggVersion);
  if (gPairlockNet == nullptr) return false;
  if (game.fPeople == 1) {
    gPairlockNet->mStartGame(game.fGameKind, game.fSeats);
  } else {
    fLocalFirstSeat = game.fLocalSeat == 0 ? 1 : 0;
    try {
      gPairlockNet->mGetInternalNetwork().mSetNetLayer(&gGetNetPart());
    } catch (const tPart::tPartBindingException&) {
      gShowNetMessage("tNetStartFailed", tString("no network part"));
      return false;
    }
    gPairlockNet->mStartFromLobby(game.fGameKind, game.fSeats, uint32_t(game.fLocalSeat));
  }
  gStageLinks().mSetScene(kTitleScene);
  gStageLinks().mPlayMusic(2);
  return true;
}

// --- The start once every machine has caught up -------------------------------------------------

int32_t tMyStage::mStartNetGame(const tEvtRecord& event) {
  tPairlockNetworkObj* net = gPairlockNet;
  if (net == nullptr) return -1;
  const uint32_t kind = uint32_t(tNetStartEvent::mFrom(event).fGameKind);
  if (kind == kNetMahJongg) return gStartMahJonggTable(*this);
  const tString gameType = gGetPrefString(kPrefNetGameType);
  const bool sharedTiles = kind == kNetDuvizevozir && gameType.mCompareNoCase(tString("Shared Tiles")) == 0;
  if (kind == kNetRavelstone) return gStartRavelstoneNetGame(*this) ? 1 : -1;
  if (kind == kNetCorvane) {
    const int32_t started = gStartCorvaneNetGame(*this);
    gAddNetAutoPlayer(*this);
    return started;
  }
  // The Duvizevozir race: every seat on one board, the computer seats played by their opponents.
  const bool race = kind == kNetDuvizevozir && !sharedTiles;
  if (!sharedTiles && !race) {
    // The races against the computer and the network Ravelstone and mah-jongg tables come with
    // their modes.
    gDebugReport("The network game %s is not built yet\n", gameType.mToUTF8().c_str());
    gShowNetMessage("tNetGameNotBuilt", gameType);
    gQueueGameEvent(kGameEventLeaveGame);
    return 1;
  }
  tStageLinks& links = gStageLinks();
  gTournamentRunning = 0;
  links.mShowBusyCursor();
  gTearDownGame(*this);
  const int32_t tileSet = gValidSceneId(gGetPref(kPrefLastTileset));
  if (links.mSceneId() != tileSet) links.mSetScene(tileSet < 8 ? 9 : tileSet);

  tPlayManager& manager = *links.mMakePlayManager();
  mEnterMode(std::make_unique<tTilePlayMode>(manager));
  mAddChild(&manager);
  manager.mAttachScreenToBoard();
  gLoadTileBackground(manager, 0, 0);
  links.mRestorePalette();
  links.mNextBackgroundVariant();
  links.mPlayMusic(-1);
  manager.mInitFromPattern();
  tPairlockBase& board = manager.mGetBoard2();
  board.mSetGameType(race ? kGameDuvizevozir : kGameClassic);
  // Every machine deals to have a board to show; the host's arrangement replaces the others'.
  board.mNewGame();
  gSetTilePaused(manager, false);
  board.mSetFlag(1);
  board.mClearPlayerValues();
  gBuildTilePlayScreen(manager);
  manager.mRefreshPlayScreen();
  mAddPlayFurniture();
  board.mSetFlag(0);
  gSendFirstDeal(manager);
  net->mNextFrame();
  links.mSetStateBytes(manager, 0, 1);
  manager.mBuildMenuBar();
  manager.mUpdateMenus(9);
  gAddNetAutoPlayer(*this);
  return 1;
}

// --- Player loss --------------------------------------------------------------------------------

int32_t tMyStage::mNetSeatTakenOver(const tEvtRecord& event) {
  const int32_t seat = tSeatLostEvent::mFrom(event).fSeat;
  tPairlockNetworkObj* net = gPairlockNet;
  const tString name = net != nullptr ? net->mGetStartupInfo().mSeat(seat < 0 || seat > 4 ? 0 : seat).fName : tString();
  gDebugReport("%s: %s\n", name.mToUTF8().c_str(), gTextForTag("tPlayerDropped").mToUTF8().c_str());
  if (gRVManager != nullptr) {
    if (gChatManager != nullptr)
      gChatManager->mAddLine(uint32_t(seat), name + ": " + gTextForTag("tPlayerDroppedEndingGame"));
    gShowNetFatal("tConnectionLost", name + ": " + gTextForTag("tPlayerDroppedEndingGame"), true);
    return 1;
  }
  if (gPlayManager != nullptr) {
    if (gChatManager != nullptr) gChatManager->mAddLine(uint32_t(seat), name + ": " + gTextForTag("tPlayerDropped"));
    // The race goes on: what the lost player had begun to remove is finished, and the machine
    // that now plays the seat lets a computer opponent take it over.
    gTakeOverLostSeats();
  }
  return 1;
}

void tMyStage::mHostSilence(int32_t hostSeat, bool lost) {
  if (gPairlockNet == nullptr) return;
  const tString name = gPairlockNet->mGetPlayerName(hostSeat);
  gDebugReport("%s: %s\n", name.mToUTF8().c_str(), gTextForTag(lost ? "tLostHost" : "tFoundHost").mToUTF8().c_str());
}

// --- The network's messages ----------------------------------------------------------------------

void tStageLinks::mConnectionLost() { gShowNetFatal("tConnectionLost", tString(), true); }

void tStageLinks::mHostMigrationFailed() {
  gStageLinks().mShowArrowPointer();
  gShowMessageBoxStrings(gTextForTag("tHostMigrationError1"), gTextForTag("tHostMigrationError2"), 0);
  gGetEvtMgr().mRequestQuit(1, false);
}
