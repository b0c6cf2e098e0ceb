#include "game/app/tTestSceneIntro.h"

#include "game/app/tLobbyDialogs.h"

#include "game/play/tGuideToLayoutsDialog.h"
#include "game/play/tGuideToTilesDialog.h"

#include <string>

#include "engine/cast/tCastMgr.h"
#include "engine/gfx/tEngineImage.h"
#include "engine/shell/tMainStage.h"
#include "engine/ui/tCursorPart.h"
#include "engine/ui/tDialogObj.h"
#include "game/app/tMyStage.h"
#include "game/app/tPairlockMusic.h"
#include "game/app/tRVReward.h"
#include "game/ravelstone/tRVTypes.h"
#include "game/app/tControlsTestDialog.h"
#include "game/app/tStageObjects.h"
#include "engine/ui/tBrowserDialog.h"
#include "engine/ui/tOkDialog.h"
#include "engine/ui/tFileChooser.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayShowcase.h"
#include "game/play/tSceneState.h"
#include "platform/tEnvironment.h"
#include "platform/tUserFolders.h"

tTestSceneIntro::tTestSceneIntro() { mSetWantsIdle(true); }

tTestSceneIntro::~tTestSceneIntro() {
  // The play screen owns its tiles and gives their sprites back to the cast itself.
  if (fBoard) mRemoveChild(fBoard.get(), false);
  fBoard.reset();
  while (tObjBase* picture = mGetFirstChild()) {
    mRemoveChild(picture, false);
    delete picture;
  }
  for (uint32_t asset : fTaken) gGetCastMgr().mReleaseSprite(asset);
}

void tTestSceneIntro::mAddPicture(const char* name, int32_t x, int32_t y, int32_t id, int32_t zKey) {
  const uint32_t asset = gFindAssetIdByName(name);
  if (asset == 0) throw tJ8EngineErr(tString((std::string("The cast has no sprite ") + name + ".").c_str()), 1);
  const uint8_t* data = gGetCastMgr().mGetSprite(asset);
  if (data == nullptr)
    throw tJ8EngineErr(tString((std::string("The cast's sprite could not be read: ") + name + ".").c_str()), 1);
  fTaken.push_back(asset);
  auto* picture = new tObjBase();
  picture->mSetObjectId(id);
  picture->mSetZKey(zKey);
  picture->mSetSprite(reinterpret_cast<const tImageHeader*>(data), false);
  picture->mMoveTo(x, y);
  mAddChild(picture);
}

