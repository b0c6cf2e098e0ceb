// The American card the host sends: a network preference keeps only its file name inside the card
// folder, only a ".crd" that parses and fits is sent, else the default card with a message; and a
// missing card or meld file refuses the game.
#include <map>
#include <string>

#include "mahjong/engine/tests/tMJTestSupport.h"

namespace {

// Runs the American game's start against an in-memory file store and preference map, then checks
// which card text went out. tCardServices stands in for the host's services: it serves files and
// text preferences from maps and logs reads, problem reports and sent card texts. tCardParser
// decides what counts as a card. A test fills the maps, installs both fakes with gInstallFakes and
// only then calls mStartGame, because the start is what reads the preference and the files.
class tCardServices : public tFakeMJServices {
 public:
  tString mGetPrefString(const char* key, const tString& fallback) override {
    const auto at = fTextPrefs.find(key);
    return at == fTextPrefs.end() ? fallback : at->second;
  }
  void mSetPrefString(const char* key, const tString& value) override { fTextPrefs[key] = value; }
  bool mReadDataFile(const tString& path, size_t limit, std::vector<uint8_t>& bytes) override {
    fRead.push_back(path.mGetCString());
    const auto at = fFiles.find(path.mGetCString());
    // A file over the caller's limit fails just like a missing one and leaves bytes untouched, so
    // the game cannot tell the two apart here.
    if (at == fFiles.end() || at->second.size() > limit) return false;
    bytes.assign(at->second.begin(), at->second.end());
    return true;
  }
  void mReportProblem(const char* tag, const tString& detail) override {
    // Tag and detail are joined by one space, so an expected entry reads like "tMJCardFallback
    // gone.crd".
    fProblems.push_back(std::string(tag) + " " + detail.mGetCString());
  }
  void mSendOptions(const tGame&, const std::vector<uint8_t>& cardText) override {
    fSent.emplace_back(cardText.begin(), cardText.end());
  }
  std::map<std::string, tString> fTextPrefs;
  // This default card text does not begin with "CARD", so tCardParser would refuse it; tests that
  // start an American game replace it first.
  std::map<std::string, std::string> fFiles{{"melds.cd", "M"}, {"Cards/2000.crd", "DEFAULT"}};
  std::vector<std::string> fRead, fProblems, fSent;
};

// Only texts that begin with "CARD" parse as a card.
class tCardParser : public tFakeCards {
 public:
  bool mIsCard(const std::vector<uint8_t>& text) override {
    // The size test comes first because begin() + 4 would run past the end of a shorter text.
    return text.size() >= 4 && std::string(text.begin(), text.begin() + 4) == "CARD";
  }
};

TEST(tAmericanCard, TheFileNameAloneIsKept) {
  // The name is what follows the last slash, backslash or colon, so "C:x.crd" gives "x.crd". A
  // last part of ".." gives an empty name, which keeps a parent folder from passing as a file.
  for (const auto& [given, kept] :
       std::vector<std::pair<const char*, const char*>>{{"2010.crd", "2010.crd"},
                                                        {"../../etc/passwd", "passwd"},
                                                        {"/home/u/My Cards/mine.crd", "mine.crd"},
                                                        {"C:\\cards\\x.crd", "x.crd"},
                                                        {"C:x.crd", "x.crd"},
                                                        {"..", ""},
                                                        {"dir/..", ""},
                                                        {"", ""}}) {
    EXPECT_EQ(std::string(tAmericanGame::mCardFileName(tString(given)).mGetCString()), kept) << given;
  }
}

// Without the network flag a full path is read as given, while a bare name is looked up under
// "Cards/". With the flag "/home/u/mine.crd" becomes "Cards/mine.crd", even though the store holds
// a card at both places. After a fallback the stored preference is "2000.crd"; when nothing was
// stored, nothing is written.
TEST(tAmericanCard, TheHostSendsOnlyACardThatReadsElseTheDefaultAndSaysSo) {
  struct tCase {
    const char* fPref;  // none: no stored preference
    bool fNetwork;
    std::map<std::string, std::string> fFiles;
    std::string fSent;
    std::vector<std::string> fProblems;
    const char* fPrefAfter;
  };
  // With "CARD" in front this text would parse, so its size alone makes the big.crd case fall
  // back.
  const std::string huge(tGame::kMaxCardTextBytes + 1, 'C');
  const tCase cases[] = {
      {nullptr, false, {}, "DEFAULT", {}, nullptr},
      {"2010.crd", false, {{"Cards/2010.crd", "CARD 2010"}}, "CARD 2010", {}, "2010.crd"},
      {"/home/u/mine.crd", false, {{"/home/u/mine.crd", "CARD mine"}}, "CARD mine", {}, "/home/u/mine.crd"},
      // From the network: only the file name, inside the card folder.
      {"/home/u/mine.crd",
       true,
       {{"/home/u/mine.crd", "CARD mine"}, {"Cards/mine.crd", "CARD in cards"}},
       "CARD in cards",
       {},
       "/home/u/mine.crd"},
      {"../../secret.crd",
       true,
       {{"../../secret.crd", "CARD x"}},
       "DEFAULT",
       {"tMJCardFallback secret.crd"},
       "2000.crd"},
      {"notes.txt", false, {{"Cards/notes.txt", "CARD txt"}}, "DEFAULT", {"tMJCardFallback notes.txt"}, "2000.crd"},
      {"bad.crd", false, {{"Cards/bad.crd", "garbage"}}, "DEFAULT", {"tMJCardFallback bad.crd"}, "2000.crd"},
      {"big.crd", false, {{"Cards/big.crd", "CARD" + huge}}, "DEFAULT", {"tMJCardFallback big.crd"}, "2000.crd"},
      {"gone.crd", false, {}, "DEFAULT", {"tMJCardFallback gone.crd"}, "2000.crd"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.fPref != nullptr ? c.fPref : "(none)") << " network " << c.fNetwork);
    tCardServices fake;
    tCardParser cards;
    // The case's own files go in first and the default card last, in a form that parses.
    for (const auto& [name, text] : c.fFiles) fake.fFiles[name] = text;
    fake.fFiles["Cards/2000.crd"] = "CARD DEFAULT";
    if (c.fPref != nullptr) fake.fTextPrefs["kCurrentAmericanCardPref"] = tString(c.fPref);
    fake.fNetworkGame = c.fNetwork;
    // The game is declared after the fakes, so it is destroyed before them.
    std::unique_ptr<tGame> game = gNewGame(kMJAmerican);
    gInstallFakes(*game, fake, &cards);
    ASSERT_TRUE(game->mStartGame());
    // Exactly one send is required before fSent[0] is read; an empty list would make that index
    // invalid.
    ASSERT_EQ(fake.fSent.size(), 1u);
    // "DEFAULT" in the table is shorthand for the text "CARD DEFAULT" stored above.
    EXPECT_EQ(fake.fSent[0], c.fSent == "DEFAULT" ? "CARD DEFAULT" : c.fSent);
    EXPECT_EQ(fake.fProblems, c.fProblems);
    const auto pref = fake.fTextPrefs.find("kCurrentAmericanCardPref");
    if (c.fPrefAfter == nullptr) {
      EXPECT_EQ(pref, fake.fTextPrefs.end());
    } else {
      // A case that gets here stored a preference before the start, so the key is there to be
      // found.
      EXPECT_EQ(std::string(pref->second.mGetCString()), c.fPrefAfter);
    }
    // The game must keep the very bytes it sent, since fCardText is also what its state record
    // holds.
    EXPECT_EQ(std::string(static_cast<tAmericanGame&>(*game).fCardText.begin(),
                          static_cast<tAmericanGame&>(*game).fCardText.end()),
              fake.fSent[0]);
  }
}

