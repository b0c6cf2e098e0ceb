// The preference keys: every key of the four preference files, declared once with its type and
// its default, and the accessors through which game code reads and writes them.
//
// "Corvane2 Preferences" (gMainPrefs) holds the game's settings and choices; it is the only file
// read through the net-start override bag: while the stage's bag is open, gGetPref and
// gGetPrefString answer a key the bag holds before the main file (a bag value equal to the
// sentinel 983798 or "mvqrxzsstuijnffg" counts as absent), and writes go to the main file only.
// "Corvane2 Language Preferences" (gLanguagePrefs) holds the language switches, read with
// gGetLanguagePref; the two wall-of-fame files are read and written through their own handles by
// the wall of fame. An integer key is an on/off switch (non-zero on) that reads as 1 when absent
// unless its entry gives another default. No key is used both as an integer and as a text: the
// accessors refuse a key of the other type. A read or write before the stage opened the files
// throws "Error, attempting to access invalid preferences object.". Main thread only.
#pragma once

#include <cstdint>

#include "engine/foundation/tString.h"

enum class ePrefType : uint8_t { kInt, kText };

// Where a key's default comes from.
enum class ePrefDefault : uint8_t {
  kFixed,       // fDefault (integers) or fDefaultText (texts)
  kByLanguage,  // fDefault, or fJapaneseDefault when the language file's "Japanese" is non-zero
  kTagText,     // the text of the string tag fDefaultText
  kReader,      // the reader passes its own (each rule set's option record)
};

struct tPrefKey {
  const char* fName;
  ePrefType fType;
  ePrefDefault fRule;
  int32_t fDefault;
  int32_t fJapaneseDefault;
  const char* fDefaultText;
};

// The four kinds of entry.
constexpr tPrefKey gIntKey(const char* name, int32_t fallback = 1) {
  return {name, ePrefType::kInt, ePrefDefault::kFixed, fallback, fallback, ""};
}
constexpr tPrefKey gLanguageKey(const char* name, int32_t fallback, int32_t japanese) {
  return {name, ePrefType::kInt, ePrefDefault::kByLanguage, fallback, japanese, ""};
}
constexpr tPrefKey gReaderKey(const char* name) { return {name, ePrefType::kInt, ePrefDefault::kReader, 0, 0, ""}; }
constexpr tPrefKey gTextKey(const char* name, const char* fallback = "") {
  return {name, ePrefType::kText, ePrefDefault::kFixed, 0, 0, fallback};
}
constexpr tPrefKey gTagTextKey(const char* name, const char* tag) {
  return {name, ePrefType::kText, ePrefDefault::kTagText, 0, 0, tag};
}

// --- "Corvane2 Preferences" -------------------------------------------------------------------

// Sound and music.
inline constexpr tPrefKey kPrefSounds = gIntKey("Sounds");
inline constexpr tPrefKey kPrefVoices = gIntKey("Voices");
inline constexpr tPrefKey kPrefMusic = gIntKey("Music");
inline constexpr tPrefKey kPrefMusicTitleScreen = gIntKey("Music Title Screen");
inline constexpr tPrefKey kPrefMusicEndOfGame = gIntKey("Music End of Game");
inline constexpr tPrefKey kPrefTune = gIntKey("Tune", -2);  // -2 random, -1 the scene's, n track n
inline constexpr tPrefKey kPrefSoundVolume = gIntKey("Sound Volume", 127);

// Tile-game options (the play screen's game options 0 to 10, in that order below).
inline constexpr tPrefKey kPrefTimer = gIntKey("Timer", 0);
inline constexpr tPrefKey kPrefAnimations = gIntKey("Animations");
inline constexpr tPrefKey kPrefBackground = gIntKey("Background");
inline constexpr tPrefKey kPrefCursor = gIntKey("Cursor");
inline constexpr tPrefKey kPrefGuaranteedWinnable = gIntKey("GuaranteedWinnable");
inline constexpr tPrefKey kPrefHiliteFreeTiles = gIntKey("HiliteFreeTilesPref");
inline constexpr tPrefKey kPrefPrompts = gIntKey("Prompts");
inline constexpr tPrefKey kPrefTileCount = gIntKey("TileCount");
inline constexpr tPrefKey kPrefArabicNumerals = gIntKey("ArabicNumerals");
inline constexpr tPrefKey kPrefGameName = gIntKey("GameName");

