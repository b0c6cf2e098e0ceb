// The card editor's card file: the writer (the card text the engine's loader reads: the header,
// one hand record per complete hand, the card record listing every hand) and the editor's own
// reader of card text, which fills editor hands from hand records and, for the viewer, keeps
// only the hands a match found close, with their closeness.
//
// The reader mends what it cannot place and says so in its notes: a tag is cut to 35
// characters, a meld tag without a size 1-5 is skipped, a Same or Plus 1 that starts a hand is
// plain, an SR that names no earlier group is any suit, a TR it does not know changes nothing, a
// score outside 0-1000 is clamped, and the hands (kMaxHands), their groups (14) and the text
// (kMaxCardFileBytes) are capped. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mahjong/cardedit/tMJCardEditorHand.h"

inline constexpr size_t kMaxCardFileBytes = 31000;  // what the game carries of a card
inline constexpr int32_t kMaxHands = 200;
inline constexpr size_t kMaxHandTag = 35;

// A hand a match found close: the card hand's tag and the candidate's score.
struct tMJCloseHand {
  std::string fTag;
  float fScore = 0.0f;
};

struct tMJCardRead {
  std::vector<std::unique_ptr<tMJCardEditorHand>> fHands;
  std::u16string fCardName;
  int32_t fVersion = 1;
  int32_t fBytesPerString = 2;
  int32_t fEncryption = 0;
  bool fHadHeader = false;
  std::vector<std::string> fNotes;  // the mends made, one line each
};

// The card name of a card file's name: without a final ".crd" (in this case only).
std::u16string gCardNameOfFile(const std::u16string& fileName);
// The meld tag of group i as the writer writes it ("Drag2CJ", "ANum3", "Sevn4").
std::string gEditorMeldTag(const tMJCardEditorHand& hand, int32_t i);
// The card text of the hands (complete hands repaired as the editor's completeness test does).
std::vector<uint8_t> gWriteEditorCard(const std::u16string& cardName,
                                      const std::vector<std::unique_ptr<tMJCardEditorHand>>& hands);
// Reads card text [text, text + size); with `close` only the hands among them are kept.
tMJCardRead gReadEditorCard(const uint8_t* text, size_t size, const std::vector<tMJCloseHand>* close);
