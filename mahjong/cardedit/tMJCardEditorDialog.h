// The card editor and viewer dialogs ("dMJCardEditor", scope "tMJCardEditor"): a full-screen
// dialog over the game that mirrors the card model (tMJCardEditorCard) on its controls - the hand
// list with Previous and Next, the hand's name, value and concealed box, the 14 group buttons with
// their sizes and the marker under the current group, the hand's tiles, the size, kind and suit
// lists of the current group, the messages, the hand buttons - and runs the card's file commands
// (New, Open, Save, Save As, Save HTML, Sort), which the card-editor menu bar also reaches through
// mDoCommand. The viewer (tMJCardViewDialog) shows a card read-only: the card in play, or its hands
// closest to the player's tiles ordered by closeness.
//
// Every frame the name field, the value list and the concealed box are read back into the hand.
// Leaving a changed editor asks first (through the host's question); the viewer leaves at once.
// The destructor runs the closing checks and reports what they find; it never throws. Opened on
// the game's dialog layer by the stage (game/app/tCardEditorStart.h); gCardEditor is the open
// editor or viewer. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/bind/tAction.h"
#include "engine/bind/tValue.h"
#include "engine/foundation/tFSHandles.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "mahjong/cardedit/tMJCardEditorCard.h"
#include "mahjong/cardedit/tMJCardEditorFile.h"
#include "mahjong/cardedit/tMJCardTileRow.h"

// What the editor asks of the stage it stands on.
struct tMJCardEditorHost {
  std::function<void(const char* tag, int32_t* answer)> fAsk;  // a yes/no question over the editor
  std::function<void(const char* tag)> fTell;                  // a message over the editor
  std::function<void()> fShowManual;
  std::function<void()> fLeft;  // the editor has closed
  // The files: the folder the choosers start in, and the replace of a file by bytes.
  std::function<tDir()> fCardsFolder;
  // The hand's tiles: how a tile is drawn (without it the tiles are a line of text), the sounds
  // of a press (0 taken, 1 refused) and the popup of a group's kind and suit at a right click.
  tMJCardTileDrawer fDrawTile;
  std::function<void(int32_t sound)> fPlaySound;
  std::function<void(int32_t x, int32_t y, const tString& kind, const tString& suit)> fGroupPopup;
  // The usability answers changed: the card-editor bar follows them.
  std::function<void()> fStatesChanged;
};

class tMJCardEditorDialog : public tCorvaneDialogHandler {
 public:
  // The list ids of the choice events.
  static constexpr uint32_t kHandListId = 23621;
  static constexpr uint32_t kSizeListId = 23623;
  static constexpr uint32_t kTypeListId = 23624;
  static constexpr uint32_t kSuitListId = 23625;
  static constexpr uint32_t kScoreListId = 23626;
  // The card-editor bar's commands.
  enum eCommand : int32_t {
    kCmdNew = 179,
    kCmdOpen = 180,
    kCmdSave = 181,
    kCmdSaveAs = 182,
    kCmdSaveHtml = 183,
    kCmdLeave = 184,
    kCmdUndo = 186,
    kCmdPrevHand = 187,
    kCmdNextHand = 188,
    kCmdCut = 189,
    kCmdCopy = 190,
    kCmdPaste = 191,
    kCmdClear = 192,
    kCmdSort = 193,
    kCmdManual = 197
  };

  explicit tMJCardEditorDialog(tMJCardEditorHost host);
  ~tMJCardEditorDialog() override;

  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dMJCardEditor"); }
  void mAfterLoad(tVisObject* group) override;
  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;
  virtual void mRefreshHand(bool newGroup);
  virtual void mRefreshButtons(bool force);
  virtual void mSelectGroup(int32_t i);
  virtual bool mIsViewer() const { return false; }

  // A card-editor bar command; false when the command is not the editor's.
  bool mDoCommand(int32_t command);
  // Whether the bar's item of a command is usable now, from the answers the last refresh cached.
  bool mAllowsCommand(int32_t command) const;
  void mConfirmExit(int32_t reason);
  // Fills the card from card text; with `close`, only those hands, ordered by closeness.
  void mLoadCardText(const uint8_t* text, size_t size, const std::vector<tMJCloseHand>* close);
  void mNewCard();
  void mOpenCard();
  void mSave();
  void mSaveCardAs();
  void mExportHtmlAs();
  // Writes the card to a chosen or the card's own file, the page to a chosen one.
  bool mWriteCardFile(const tPath& path);
  bool mWritePage(const tPath& path);

  // A left press on place i of the hand's tiles (a group's tile, or a blank place that makes a
  // group reaching it), and a right click on one (the popup of its group).
  void mPressTile(int32_t place);
  void mGroupText(int32_t x, int32_t y, int32_t group);
  const tMJCardTileRow* mTileRow() const { return fTileRow; }

  tMJCardEditorCard& mCard() { return fCard; }
  const std::u16string& mCardName() const { return fCardName; }
  const tPath& mCardPath() const { return fCardPath; }

 protected:
  void mSetTitle(bool separatorAlways);
  void mSetPartText(const char* part, const tString& text);
  void mSetEnabled(const char* part, bool enabled);
  void mSetShown(const char* part, bool shown);
  void mShowLists();
  void mShowGroupButtons();
  void mShowTiles();
  void mLeave();

  tMJCardEditorHost fHost;
  tMJCardEditorCard fCard;
  tPath fCardPath;
  std::u16string fCardName;
  int32_t fVersion = 1, fBytesPerString = 2, fEncryption = 0;
  int32_t fActiveGroupButtons = 0;
  int32_t fShownTotal = -1;
  bool fAwaitingExitAnswer = false;
  int32_t fExitAnswer = 2;
  bool fSetUp = false;
  bool fLeaving = false;
  tMJCardTileRow* fTileRow = nullptr;  // held by the dialog's tree

 private:
  template <void (tMJCardEditorDialog::*kMember)()>
  static uint32_t mOn(tMJCardEditorDialog* dialog, intptr_t, intptr_t) {
    (dialog->*kMember)();
    return 0;
  }
  template <int32_t kGroup>
  static uint32_t mOnGroup(tMJCardEditorDialog* dialog, intptr_t, intptr_t) {
    dialog->mSelectGroup(kGroup);
    return 0;
  }
  void mOk() { mConfirmExit(0); }
  void mCopy();
  void mPaste();
  void mClear();
  void mUndoHand();
  void mPrev();
  void mNext();
  void mAdd();
  void mSort();
  void mReadBack();

  tAction<tMJCardEditorDialog> fOkAction, fCopyAction, fPasteAction, fClearAction, fUndoAction, fPrevAction,
      fNextAction, fAddAction, fNewAction, fOpenAction, fSaveAction, fSaveAsAction, fSaveHtmlAction, fSortAction;
  std::array<tAction<tMJCardEditorDialog>, kHandTiles> fGroupActions;
  tValueI<tString> fHandName;
  tDropListData fHandList, fScoreList, fSizeList, fTypeList, fSuitList;
  std::vector<tString> fHandNames, fScores, fSizes, fTypes, fSuits;
};

// The viewer: the same dialog read-only; it leaves at once.
class tMJCardViewDialog : public tMJCardEditorDialog {
 public:
  using tMJCardEditorDialog::tMJCardEditorDialog;
  void mAfterLoad(tVisObject* group) override;
  bool mHandleEvent(tEvtRecord& event) override;
  void mRefreshButtons(bool force) override;
  bool mIsViewer() const override { return true; }
};

extern tMJCardEditorDialog* gCardEditor;