// The kids' game's options, in place of the same option while the kids' game is on.
inline constexpr tPrefKey kPrefKidsTimer = gIntKey("KidsTimer", 0);  // off when never written, as "Timer"
inline constexpr tPrefKey kPrefKidsMusic = gIntKey("KidsMusic");
inline constexpr tPrefKey kPrefKidsSounds = gIntKey("KidsSounds");
inline constexpr tPrefKey kPrefKidsVoices = gIntKey("KidsVoices");
inline constexpr tPrefKey kPrefKidsAnimations = gIntKey("KidsAnimations");
inline constexpr tPrefKey kPrefKidsBackground = gIntKey("KidsBackground");
inline constexpr tPrefKey kPrefKidsCursor = gIntKey("KidsCursor");
inline constexpr tPrefKey kPrefKidsGuaranteedWinnable = gIntKey("KidsGuaranteedWinnable");
inline constexpr tPrefKey kPrefKidsHiliteFreeTiles = gIntKey("KidsHiliteFreeTiles");
inline constexpr tPrefKey kPrefKidsPrompts = gIntKey("KidsPrompts");
inline constexpr tPrefKey kPrefKidsTileCount = gIntKey("KidsTileCount");
inline constexpr tPrefKey kPrefKidsArabicNumerals = gIntKey("KidsArabicNumerals");

// Tile sets: theme numbers 8 to 28, and names of custom sets; "LastGood" the last that loaded.
inline constexpr tPrefKey kPrefLastTileset = gIntKey("LastTileset", 9);
inline constexpr tPrefKey kPrefLastKidsTileset = gIntKey("LastKidsTileset", 9);
inline constexpr tPrefKey kPrefLastGoodTileset = gIntKey("LastGoodTileset", 9);
inline constexpr tPrefKey kPrefLastGoodKidsTileset = gIntKey("LastGoodKidsTileset", 9);
inline constexpr tPrefKey kPrefLastCustomTileset = gTextKey("LastCustomTileset");
inline constexpr tPrefKey kPrefLastGoodCustomTileset = gTextKey("LastGoodCustomTileset");
inline constexpr tPrefKey kPrefLastKidsCustomTileset = gTextKey("LastKidsCustomTileset");
inline constexpr tPrefKey kPrefLastGoodKidsCustomTileset = gTextKey("LastGoodKidsCustomTileset");

// Layouts: an identifier and the pattern file's name per kind of game.
inline constexpr tPrefKey kPrefCurrentLayoutID = gIntKey("CurrentLayoutID", 142);
inline constexpr tPrefKey kPrefCurrentLayout = gTextKey("CurrentLayout", "pairlock.pat");
inline constexpr tPrefKey kPrefCurrentKidsLayoutID = gIntKey("CurrentKidsLayoutID", 120);
inline constexpr tPrefKey kPrefCurrentKidsLayout = gTextKey("CurrentKidsLayout", "28 tiles.pat");
inline constexpr tPrefKey kPrefCurrentCorvaneLayoutID = gIntKey("CurrentCorvaneLayoutID", 103);
inline constexpr tPrefKey kPrefCurrentCorvaneLayout = gTextKey("CurrentCorvaneLayout", "double cross.pat");
inline constexpr tPrefKey kPrefCurrentRVLayoutID = gIntKey("CurrentRVLayoutID", 197);
inline constexpr tPrefKey kPrefCurrentRVLayout = gTextKey("CurrentRVLayout", "Ravelstone default.pat");

// Players.
inline constexpr tPrefKey kPrefPlayerName = gTagTextKey("PlayerName", "tSoloMultiplayerDefaultName");
inline constexpr tPrefKey kPrefSessionName = gTextKey("SessionName");
inline constexpr tPrefKey kPref2PlayerNameForPlayerOne = gTextKey("2PlayerNameForPlayerOne");
inline constexpr tPrefKey kPref2PlayerNameForPlayerTwo = gTextKey("2PlayerNameForPlayerTwo");
inline constexpr tPrefKey kPrefMahJonggPlayerName = gTextKey("MahJonggPlayerName");

