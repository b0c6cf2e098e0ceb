// The cells of the lobby's tables: one element per row and column, each keeping its value and
// showing it as the row's text (tVisTextListBoxElement: the key, the text, the column that shows
// it). A free cell carries the key kFree. The row index is how many rows the table held when the
// row came (0 for the first), not where the row stands. Main thread only.
#pragma once

#include <cstdint>

#include "engine/foundation/tString.h"
#include "engine/ui/tTextListBox.h"

class tLobbyListElement : public tVisTextListBoxElement {
 public:
  static constexpr uint32_t kFree = 0xFFFFFFFFu;
  tLobbyListElement() : tVisTextListBoxElement(kFree, tString()) {}
  uint32_t fRowIndex = 0;
};

// "*" for the host, else empty.
class tHostListElement : public tLobbyListElement {
 public:
  void mSetHost(bool host);
  bool mIsHost() const { return fHost != 0; }

 private:
  uint8_t fHost = 0;
};

// A name, kept apart from the text (tPlayerListElement, tGameNameListElement, tServerNameListElement).
class tNameListElement : public tLobbyListElement {
 public:
  void mSetName(const tString& name);
  const tString& mGetName() const { return fName; }

 private:
  tString fName;
};
class tPlayerListElement : public tNameListElement {};
class tGameNameListElement : public tNameListElement {};
class tServerNameListElement : public tNameListElement {};

// Milliseconds in decimal; " - " for 0 (not measured yet).
class tPingListElement : public tLobbyListElement {
 public:
  void mSetPing(uint32_t milliseconds);
  uint32_t mGetPing() const { return fPing; }

 private:
  uint32_t fPing = 0;
};

// The computer player's level: "tAIEasy" (1), "tAIMedium" (2), "tAIHard" (3); empty otherwise (4: a
// person).
class tAIListElement : public tLobbyListElement {
 public:
  static constexpr int32_t kNoComputer = 4;
  void mSetLevel(int32_t level);
  int32_t mGetLevel() const { return fLevel; }
  bool mIsComputer() const { return fLevel >= 1 && fLevel <= 3; }

 private:
  int32_t fLevel = kNoComputer;
};

// The game kind's short name: the tag "tAbbrevGame" + digit + "NameSelectText".
class tGameTypeListElement : public tLobbyListElement {
 public:
  void mSetKind(uint32_t kind);
  uint32_t mGetKind() const { return fKind; }

 private:
  uint32_t fKind = 0;
};

// "players/maximum".
class tPlayerRatioListElement : public tLobbyListElement {
 public:
  void mSetPlayers(uint32_t players, uint32_t maximum);
  bool mIsFull() const { return fPlayers == fMaximum; }

 private:
  uint32_t fPlayers = 0, fMaximum = 0;
};

// A count in decimal.
class tPlayerCountListElement : public tLobbyListElement {
 public:
  void mSetCount(uint32_t count);
  uint32_t mGetCount() const { return fCount; }

 private:
  uint32_t fCount = 0;
};
