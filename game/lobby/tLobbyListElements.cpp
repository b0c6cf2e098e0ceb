/*
 * Fills the cells of the lobby's tables: a setter keeps the raw value and builds the row's text
 * from it, so getters and tests work on the value, not on the shown string.
 */
#include "game/lobby/tLobbyListElements.h"

#include <string>

#include "engine/foundation/tMessageBox.h"

void tHostListElement::mSetHost(bool host) {
  fHost = host ? 1 : 0;
  mSetText(host ? tString("*") : tString());
}

void tNameListElement::mSetName(const tString& name) {
  fName = name;
  mSetText(name);
}

void tPingListElement::mSetPing(uint32_t milliseconds) {
  fPing = milliseconds;
  mSetText(milliseconds == 0 ? tString(" - ") : tString(std::to_string(milliseconds).c_str()));
}

void tAIListElement::mSetLevel(int32_t level) {
  fLevel = level;
  static const char* const kTags[] = {"tAIEasy", "tAIMedium", "tAIHard"};
  // mIsComputer tests fLevel, so the level must be stored first; that test keeps the index inside
  // kTags: level 3 takes kTags[2], while 4 gives an empty text without touching the array.
  mSetText(mIsComputer() ? gTextForTag(kTags[level - 1]) : tString());
}

void tGameTypeListElement::mSetKind(uint32_t kind) {
  fKind = kind;
  // One digit names the kind; a kind beyond nine has no short name.
  const std::string tag = "tAbbrevGame" + std::string(1, char('0' + (kind <= 9 ? kind : 0))) + "NameSelectText";
  mSetText(kind <= 9 ? gTextForTag(tag.c_str()) : tString());
}

void tPlayerRatioListElement::mSetPlayers(uint32_t players, uint32_t maximum) {
  fPlayers = players;
  fMaximum = maximum;
  mSetText(tString((std::to_string(players) + "/" + std::to_string(maximum)).c_str()));
}

void tPlayerCountListElement::mSetCount(uint32_t count) {
  fCount = count;
  mSetText(tString(std::to_string(count).c_str()));
}
