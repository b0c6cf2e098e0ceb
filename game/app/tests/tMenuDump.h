// A menu of the started menu part as one line: "id" and its shortcut letter for an item, "-" for
// a separator, "(id)" for a sub-menu; the golden form of the menu tests.
#pragma once

#include <sstream>
#include <string>

#include "engine/ui/tgMenuPart.h"

inline std::string gDumpMenu(int32_t id) {
  tMenuHandle menu = gFindMenuPart()->mGetMenuByID(id);
  std::ostringstream out;
  for (const tMenuItem& item : menu->mItems()) {
    if (item.fKind == tMenuItem::kSeparator)
      out << "- ";
    else if (item.fKind == tMenuItem::kSubMenu)
      out << "(" << item.mGetId() << ") ";
    else
      out << item.fId << (item.fKey != tMenuItem::kNoKey ? std::string(1, char(item.fKey)) : "") << " ";
  }
  return out.str();
}
