/*
 * Builds the title's menu bar once and switches its two commands on and off with the intro's step.
 * The bar is looked up by id in the menu part, so later calls reuse it.
 */
#include "game/app/tTitleMenu.h"

#include "engine/text/tStringTags.h"
#include "engine/ui/tMenuFunctions.h"
#include "engine/ui/tgMenuPart.h"

namespace {

constexpr int32_t kTitleStep = 14;

tString gTagText(const char* tag) { return gTextForStringId(gGetStringId(tag)); }

// The pointer is borrowed from the part's list; null means the menu has not been created yet.
tMenuHandle gFindMenu(const tgMenuPart& part, int32_t id) {
  for (const auto& menu : part.mMenus())
    if (menu->mGetID() == id) return menu.get();
  return nullptr;
}

}  // namespace

void gBuildTitleMenuBar() {
  tgMenuPart* part = tPart::mFindPart<tgMenuPart>();
  if (part == nullptr) return;
  tMenuHandle bar = gFindMenu(*part, kTitleMenuBar);
  if (bar == nullptr) {
    tMenuHandle file = nullptr;
    part->mCreateMenu(bar, kTitleMenuBar, gTagText("tMenu_Main"), 0);
    part->mCreateMenu(file, kTitleFileMenu, gTagText("tMenu_File"), 0);
    gMenuAppendItem(file, kTitleLoadGame, gTagText("tMenu_LoadaGame"), 'O');
    gMenuAppendSeparator(file);
    gMenuAppendItem(file, kTitleQuitGame, gTagText("tMenu_QuitGame"), 'Q');
    gMenuAppendSubMenu(bar, file);
  }
  // Runs for a reused bar too, which may still have its items enabled from the last time the title
  // showed.
  gMenuEnableItem(bar, kTitleLoadGame, false);
  gMenuEnableItem(bar, kTitleQuitGame, false);
  part->mSetMenuBar(bar);
}

void gEnableTitleMenu(int32_t introStep) {
  tgMenuPart* part = tPart::mFindPart<tgMenuPart>();
  // Works on whichever bar is current, so gBuildTitleMenuBar must have installed the title's
  // first.
  if (part == nullptr || !part->mIsValidMenu(part->mGetMenuBar())) return;
  tMenuHandle bar = part->mGetMenuBar();
  const bool enabled = introStep == kTitleStep;
  gMenuEnableItem(bar, kTitleLoadGame, enabled);
  gMenuEnableItem(bar, kTitleQuitGame, enabled);
  part->mSetMenuBar(bar);
}