void tTestSceneIntro::mStartScene() {
  tMainStage* stage = gGetMainStage();
  // The stage draws a child only where its bounds meet the dirty area: the scene covers it all.
  const tRect screen = stage->mGetDirtyList().mGetClip();
  mSetBounds(screen.fLeft, screen.fTop, screen.fRight, screen.fBottom);
  const eTestScene scene = gTestSceneFromEnvironment();
  if (scene == kTestSceneRVReward) {
    // The show stands on the stage by itself, as after a game: no backdrop of the other scenes,
    // whose colours the reward's palette would not show, and no welcome over it.
    fOwnScene = fWelcomed = true;
    if (tMyStage* owner = gGetMyStage()) {
      gRVRewardObj = new tRVRewardObj(kRVSlayerBigWin, 0);
      owner->mAddChild(gRVRewardObj);
      gRVRewardObj->mStart();
    }
    return;
  }
  if (scene == kTestSceneBoard || scene == kTestSceneOpen || scene == kTestSceneLayoutGuide ||
      scene == kTestSceneTileGuide || scene == kTestSceneEditor) {
    fBoard = std::make_unique<tPlayManager>();
    gBuildShowcase(*this, *fBoard, 0);
    if (scene == kTestSceneEditor) {
      // Select mode: the frame does not follow where the pointer happens to be.
      fBoard->mSwitchBoardKind(tTileGameUIManager::kEditorBoard, false);
      fBoard->mSetEditorMode(tPlayManager::kEditorSelect);
      fBoard->mRefreshPlayScreen();
    }
    tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer];
    if (layer != nullptr && scene == kTestSceneLayoutGuide)
      layer->mOpen(new tGuideToLayoutsDialog(3, gScene.mGetSceneId(), 1), false);
    if (layer != nullptr && scene == kTestSceneTileGuide) layer->mOpen(new tGuideToTilesDialog(), false);
    return;
  }
  // The backdrops keep to the colours every scene palette shares, so the welcome's fixed game
  // colours look the same over them.
  tPaletteEntry entries[kPaletteSize];
  if (!gGetCastMgr().mReadPalette(gFindAssetIdByName("CUSTOMPAL"), entries))
    throw tJ8EngineErr("The cast's palette could not be read.", 1);
  stage->mSetPalette(entries);
  mAddPicture("sceneBackA", 0, 0, kBackA, 11);
  if (scene == kTestSceneControls) {
    fControls = true;
    if (tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer]) layer->mOpen(new tControlsTestDialog, false);
  } else if (scene == kTestSceneHelp) {
    // The help scene: the manual in the help dialog over the backdrop, in place of the dissolve.
    fOwnScene = fWelcomed = true;
    if (tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer])
      layer->mOpen(new tBrowserDialog(tString("manual.htm")), false);
  } else if (scene == kTestSceneLobby) {
    // The lobby scene: the player information that the title's Play with Others opens, fresh.
    fOwnScene = fWelcomed = true;
    gOpenLobbyDialog(new tNetEditPlayerInfoDialog(-1, nullptr), kLobbyDialogLayer);
    // The pointer in a corner: the picture shows no field under it.
    if (tgCursorPart* cursor = tPart::mFindPart<tgCursorPart>()) cursor->mSetPositionA(4, 4);
  } else if (scene >= kTestSceneLobbyServers && scene <= kTestSceneLobbyOptions) {
    fOwnScene = fWelcomed = true;
    tLobbyDialog* dialog = scene == kTestSceneLobbyServers ? static_cast<tLobbyDialog*>(new tServerListDialog())
                           : scene == kTestSceneLobbyMatch ? static_cast<tLobbyDialog*>(new tNetMatchDialog())
                           : scene == kTestSceneLobbyCreate
                               ? static_cast<tLobbyDialog*>(new tCreateNetGameDialog(nullptr))
                               : new tMainNetDialog(kLobbyChinese);
    if (scene == kTestSceneLobbyCreate) gOpenLobbyDialog(new tNetMatchDialog(), kLobbyDialogLayer);
    gOpenLobbyDialog(dialog, scene == kTestSceneLobbyCreate ? kLobbyOptionsLayer : kLobbyDialogLayer);
    // The host's view of the room's rule options.
    if (scene == kTestSceneLobbyOptions) gLobbyMahJonggOptions(kLobbyChinese, true);
    // The screens show the rows of the scene alone: no relay answers them.
    gCloseLobbyConnection();
    if (tgCursorPart* cursor = tPart::mFindPart<tgCursorPart>()) cursor->mSetPositionA(4, 4);
  }
}