// Computer opponents, seats 1 to 4 (mah-jongg: the three computer players); all 1 when absent.
inline constexpr tPrefKey kPrefDuvizAI[4] = {gIntKey("DuvizAI1"), gIntKey("DuvizAI2"), gIntKey("DuvizAI3"),
                                             gIntKey("DuvizAI4")};
inline constexpr tPrefKey kPrefDuvizAIIn[4] = {gIntKey("DuvizAI1In"), gIntKey("DuvizAI2In"), gIntKey("DuvizAI3In"),
                                               gIntKey("DuvizAI4In")};
inline constexpr tPrefKey kPrefCorvaneAI[4] = {gIntKey("CorvaneAI1"), gIntKey("CorvaneAI2"), gIntKey("CorvaneAI3"),
                                               gIntKey("CorvaneAI4")};
inline constexpr tPrefKey kPrefCorvaneAIIn[4] = {gIntKey("CorvaneAI1In"), gIntKey("CorvaneAI2In"),
                                                 gIntKey("CorvaneAI3In"), gIntKey("CorvaneAI4In")};
inline constexpr tPrefKey kPrefPowerTiles = gIntKey("Power Tiles");
inline constexpr tPrefKey kPrefMahJonggAI[3] = {gIntKey("MahJonggAI1"), gIntKey("MahJonggAI2"), gIntKey("MahJonggAI3")};

// Ravelstone.
inline constexpr tPrefKey kPrefRVPowerTiles = gIntKey("RV Power Tiles");
inline constexpr tPrefKey kPrefHostIsSlayer = gIntKey("HostIsSlayer");
inline constexpr tPrefKey kPrefRVAI = gIntKey("RVAI", 3);  // 1 none, 2 the computer is the Slayer, 3 the Master
inline constexpr tPrefKey kPrefRVMultiSlayerPlayer = gIntKey("kRVMultiSlayerPlayer", 0);

// Arcade.
inline constexpr tPrefKey kPrefArcadeTimer = gIntKey("ArcadeTimer", 3);
inline constexpr tPrefKey kPrefArcadeDifficulty = gIntKey("ArcadeDifficulty", 1);
inline constexpr tPrefKey kPrefHelpAndBack = gIntKey("HelpAndBack");

// Two-player games.
inline constexpr tPrefKey kPref2PlayerDifficulty = gIntKey("2PlayerDifficulty", 1);
inline constexpr tPrefKey kPref2PlayerDifficultyForPlayerOne = gIntKey("2PlayerDifficultyForPlayerOne", 1);
inline constexpr tPrefKey kPref2PlayerDifficultyForPlayerTwo = gIntKey("2PlayerDifficultyForPlayerTwo", 1);
inline constexpr tPrefKey kPref2PlayerKidsGame = gIntKey("2PlayerKidsGame", 1);
inline constexpr tPrefKey kPref2GameTypePlayer =
    gIntKey("2GameTypePlayer", 1);  // 1 best time, 2 most tiles, 3 competition

