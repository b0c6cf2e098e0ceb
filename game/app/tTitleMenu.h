// The title screen's menu bar: one menu ("tMenu_Main", id 237) holding "tMenu_File" (238) with
// "tMenu_LoadaGame" (239, Ctrl+O), a separator and "tMenu_QuitGame" (240, Ctrl+Q). It is built
// once in the menu part and reused; the intro installs it at its first step with both items
// disabled and enables them only while the title itself shows. Without a menu part both do
// nothing. Main thread only.
#pragma once

#include <cstdint>

inline constexpr int32_t kTitleMenuBar = 237;
inline constexpr int32_t kTitleFileMenu = 238;
inline constexpr int32_t kTitleLoadGame = 239;
inline constexpr int32_t kTitleQuitGame = 240;

// Installs the title menu bar with both items disabled, building it on first use.
void gBuildTitleMenuBar();
// On the current menu bar: items 239 and 240 enabled when `introStep` is the title's step (14),
// else disabled; the bar is shown again.
void gEnableTitleMenu(int32_t introStep);