void tTestSceneIntro::mFillLobbyScene() {
  const eTestScene scene = gTestSceneFromEnvironment();
  const auto game = [](uint32_t key, const char* name, uint32_t kind, uint32_t players, uint32_t maximum) {
    tGameRowInfo row;
    row.fKey = key;
    row.fName = tString(name);
    row.fKind = kind;
    row.fPlayers = players;
    row.fMaximum = maximum;
    return row;
  };
  const auto person = [](uint32_t id, const char* name, uint32_t ping) {
    tPlayerRowInfo row;
    row.fId = id;
    row.fName = tString(name);
    row.fPing = ping;
    return row;
  };
  if (scene == kTestSceneLobbyServers && gOpenServerList != nullptr && gOpenServerList->mTable() != nullptr) {
    const char* names[] = {"Pairlock relay", "Harbour Street relay"};
    const uint32_t pings[] = {12, 48}, counts[] = {3, 7};
    for (uint32_t i = 0; i < 2; ++i) {
      tServerRowInfo row;
      row.fIndex = i;
      row.fName = tString(names[i]);
      row.fPing = pings[i];
      row.fPlayers = counts[i];
      gOpenServerList->mTable()->mAddServer(row);
    }
  }
  if ((scene == kTestSceneLobbyMatch || scene == kTestSceneLobbyCreate) && gOpenMatchRoom != nullptr &&
      gOpenMatchRoom->mGames() != nullptr) {
    tGameListBox& games = *gOpenMatchRoom->mGames();
    games.mAddGame(game(3, "Slayer wanted", kLobbyRavelstone, 2, 2));
    games.mAddGame(game(2, "Chinese at nine", kLobbyChinese, 1, 4));
    games.mAddGame(game(1, "Evening race", kLobbyCorvane, 2, 5));
    gOpenMatchRoom->mPeople()->mAddPlayer(person(4, "Bo", 31));
    gOpenMatchRoom->mPeople()->mAddPlayer(person(3, "Ann", 14));
    gOpenMatchRoom->mChat().mAddChatLine(tString("Ann"), tString("Anyone for a race tonight?"));
    gOpenMatchRoom->mChat().mAddChatLine(tString("Bo"), tString("Count me in: I joined Evening race."));
  }
  if (scene == kTestSceneLobbyCreate) {
    tPairlockDialogObj* layer = gDialogLayers[kLobbyOptionsLayer];
    if (auto* create = layer != nullptr ? dynamic_cast<tCreateNetGameDialog*>(layer->mGetHandler()) : nullptr) {
      create->mName().mSet(tString("Evening race"));
      create->mSetKind(kLobbyCorvane);
    }
  }
  if ((scene == kTestSceneLobbyRoom || scene == kTestSceneLobbyOptions) && gOpenGameRoom != nullptr) {
    const std::vector<tLobbySeatRecord> seats = {{3, "Ann", 0, 0.0f}, {4, "Bo", 0, 31.0f}};
    gOpenGameRoom->mRoom().mRefreshPlayers(seats, 3, 206, 0, gFrameTime);
    gOpenGameRoom->mRoom().mAddChatLine(tString("Ann"), tString("Two of us and two computer players."));
    gOpenGameRoom->mRoom().mAddChatLine(tString("Bo"), tString("Fine by me. Launch when you like."));
  }
}

void tTestSceneIntro::mIdle() {
  tObjBase::mIdle();
  tMainStage* stage = gGetMainStage();
  if (stage == nullptr) return;
  ++fThinks;
  if (fFadeEnded && !fWelcomed) {
    // The scene's welcome, once the dissolve is over, on the layer the game's dialogs open on.
    fWelcomed = true;
    gPlayMusic(kTuneTitle);  // the title tune, as the intro starts it after its logos
    if (tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer])
      layer->mOpen(new tOkDialog(tString("tTestSceneWelcome"), false), false);
  }
  if (fThinks == kOpenDialogThink && gTestSceneFromEnvironment() == kTestSceneOpen) {
    // The open command's chooser over the board, in the saved games of the writable folder.
    std::string chosen;
    gFileDialogBackend().mChoose(false, "", "sav", gWritableFolder() + "/Saved Games", chosen);
  }
  if (fThinks == 1) {
    mStartScene();
  } else if (fThinks == 2) {
    mFillLobbyScene();
  } else if (fThinks == kFadeThink && !fBoard && !fControls && !fOwnScene) {
    // The incoming backdrop waits behind the outgoing one, hidden by it until the dissolve.
    mAddPicture("sceneBackB", 0, 0, kBackB, 21);
    const std::vector<tObjBase*> outgoing = {stage->mFindObject(kBackA)};
    stage->mStartFade(outgoing, {kBackB}, kFadeMode, 30000, kPixelsPerDraw, 0, &tTestSceneIntro::mOnFadeDone, 0,
                      reinterpret_cast<intptr_t>(this));
  }
}

void tTestSceneIntro::mOnFadeDone(int32_t, intptr_t argument) {
  reinterpret_cast<tTestSceneIntro*>(argument)->fFadeEnded = true;
}
