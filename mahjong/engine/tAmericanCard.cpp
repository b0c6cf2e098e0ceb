// The American game's card: which card file the host sends with the options, and the files
// without which no one could win a game.
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tWholeFile.h"
#include "mahjong/engine/tGame.h"

namespace {

// Accepts the ending in upper or lower case, and needs at least one character before it, so ".crd"
// alone is refused.
bool gIsCardName(const tString& name) {
  tString lower(name);
  lower.mToLower();
  return lower.mGetLength() > 4 && lower.mFindReverse(".crd") == lower.mGetLength() - 4;
}

// The meld file, whole; false (and said) when it is missing.
bool gReadMelds(tMJStageHooks& stage, std::vector<uint8_t>& melds) {
  if (stage.mReadDataFile(tString(tAmericanGame::kMeldFile), kMaxWholeFileBytes, melds)) return true;
  stage.mReportProblem("tMJNoMeldFile", tString(tAmericanGame::kMeldFile));
  return false;
}

}  // namespace

// Keeps what follows the last slash, backslash or colon, so "a/b:c.crd" becomes "c.crd". The names
// "." and ".." become empty, since they mean folders.
tString tAmericanGame::mCardFileName(const tString& name) {
  int32_t start = 0;
  for (int32_t i = 0; i < name.mGetLength(); ++i)
    if (name[i] == u'/' || name[i] == u'\\' || name[i] == u':') start = i + 1;
  tString file = name.mSubStringFrom(start);
  const bool dots =
      file.mGetLength() > 0 && file.mGetLength() <= 2 && file[0] == u'.' && file[file.mGetLength() - 1] == u'.';
  return dots ? tString() : file;
}

// Tries the preferred card, then the default one. An empty result means neither could be read as a
// card, and mStartGame then refuses to start.
std::vector<uint8_t> tAmericanGame::mChooseCard() {
  const auto read = [&](const tString& name, std::vector<uint8_t>& text) {
    if (!gIsCardName(name)) return false;
    // A bare name lives in the card folder; only the local user's own choice names a path.
    const tString path = mCardFileName(name).mGetLength() == name.mGetLength() ? tString(kCardFolder) + name : name;
    return fStage->mReadDataFile(path, kMaxCardTextBytes, text) && fCards->mIsCard(text);
  };
  tString name = fStage->mGetPrefString("kCurrentAmericanCardPref", tString(kDefaultCardName));
  // In a network start the name loses its path, so the card can only come from the card folder.
  if (fNetwork->mIsStarting()) name = mCardFileName(name);
  std::vector<uint8_t> text;
  if (read(name, text)) return text;
  fStage->mReportProblem("tMJCardFallback", name);
  // The preference is reset too, so the next start goes straight to the default card.
  fStage->mSetPrefString("kCurrentAmericanCardPref", tString(kDefaultCardName));
  // A file that was read but rejected may have left its bytes here.
  text.clear();
  if (read(tString(kDefaultCardName), text)) return text;
  return {};
}

// Fails only when the meld file is missing; a card that does not load is just logged.
bool tAmericanGame::mLoadCardEngine() {
  std::vector<uint8_t> melds;
  if (!gReadMelds(*fStage, melds)) return false;
  if (!fCardText.empty() && !fCards->mLoadCard(melds, fCardText))
    gDebugPrintf("mah-jongg: the meld file gave no melds; no card hand can match\n");
  return true;
}

bool tAmericanGame::mTakeOptionsCard(const std::vector<uint8_t>& text) {
  if (text.empty() || text.size() > kMaxCardTextBytes || !fCards->mIsCard(text)) {
    fStage->mReportProblem("tMJNoCardFile", tString(kDefaultCardName));
    return false;
  }
  // The old text is kept until the new card's engine has loaded, so a failure leaves the previous
  // text in place.
  const std::vector<uint8_t> before = std::move(fCardText);
  fCardText = text;
  if (mLoadCardEngine()) return true;
  fCardText = before;
  return false;
}

void tAmericanGame::mOnRestored() {
  fKeepDice = 0;
  fPassCursor = 0;
  mLoadCardEngine();
  fCards->mStartHand();
}

bool tAmericanGame::mStartGame() {
  std::vector<uint8_t> melds;
  if (!gReadMelds(*fStage, melds)) return false;
  // Only the host picks a card; other machines use the text already in fCardText.
  if (fNetwork->mIsHost()) {
    std::vector<uint8_t> card = mChooseCard();
    if (card.empty()) {
      fStage->mReportProblem("tMJNoCardFile", tString(kDefaultCardName));
      return false;
    }
    fCardText = std::move(card);
  }
  if (!fCardText.empty()) fCards->mLoadCard(melds, fCardText);
  return tGame::mStartGame();
}
