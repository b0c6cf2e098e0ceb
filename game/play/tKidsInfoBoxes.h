// The kids' game's info boxes: each shows a small dialog panel of the cast in its place in the
// layout, with a button that opens a bigger dialog or starts another game. tKidsBox chooses a
// layout, tKidsTileSetBox a tile set, tKids2PGameBox (in a kids' one-player game) goes to the
// two-player game and tKids1PGameBox (in a kids' two-player game) back to the one-player game.
//
// A box draws no frame: the panel is all there is to see. The panel opens once, at the first
// update after the box is attached to the stage, without taking the mouse, and stays until the
// box is deleted; it moves with the box's layout and hides with it. The panels' buttons do
// nothing while the game is over (no tile left, won or stuck) and no tile is being removed.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/bind/tAction.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "engine/ui/tDialogObj.h"
#include "game/play/tInfoBox.h"

// The handler of a kids' panel: one action, "mDoIt", published under the scope.
class tKidsPanelDialog : public tDialogHandlerBase {
 public:
  // The scope and the group's names (the second on a stage wider than 640).
  tKidsPanelDialog(const char* scope, const char* group, const char* largeGroup);

  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override;
  // What the button does once the game lets it.
  virtual void mDoIt() = 0;
  // The game is over and no tile is on its way out: the button does nothing.
  static bool mGameIsOver();

 private:
  static uint32_t mOnDoIt(tKidsPanelDialog* dialog, intptr_t, intptr_t);

  const char* fScope;
  const char* fGroup;
  const char* fLargeGroup;
  tAction<tKidsPanelDialog> fDoIt;
};

// Opens the guide to layouts.
class tKidsLayoutDialog : public tKidsPanelDialog {
 public:
  tKidsLayoutDialog() : tKidsPanelDialog("tKidsLayoutDialog", "dKidsLayoutDialog", "dKidsLayoutLDialog") {}
  void mDoIt() override;
};

// Opens the guide to tiles.
class tKidsTilesetDialog : public tKidsPanelDialog {
 public:
  tKidsTilesetDialog() : tKidsPanelDialog("tKidsTileDialog", "dKidsTileDialog", "dKidsTileLDialog") {}
  void mDoIt() override;
};

// Starts the kids' one-player game at the next frame.
class tKids1PlayerDialog : public tKidsPanelDialog {
 public:
  tKids1PlayerDialog() : tKidsPanelDialog("tKids1PGameDialog", "dKids1PGameDialog", "dKids1PGameLDialog") {}
  void mDoIt() override;
};

// Says the kids' two-player game aloud and opens its setup.
class tKids2PlayerDialog : public tKidsPanelDialog {
 public:
  tKids2PlayerDialog() : tKidsPanelDialog("tKids2PGameDialog", "dKids2PGameDialog", "dKids2PGameLDialog") {}
  void mDoIt() override;
};

class tKidsPanelBox : public tInfoBox {
 public:
  tKidsPanelBox();
  ~tKidsPanelBox() override;

  void mPlace(tPlayManager& manager, int32_t area, uint8_t modeFlag) override;
  void mUpdate() override;
  void mLayout() override;
  // Events go on to the panel's controls.
  bool mHandleEvent(tEvtRecord& event) override { return tObjBase::mHandleEvent(event); }

  tDialogObj& mPanel() { return fPanel; }
  bool mIsOpened() const { return fOpened != 0; }

 protected:
  virtual tKidsPanelDialog* mMakeHandler() = 0;

 private:
  tDialogObj fPanel;
  uint8_t fOpened = 0;
};

class tKidsBox : public tKidsPanelBox {
 protected:
  tKidsPanelDialog* mMakeHandler() override { return new tKidsLayoutDialog(); }
};

class tKidsTileSetBox : public tKidsPanelBox {
 protected:
  tKidsPanelDialog* mMakeHandler() override { return new tKidsTilesetDialog(); }
};

class tKids1PGameBox : public tKidsPanelBox {
 protected:
  tKidsPanelDialog* mMakeHandler() override { return new tKids1PlayerDialog(); }
};

class tKids2PGameBox : public tKidsPanelBox {
 protected:
  tKidsPanelDialog* mMakeHandler() override { return new tKids2PlayerDialog(); }
};