TEST(tAmericanCard, AMissingCardOrMeldFileRefusesTheGame) {
  struct tCase {
    const char* fMissing;
    const char* fProblem;
  };
  for (const tCase& c :
       {tCase{"melds.cd", "tMJNoMeldFile melds.cd"}, tCase{"Cards/2000.crd", "tMJNoCardFile 2000.crd"}}) {
    SCOPED_TRACE(c.fMissing);
    tCardServices fake;
    // The default card is made valid before the erase. In the other order the second case would
    // put its missing file back.
    fake.fFiles["Cards/2000.crd"] = "CARD DEFAULT";
    fake.fFiles.erase(c.fMissing);
    tCardParser cards;
    std::unique_ptr<tGame> game = gNewGame(kMJAmerican);
    gInstallFakes(*game, fake, &cards);
    // A recognisable number: if it is still 17 after the refusal, the start did not reset the
    // counter.
    game->fMoveNumber = 17;
    EXPECT_FALSE(game->mStartGame());
    EXPECT_TRUE(fake.fSent.empty());
    EXPECT_EQ(fake.fProblems.back(), c.fProblem);
    EXPECT_EQ(game->fMoveNumber, 17);  // the game was not started
  }
  // The other rule sets need neither file.
  tCardServices fake;
  // With both files gone the Chinese game still sends its options once, with an empty card text.
  fake.fFiles.clear();
  std::unique_ptr<tGame> game = gNewGame(kMJChinese);
  gInstallFakes(*game, fake);
  EXPECT_TRUE(game->mStartGame());
  EXPECT_EQ(fake.fSent, std::vector<std::string>{""});
  EXPECT_TRUE(fake.fProblems.empty());
}

}  // namespace
