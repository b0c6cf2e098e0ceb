/*
 * Carries the mah-jongg rule options of the four kinds between three places: the preferences, a
 * tLobbyMJRules, and the rule bytes of a tNetOptions message. Loading fills the rules of all four
 * kinds, while packing, unpacking and storing touch just the rules of the kind they are given.
 * Packing and unpacking mirror each other bit for bit, so a change to one side needs the same
 * change on the other, and on both ends of the connection.
 */
#include "game/app/tLobbyMJOptions.h"

#include <cstring>

#include "engine/foundation/tFileNamePair.h"
#include "engine/foundation/tgPrefs.h"
#include "game/app/tMJDialogSupport.h"
#include "game/app/tMyStage.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageObjects.h"

namespace {

// The card name fills bytes 12 to 30 of the message, right after the flag byte 11. A name of
// exactly 19 bytes has no terminating zero.
constexpr size_t kCardNameBytes = 19;

// Byte 11 + at of the message, as the packing names them.
uint8_t& gByte(tNetOptions& options, size_t at) { return options.fRuleBytes[at - 11]; }
uint8_t gByte(const tNetOptions& options, size_t at) { return options.fRuleBytes[at - 11]; }

// Any nonzero value counts as on, so gBit(2, 3) gives 8, the same as gBit(1, 3).
uint8_t gBit(uint32_t on, int32_t bit) { return uint8_t(on != 0 ? 1u << bit : 0u); }
bool gHas(uint8_t byte, int32_t bit) { return (byte >> bit & 1u) != 0; }
// A field of two values: 2 when its bit is set, else 1.
uint32_t gTwo(uint8_t byte, int32_t bit) { return gHas(byte, bit) ? 2 : 1; }

// Needs at least one character before the extension: "a.CRD" passes, ".crd" alone doesn't. Only
// ASCII letters are folded, so the result doesn't depend on the locale.
bool gEndsWithCrd(const std::string& name) {
  if (name.size() <= 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return tail == ".crd";
}

}  // namespace

// The bytes are cleared first, so those a kind doesn't use go out as zero and a short card name
// ends in zeros. An unknown kind leaves them all zero.
void gPackLobbyMJRules(int32_t kind, const tLobbyMJRules& rules, tNetOptions& options) {
  std::memset(options.fRuleBytes, 0, sizeof options.fRuleBytes);
  switch (kind) {
    case 1: {
      const tMJAmericanRules& r = rules.fAmerican;
      // Fields whose values are 1 and 2 travel as one bit through the test != 1: 1 goes as 0, 2 as
      // 1, and gTwo turns them back.
      gByte(options, 11) = gBit(r.MJDeadHand, 0) | gBit(r.MJHotWall, 1) | gBit(r.MJMajInError, 2) |
                           gBit(r.MJDealerWall != 1, 3) | gBit(r.MJThrowPenalty != 1, 4) | gBit(r.MJFrish, 5) |
                           gBit(r.MJMish, 6) | gBit(rules.fCardId != 0, 7);
      // Only the file's own name travels: the other machines look it up among their cards.
      std::string name = rules.fCardName;
      // Both separators are searched, so a path written in either style is reduced to its last
      // part.
      const size_t slash = name.find_last_of("/\\");
      if (slash != std::string::npos) name = name.substr(slash + 1);
      // The cut keeps the copy below inside the name's 19 bytes.
      name = name.substr(0, kCardNameBytes);
      std::memcpy(&gByte(options, 12), name.data(), name.size());
      break;
    }
    case 2: {
      const tMJChineseRules& r = rules.fChinese;
      gByte(options, 11) = gBit(r.MJCFlowers, 0) | gBit(r.MJPenalty, 1) | gBit(r.MJThrowerPays, 2) |
                           gBit(r.MJPairsHands, 3) | gBit(r.MJJewelHands, 4);
      // A value from 1 to 4 is sent less one to fit two bits: a limit of 3 goes as 2, and
      // unpacking adds the one again.
      gByte(options, 12) = uint8_t((r.MJLimit - 1) & 3);
      gByte(options, 16) = gBit(r.MJPayment != 1, 0);
      gByte(options, 17) = uint8_t((r.MJMinimumScore - 1) & 3);
      break;
    }
    case 3: {
      const tMJJapaneseRules& r = rules.fJapanese;
      gByte(options, 11) = gBit(r.MJIppatsu, 0) | gBit(r.MJFuritenReach, 1) | gBit(r.MJKuitan, 2) |
                           gBit(r.MJKeishiki, 3) | gBit(r.MJKuikae, 4) | gBit(r.MJRedFives, 5) | gBit(r.MJYakitori, 6) |
                           gBit(r.MJPaoSoku, 7);
      gByte(options, 12) = gBit(r.MJReachSentaku, 0) | gBit(r.MJKanDora, 1) | gBit(r.MJEastRoundOnly, 2);
      // Two numbers share this byte, the spread in bits 0 and 1 and the stake in bits 2 to 4.
      // Spread 2 and stake 5 give 2 + 20 = 22; unpacking reads 22 & 3 = 2 and 22 >> 2 & 7 = 5.
      gByte(options, 13) = uint8_t((r.MJPointSpread & 3) | (r.MJOpeningStake & 7) << 2);
      break;
    }
    case 4: {
      const tMJWesternRules& r = rules.fWestern;
      gByte(options, 11) = gBit(r.MJWFlowers, 0) | gBit(r.MJKittyOn, 1) | gBit(r.MJJokers, 2) | gBit(r.MJDoubleDice, 3);
      gByte(options, 12) = uint8_t((r.MJSpecialHandsUsage - 1) & 3);
      gByte(options, 16) = gBit(r.MJWinRestrictions != 1, 0);
      break;
    }
    default: break;
  }
}

// Returns false for an unknown kind and leaves the rules as they were.
bool gUnpackLobbyMJRules(int32_t kind, const tNetOptions& options, tLobbyMJRules& rules) {
  const uint8_t b11 = gByte(options, 11), b12 = gByte(options, 12);
  switch (kind) {
    case 1: {
      tMJAmericanRules& r = rules.fAmerican;
      r.MJDeadHand = gHas(b11, 0);
      r.MJHotWall = gHas(b11, 1);
      r.MJMajInError = gHas(b11, 2);
      r.MJDealerWall = gTwo(b11, 3);
      r.MJThrowPenalty = gTwo(b11, 4);
      r.MJFrish = gHas(b11, 5);
      r.MJMish = gHas(b11, 6);
      r.mClamp();
      rules.fCardId = gHas(b11, 7) ? 1 : 0;
      const char* name = reinterpret_cast<const char*>(options.fRuleBytes + 1);
      // strnlen stops at 19 bytes because a full-length name carries no zero to end it.
      std::string card(name, strnlen(name, kCardNameBytes));
      // A card from a peer is a bare card file, looked up only among the cards.
      if (!gEndsWithCrd(card) || !gIsPlainFileName(tString::mFromUTF8(card))) card = tLobbyMJRules::kDefaultCard;
      rules.fCardName = card;
      return true;
    }
    case 2: {
      tMJChineseRules& r = rules.fChinese;
      r.MJCFlowers = gHas(b11, 0);
      r.MJPenalty = gHas(b11, 1);
      r.MJThrowerPays = gHas(b11, 2);
      r.MJPairsHands = gHas(b11, 3);
      r.MJJewelHands = gHas(b11, 4);
      r.MJLimit = (b12 & 3u) + 1;
      r.MJPayment = gTwo(gByte(options, 16), 0);
      r.MJMinimumScore = (gByte(options, 17) & 3u) + 1;
      r.mClamp();
      return true;
    }
    case 3: {
      tMJJapaneseRules& r = rules.fJapanese;
      r.MJIppatsu = gHas(b11, 0);
      r.MJFuritenReach = gHas(b11, 1);
      r.MJKuitan = gHas(b11, 2);
      r.MJKeishiki = gHas(b11, 3);
      r.MJKuikae = gHas(b11, 4);
      r.MJRedFives = gHas(b11, 5);
      r.MJYakitori = gHas(b11, 6);
      r.MJPaoSoku = gHas(b11, 7);
      r.MJReachSentaku = gHas(b12, 0);
      r.MJKanDora = gHas(b12, 1);
      r.MJEastRoundOnly = gHas(b12, 2);
      const uint8_t b13 = gByte(options, 13);
      r.MJPointSpread = b13 & 3u;
      r.MJOpeningStake = b13 >> 2 & 7u;
      r.mClamp();
      return true;
    }
    case 4: {
      tMJWesternRules& r = rules.fWestern;
      r.MJWFlowers = gHas(b11, 0);
      r.MJKittyOn = gHas(b11, 1);
      r.MJJokers = gHas(b11, 2);
      r.MJDoubleDice = gHas(b11, 3);
      r.MJSpecialHandsUsage = (b12 & 3u) + 1;
      r.MJWinRestrictions = gTwo(gByte(options, 16), 0);
      r.mClamp();
      return true;
    }
    default: return false;
  }
}

// With the main preferences closed, or no card stored, the card name stays as tLobbyMJRules
// constructs it.
tLobbyMJRules gLoadLobbyMJRules() {
  tLobbyMJRules rules;
  tMJMainPrefs prefs;
  rules.fAmerican.mLoad(prefs);
  rules.fChinese.mLoad(prefs);
  rules.fJapanese.mLoad(prefs);
  rules.fWestern.mLoad(prefs);
  rules.fCardId = prefs.mGetPref("kCurrentAmericanCardID", 0);
  if (gMainPrefs.mIsOpen()) {
    const tString card = gGetPrefString(kPrefCurrentAmericanCardPref);
    if (!card.mIsEmpty()) rules.fCardName = card.mToUTF8();
  }
  return rules;
}

void gStoreLobbyMJRules(int32_t kind, const tLobbyMJRules& rules) {
  tMJMainPrefs prefs;
  switch (kind) {
    case 1:
      rules.fAmerican.mSave(prefs);
      // Stored as 0 or 1, the same two values that the single bit in the message can carry.
      prefs.mSetInt("kCurrentAmericanCardID", rules.fCardId != 0 ? 1 : 0);
      if (gMainPrefs.mIsOpen()) {
        tString card = tString::mFromUTF8(rules.fCardName);
        // The name may have come from a peer's message through gUnpackLobbyMJRules, so control
        // characters are taken out before it is written to the preferences.
        gStripControlChars(card);
        gSetPrefString(kPrefCurrentAmericanCardPref, card);
      }
      break;
    case 2: rules.fChinese.mSave(prefs); break;
    case 3: rules.fJapanese.mSave(prefs); break;
    case 4: rules.fWestern.mSave(prefs); break;
    default: break;
  }
}