// The mah-jongg table and play.
inline constexpr tPrefKey kPrefSortingPref = gIntKey("SortingPref", 0);
inline constexpr tPrefKey kPrefBackgroundPref = gIntKey("BackgroundPref", 0);
inline constexpr tPrefKey kPrefButtonLights = gIntKey("ButtonLights");
inline constexpr tPrefKey kPrefTakeBackPref = gIntKey("TakeBackPref", 0);
inline constexpr tPrefKey kPrefShowAllHandsPref = gIntKey("ShowAllHandsPref", 0);
inline constexpr tPrefKey kPrefPassingPref = gIntKey("PassingPref", 0);
inline constexpr tPrefKey kPrefPassingTimePref = gIntKey("PassingTimePref", 4);
inline constexpr tPrefKey kPrefJapaneseMJArt = gLanguageKey("JapaneseMJArt", 0, 1);
inline constexpr tPrefKey kPrefChineseStyleMJArt = gIntKey("ChineseStyleMJArt", 0);
inline constexpr tPrefKey kPrefAmericanStyleMJArt = gIntKey("AmericanStyleMJArt", 0);
inline constexpr tPrefKey kPrefJapaneseStyleMJArt = gIntKey("JapaneseStyleMJArt", 0);
inline constexpr tPrefKey kPrefBlackStyleMJArt = gIntKey("BlackStyleMJArt", 0);
inline constexpr tPrefKey kPrefMJButtonLabels = gLanguageKey("MJButtonLabels", 170, 171);  // menu ids 169 to 171
inline constexpr tPrefKey kPrefAmerMJVoiceStyle = gIntKey("kAmerMJVoiceStyle", 0);
inline constexpr tPrefKey kPrefJapaneseVoiceStyle = gIntKey("kJapaneseVoiceStyle", 1);
inline constexpr tPrefKey kPrefChineseVoiceStyle = gIntKey("kChineseVoiceStyle", 2);
inline constexpr tPrefKey kPrefWesternVoiceStyle = gIntKey("kWesternVoiceStyle", 2);
// The game a net-start file launches (its keys are the reader's, tNetStartFile.h).
inline constexpr tPrefKey kPrefNetGameType = gTextKey("GameType", "Corvane");
inline constexpr tPrefKey kPrefMahJonggVersion = gIntKey("MahJonggVersion", 1);  // 1 American to 4 Western
inline constexpr tPrefKey kPrefCurrentAmericanCardID = gIntKey("kCurrentAmericanCardID", 0);
inline constexpr tPrefKey kPrefCurrentAmericanCardPref = gTextKey("kCurrentAmericanCardPref");

// The mah-jongg rule options: each rule set's option record reads them with its own defaults.
inline constexpr tPrefKey kPrefMJDealerWall = gReaderKey("MJDealerWall");
inline constexpr tPrefKey kPrefMJThrowPenalty = gReaderKey("MJThrowPenalty");
inline constexpr tPrefKey kPrefMJDeadHand = gReaderKey("MJDeadHand");
inline constexpr tPrefKey kPrefMJMajInError = gReaderKey("MJMajInError");
inline constexpr tPrefKey kPrefMJHotWall = gReaderKey("MJHotWall");
inline constexpr tPrefKey kPrefMJFrish = gReaderKey("MJFrish");
inline constexpr tPrefKey kPrefMJMish = gReaderKey("MJMish");
inline constexpr tPrefKey kPrefMJCFlowers = gReaderKey("MJCFlowers");
inline constexpr tPrefKey kPrefMJPenalty = gReaderKey("MJPenalty");
inline constexpr tPrefKey kPrefMJJewelHands = gReaderKey("MJJewelHands");
inline constexpr tPrefKey kPrefMJPairsHands = gReaderKey("MJPairsHands");
inline constexpr tPrefKey kPrefMJThrowerPays = gReaderKey("MJThrowerPays");
inline constexpr tPrefKey kPrefMJPayment = gReaderKey("MJPayment");
inline constexpr tPrefKey kPrefMJMinimumScore = gReaderKey("MJMinimumScore");
inline constexpr tPrefKey kPrefMJLimit = gReaderKey("MJLimit");
inline constexpr tPrefKey kPrefMJIppatsu = gReaderKey("MJIppatsu");
inline constexpr tPrefKey kPrefMJFuritenReach = gReaderKey("MJFuritenReach");
inline constexpr tPrefKey kPrefMJKuitan = gReaderKey("MJKuitan");
inline constexpr tPrefKey kPrefMJKeishiki = gReaderKey("MJKeishiki");
inline constexpr tPrefKey kPrefMJKuikae = gReaderKey("MJKuikae");
inline constexpr tPrefKey kPrefMJRedFives = gReaderKey("MJRedFives");
inline constexpr tPrefKey kPrefMJYakitori = gReaderKey("MJYakitori");
inline constexpr tPrefKey kPrefMJPaoSoku = gReaderKey("MJPaoSoku");
inline constexpr tPrefKey kPrefMJReachSentaku = gReaderKey("MJReachSentaku");
inline constexpr tPrefKey kPrefMJKanDora = gReaderKey("MJKanDora");
inline constexpr tPrefKey kPrefMJEastRoundOnly = gReaderKey("MJEastRoundOnly");
inline constexpr tPrefKey kPrefMJOpeningStake = gReaderKey("MJOpeningStake");
inline constexpr tPrefKey kPrefMJPointSpread = gReaderKey("MJPointSpread");
inline constexpr tPrefKey kPrefMJWFlowers = gReaderKey("MJWFlowers");
inline constexpr tPrefKey kPrefMJJokers = gReaderKey("MJJokers");
inline constexpr tPrefKey kPrefMJKittyOn = gReaderKey("MJKittyOn");
inline constexpr tPrefKey kPrefMJGoulash = gReaderKey("MJGoulash");
inline constexpr tPrefKey kPrefMJSpecialHandsUsage = gReaderKey("MJSpecialHandsUsage");
inline constexpr tPrefKey kPrefMJWinRestrictions = gReaderKey("MJWinRestrictions");
inline constexpr tPrefKey kPrefMJCharleston = gReaderKey("MJCharleston");
inline constexpr tPrefKey kPrefMJDoubleDice = gReaderKey("MJDoubleDice");

