// The buttons of the cast: tButton (a control with a target), and the push buttons, which are
// bound through their action user to an action by name: tPushBtn (per-state sprites), tPushRect
// (a bare area of a given size).
//
// A button whose asset's label style names a text gets a tStaticText child over its bounds that
// shows it, its line in the middle of the button's height (text buttons draw their label
// themselves).
//
// A button's target is what its click opens or starts: a name with an extension is a file (a
// help page or a movie), otherwise the asset named or numbered by the target is started. A push
// button's value is its pressed look (0 up, 1 down), which indexes its sprite lists; its click
// runs handler 2, opens or starts the target, then fires the bound action (an action of the game
// UI kind is fired by the script machine with every handler instead). A bound action that is not
// blocked enables the button when it binds and whenever it changes. Main thread only.
#pragma once

#include <cstdint>

#include "engine/bind/tAction.h"
#include "engine/cast/tSpriteCntl.h"
#include "engine/ui/tControl.h"

class tButtonAsset;
class tStaticText;

class tButton : public tControl {
 public:
  // Centred, face 1, plain, 12 points: what a label style leaves unset.
  static constexpr uint32_t kDefaultLabelStyleWord = 0x0201010C;

  void mInitFromAsset(const tAsset& asset) override;

  const tString& mGetTargetName() const { return fTargetName; }
  uint32_t mGetTargetId() const { return fTargetId; }
  // The label child; null when the asset's style names no text.
  tStaticText* mGetLabelText() const { return fLabelText; }

 protected:
  // The target name and id of the asset, the id looked up by name when it is 0.
  void mTakeTarget(const tButtonAsset& asset);
  // The label child takes the button's bounds again (after the sprites gave them).
  void mFitLabelText();

 private:
  tString fTargetName;
  uint32_t fTargetId = 0;
  tStaticText* fLabelText = nullptr;  // a child; the tree deletes it
};

class tPushBtnBase : public tButton, public tActionUser {
 public:
  void mRefresh() override;
  void mOnTargetedEvent(int32_t x, int32_t y) override;
  void mPress(int32_t x, int32_t y) override;
  void mRelease(int32_t x, int32_t y) override;
  void mEnter() override;
  void mOnNotify(int32_t code) override;

  // The action of the game-UI kind hears every handler the button's machine runs.
  void mOnScriptRun(int32_t handler);

 protected:
  // Binds the action user to the target name, when there is one.
  void mBindTarget();
};

class tPushBtn : public tPushBtnBase {
 public:
  void mInitFromAsset(const tAsset& asset) override;
  void mUpdateStateSprite() override;

  const tSpriteCntl& mGetSprites() const { return fSprites; }

 private:
  tSpriteCntl fSprites;
};

class tPushRect : public tPushBtnBase {
 public:
  void mInitFromAsset(const tAsset& asset) override;
};
