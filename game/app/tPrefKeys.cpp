/*
 * Reads and writes preferences through typed keys, checking the type on each access so that a key
 * is not used as both integer and text. Reads of the main file go through the stage when one
 * exists, which lets its override bag answer first; writes go straight to the file. Defaults come
 * from the key's own rule unless the caller passes a fallback.
 */
#include "game/app/tPrefKeys.h"

#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/foundation/tPrefsStore.h"
#include "game/app/tMyStage.h"

namespace {

void gCheckType(const tPrefKey& key, ePrefType type) {
  J8_ASSERT(key.fType == type, "A preference key is read or written as the other type");
}

}  // namespace

bool gIsJapanese() { return gLanguagePrefs.mIsOpen() && gLanguagePrefs.mGetInt(tString(kLangJapanese.fName), 0) != 0; }

int32_t gPrefDefault(const tPrefKey& key) {
  gCheckType(key, ePrefType::kInt);
  J8_ASSERT(key.fRule != ePrefDefault::kReader, "This preference key's reader gives its default");
  if (key.fRule == ePrefDefault::kByLanguage && gIsJapanese()) return key.fJapaneseDefault;
  return key.fDefault;
}

tString gPrefDefaultText(const tPrefKey& key) {
  gCheckType(key, ePrefType::kText);
  if (key.fRule == ePrefDefault::kTagText) return gTextForTag(key.fDefaultText);
  return tString::mFromUTF8(key.fDefaultText);
}

// The default is worked out before the read, so a kReader key fails here even when the file holds
// a value for it.
int32_t gGetPref(const tPrefKey& key) { return gGetPref(key, gPrefDefault(key)); }

int32_t gGetPref(const tPrefKey& key, int32_t fallback) {
  gCheckType(key, ePrefType::kInt);
  const tString name(key.fName);
  if (const tMyStage* stage = gGetMyStage()) return stage->mGetPrefIntImpl(name, fallback);
  return gMainPrefs.mGetInt(name, fallback);
}

tString gGetPrefString(const tPrefKey& key) {
  tString out;
  gGetPrefString(out, key, gPrefDefaultText(key));
  return out;
}

void gGetPrefString(tString& out, const tPrefKey& key, const tString& fallback) {
  gCheckType(key, ePrefType::kText);
  const tString name(key.fName);
  if (const tMyStage* stage = gGetMyStage())
    out = stage->mGetPrefStringImpl(name, fallback);
  else
    out = gMainPrefs.mGetStringItem(name, fallback);
}

void gSetPref(const tPrefKey& key, int32_t value) {
  gCheckType(key, ePrefType::kInt);
  // While the stage's bag holds this key, reads go on returning the bag's value, not the one
  // written here.
  gMainPrefs.mSetInt(tString(key.fName), value);
}

void gSetPrefString(const tPrefKey& key, tString value) {
  gCheckType(key, ePrefType::kText);
  // The value is this function's own copy, so the caller's text keeps its characters.
  gStripControlChars(value);
  gMainPrefs.mSetString(tString(key.fName), value);
}

int32_t gGetLanguagePref(const tPrefKey& key) {
  gCheckType(key, ePrefType::kInt);
  return gLanguagePrefs.mGetInt(tString(key.fName), key.fDefault);
}

void gStripControlChars(tString& text) { tPrefsStore::mStripChars(text); }

tString gNetPlayerInfoKey(const char* stem, int32_t set) {
  tString key(stem);
  // Stem "NetPlayerName" and set 7 give "NetPlayerName007".
  key.mAppendNumber(set, 3);
  return key;
}
