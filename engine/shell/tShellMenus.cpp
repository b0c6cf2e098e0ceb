/*
 * Keeps a non-owning pointer to the installed menus, null while none are.
 */
#include "engine/shell/tShellMenus.h"

namespace {

tShellMenus* gInstalled = nullptr;

}  // namespace

void gSetShellMenus(tShellMenus* menus) { gInstalled = menus; }
tShellMenus* gGetShellMenus() { return gInstalled; }
