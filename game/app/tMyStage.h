// tMyStage: the game's one stage, the root of the object tree for the whole run.
//
// The window shell drives it through its start-up steps: mStartUp opens the four preference files
// in the writable folder, builds the search folders (logged to the debug output), loads the
// game's string tables, seeds the random generator and loads the font index; mInitBackground
// lays the background fill; mCreateContents makes the objects the stage keeps for the run. Every
// frame (mFrame) stamps gFrameTime and runs the engine's frame, whose think (mThinkStage), event
// dispatch (mDispatchInput) and draw (mDrawStage) each run inside a guard that logs which of the
// three failed and lets the failure on to the shell's frame boundary, which shows it and shuts the
// program down in order with status 1; nothing resumes after a fault. mShutDown stops the sounds,
// deletes the stage's children while the cast is loaded, and closes the preference files, which
// writes each back atomically.
//
// The stage also serves the network object (tNetGameStage), the play screen (tStagePlaySeam,
// installed for the stage's life), the preference lookup through the
// net-start override bag (tPrefKeys.h), and the quit road, which asks the player to confirm
// outside a network game. It runs one mode at a time (tStageMode.h), whose objects the game globals
// point to, and reaches the subsystems built later only through tStageLinks.h.
// Exactly one exists in the program (gGetMyStage); tests make their own. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/foundation/tgPrefs.h"
#include "engine/shell/tMainStage.h"
#include "game/app/tStageMode.h"
#include "game/app/tStagePlaySeam.h"
#include "game/app/tStageThink.h"
#include "game/net/tNetGameStage.h"

// The four preference files, open from the start-up to the shut-down.
extern tPreferences gMainPrefs;      // "Corvane2 Preferences"
extern tPreferences gLanguagePrefs;  // "Corvane2 Language Preferences"
extern tPreferences gTileWOFPrefs;   // "Corvane2 Pk WOF Preferences"
extern tPreferences gMJWOFPrefs;     // "Corvane2 MJ WOF Preferences"

inline constexpr const char* kMainPrefsFile = "Corvane2 Preferences";
inline constexpr const char* kLanguagePrefsFile = "Corvane2 Language Preferences";
inline constexpr const char* kTileWOFPrefsFile = "Corvane2 Pk WOF Preferences";
inline constexpr const char* kMJWOFPrefsFile = "Corvane2 MJ WOF Preferences";

// The stand-ins for a key the override bag does not hold.
inline constexpr int32_t kOverrideMissingInt = 0xF02F6;
inline constexpr const char* kOverrideMissingText = "mvqrxzsstuijnffg";

class tPairlockDialogObj;

class tMyStage : public tMainStage, public tNetGameStage {
 public:
  static constexpr uint8_t kBackgroundColour = 22;
  enum eCommand : int32_t { kCmdQuitAlternate = 0x8101 };

  tMyStage();
  ~tMyStage() override;

  // --- The engine's slots.
  void mDraw(const tRect* clip) override;
  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;
  bool mStartUp() override;
  bool mPreShutdown() override { return true; }
  bool mCreateContents() override;
  void mShutDown() override;
  // The base flush, then the network object's queues are emptied.
  void mFlushEvents() override;
  // Only once the first think has run.
  void mRedraw(bool all) override;
  // A fill of palette colour 22; no palette asset.
  void mInitBackground() override;
  void mFrame() override { mDoFrame(); }

  // --- The stage's own slots.
  virtual bool mResetCursors(intptr_t, intptr_t, intptr_t, intptr_t);
  // True when the event was used; false only for an application event nobody took.
  virtual bool mDispatchInput(tEvtRecord& event);
  virtual void mThinkStage();
  virtual void mDrawStage(const tRect* clip);
  // 1 when a row of the game-event table handled the event, else -1; never 0.
  virtual int32_t mHandleGameEvent(const tEvtRecord& event, int32_t* pendingGameType);

  void mDoFrame();
  // The quit road: asks outside a network game; true when the program is to end.
  bool mRunQuitRoad();
  // The Games menu's entries and New Game, after the play manager's command.
  void mRunGamesCommand(int32_t command);
  // The flow steps of the think, each the current mode's (nothing at the title).
  void mThinkGameFlow();
  void mThinkMultiBoardFlow();
  void mThinkRavelstoneFlow();
  void mThinkArcade();
  void mThinkBonusRoundA();
  void mThinkBonusRoundB();
  void mThinkDuvizevozir();
  void mThinkCorvane();

  // --- The current mode (tStageMode.h): at most one; entering one leaves the one before, null
  // enters none.
  void mEnterMode(std::unique_ptr<tStageMode> mode);
  void mLeaveMode();
  tStageMode* mCurrentMode() const { return fMode.get(); }
  void mModeThink(eModeThink step);
  // The current mode's answer to a game event of its family; -1 without a mode.
  int32_t mModeGameEvent(const tEvtRecord& event);