// Background pictures: goes up by one with each new game.
inline constexpr tPrefKey kPrefGameIndex = gIntKey("GameIndex", 0);

// Keys other parts of the game keep in the same file.
inline constexpr tPrefKey kPrefNumPlayerNames = gIntKey("NumPlayerNames", 0);
inline constexpr tPrefKey kPrefCurrentPlayerName = gIntKey("CurrentPlayerName", 0);
inline constexpr tPrefKey kPrefCurrentPlayer2Name = gIntKey("CurrentPlayer2Name", 0);
inline constexpr tPrefKey kPrefGameRadio = gIntKey("gGameRadio", 0);
inline constexpr tPrefKey kPrefCurrentNetPlayerName = gIntKey("CurrentNetPlayerName", 0);
inline constexpr tPrefKey kPrefNumNetPlayerTags = gIntKey("NumNetPlayerTags", 0);

// Stems of the network player-information sets: the stem and the set's number with at least three
// digits ("NetPlayerName000") make a text key (gNetPlayerInfoKey).
inline constexpr const char* kPrefStemNetPlayerName = "NetPlayerName";
inline constexpr const char* kPrefStemNetPlayerCity = "NetPlayerCity";
inline constexpr const char* kPrefStemNetPlayerProvince = "NetPlayerProvince";
inline constexpr const char* kPrefStemNetPlayerCountry = "NetPlayerCountry";
inline constexpr const char* kPrefStemNetPlayerSlogan = "NetPlayerSlogan";

// Not a key: the name of the saved-games folder, kept with the key names.
inline constexpr const char* kSavedGamesFolder = "Saved Games";

// --- "Corvane2 Language Preferences" ----------------------------------------------------------

inline constexpr tPrefKey kLangJapanese = gIntKey("Japanese", 0);
inline constexpr tPrefKey kLangOverrideBold = gIntKey("Override Bold", 0);
inline constexpr tPrefKey kLangOverrideItalic = gIntKey("Override Italic", 0);

// --- The accessors ----------------------------------------------------------------------------

// The key's value, through the override bag; the entry's default when absent (a kReader key needs
// the reader's default, the second form; so do the few readers that use another default).
int32_t gGetPref(const tPrefKey& key);
int32_t gGetPref(const tPrefKey& key, int32_t fallback);
tString gGetPrefString(const tPrefKey& key);
void gGetPrefString(tString& out, const tPrefKey& key, const tString& fallback);
// To the main file only; a text loses what the file refuses (gStripControlChars) first.
void gSetPref(const tPrefKey& key, int32_t value);
void gSetPrefString(const tPrefKey& key, tString value);
// A key of the language file, with the entry's default.
int32_t gGetLanguagePref(const tPrefKey& key);
// The language file says Japanese (false while it is not open).
bool gIsJapanese();
// The entry's own default as the accessors take it.
int32_t gPrefDefault(const tPrefKey& key);
tString gPrefDefaultText(const tPrefKey& key);

// Removes the units a preference value cannot hold: CR, LF, 255, '=' and 254.
void gStripControlChars(tString& text);
// The key of information set `set` for a stem: the stem and the number, at least three digits.
tString gNetPlayerInfoKey(const char* stem, int32_t set);