  // --- Preferences through the net-start override bag.
  int32_t mGetPrefIntImpl(const tString& key, int32_t fallback) const;
  tString mGetPrefStringImpl(const tString& key, const tString& fallback) const;
  // Opens a net-start file as the override bag (closing an earlier one), or closes it.
  void mOpenOverridePrefs(const tPath& path);
  void mCloseOverridePrefs();
  bool mUsesOverridePrefs() const { return fUseOverridePrefs != 0; }
  tPreferences mGetOverridePrefs() const { return fOverridePrefs; }

  // --- Fields the game reads.
  bool mIsStarted() const { return fStarted != 0; }
  uint8_t* mDialogLockFlag() { return &fDialogLock; }
  uint8_t mLocalFirstSeatByte() const { return uint8_t(fLocalFirstSeat & 0xFF); }
  int32_t mGetLocalFirstSeat() const { return fLocalFirstSeat; }
  // What the think reads of the game objects this frame.
  tThinkView mReadThinkView() const;

  // --- The input dispatch's steps (tStageInput.cpp).
  void mTrackPointer(const tEvtRecord& event);
  void mRunMenuCommand(int32_t command);
  void mRunKey(const tEvtRecord& event);

  // --- The game-event handler's rows (tStageGameEvents.cpp, tStageTileStarts.cpp,
  // tStageScreens.cpp): the tile starts, and the screens' rows.
  int32_t mStartRequest(const tEvtRecord& event, int32_t* pendingGameType);
  int32_t mStartTileGame(const tEvtRecord& event, int32_t* pendingGameType);
  // The arcade start the arcade set-up queues (tStageArcade.cpp).
  int32_t mStartArcadeGame();
  // The tile set for a start: true when the scene changes (the change is queued as kind
  // `followUp`); the tile set chosen in `tileSet`.
  bool mChooseScene(int32_t preferred, int32_t followUp, int32_t& tileSet);
  // The fifth and sixth dialog layers, the chat (network games) and the player pointers.
  void mAddPlayFurniture();
  void mAddPlayerCursors();
  // Every seat's pointer picture of the scene, at the middle of the stage; the player's own at the
  // system pointer when that lies on the stage.
  void mPlaceCursors();
  int32_t mPopupMenu(const tEvtRecord& event);
  int32_t mSceneChange(const tEvtRecord& event);
  int32_t mTileGameOver(const tEvtRecord& event);
  int32_t mBackToTitle();
  int32_t mLeaveGame();
  int32_t mSwitchStageSize();
  // --- The network games (tStageNetStart.cpp): the start from a net-start file (false, with a
  // message, when it describes no game), the start once every machine caught up, a seat's takeover.
  bool mStartNetGameFromFile(const tPath& path);
  int32_t mStartNetGame(const tEvtRecord& event);
  int32_t mNetSeatTakenOver(const tEvtRecord& event);
  // Removes and deletes the first four dialog layers (the lobby's and the title's).
  void mDeleteDialogLayers();

  // --- tNetGameStage.
  double mFrameTime() override;
  void mDeleteGameObjects() override;
  void mTearDownGame() override;
  void mShowBusyCursor() override;
  void mFatalNetworkError(const char* file, int32_t line, const tString& message) override;
  void mHostMigrationFailed() override;
  void mConnectionLost() override;
  void mHostSilence(int32_t hostSeat, bool lost) override;

 private:
  void mOpenPreferenceFiles(const tDir& writable);
  void mClosePreferenceFiles();
  void mSendPointerPacket(const tThinkView& view);
  // Deletes every child of the stage, the permanent objects included.
  void mDeleteChildren();

 protected:
  // The stage's fields; the pointer anchor (-1 until the first move) is the input dispatch's, the
  // kids switch the game starts'.
  uint8_t fStarted = 0;
  uint8_t fDialogLock = 0;
  int32_t fMouseAnchorX = -1;
  int32_t fMouseAnchorY = -1;
  uint8_t fUseOverridePrefs = 0;
  tPreferences fOverridePrefs;
  uint8_t fTwoPlayerKids = 0;
  int32_t fLocalFirstSeat = -1;

 private:
  tStagePlaySeam fPlaySeam{*this};
  tStageDialogPause fDialogPause;
  // The layer the quit question is open on, while it is.
  tPairlockDialogObj* fQuitQuestion = nullptr;
  // A yes to the quit question ends the session once the event that answered it is through, never
  // while the tree it tears down is still visiting its objects.
  bool fEndSessionDue = false;
  friend void gOnQuitAnswer(int32_t answer, intptr_t data);
  std::unique_ptr<tStageMode> fMode;
  std::unique_ptr<tStageMode> fLeftMode;  // the mode that left last, kept while it may still run
};

// The program's stage, or null before it is made.
tMyStage* gGetMyStage();
// The game's pointer images: the scene's art prefix, "C0" and the digit 2 + seat.
tString gCursorImageName(const tString& artPrefix, int32_t seat);
// The pattern file of the layout in play: the tournament's layout index + 30, the arcade's
// layout, else empty.
tString gCurrentLayoutFileName(int32_t index);
