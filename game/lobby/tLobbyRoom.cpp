/*
 * Keeps a game room's state in per-seat arrays and mirrors it into the player table when there is
 * one. mRefreshPlayers is the centre: it compares the connection's list with what was last shown,
 * changes the rows that differ and settles how many computer players sit beside the people.
 * mReceive handles messages between refreshes and looks senders up in the seats the last refresh
 * stored, so a chat line or version from somebody not yet listed is dropped. A computer count
 * changed by the host or by options gets its rows at the next refresh, and mReadyToLaunch judges
 * by that refresh's counts.
 */
#include "game/lobby/tLobbyRoom.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

#include "engine/core/tByteOrder.h"
#include "game/lobby/tLobbyListBoxes.h"
#include "game/net/tNetReport.h"

namespace {

// Marks an empty seat's version. A version message carries 16-bit numbers, so a received one can't
// equal it.
constexpr uint32_t kNoVersion = 0xFFFFFFFFu;
constexpr uint32_t kComputerBase = tPlayerRowInfo::kFirstComputerId;

tString gComputerName(int32_t n) { return tString(("AI #" + std::to_string(n)).c_str()); }

tPlayerRowInfo gRow(uint32_t id, const tString& name, int32_t level, uint32_t ping) {
  tPlayerRowInfo row;
  row.fId = id;
  row.fName = name;
  row.fLevel = level;
  row.fPing = ping;
  return row;
}

}  // namespace

uint16_t gLobbyMaxPlayers(int32_t kind) {
  if (kind >= kLobbyAmerican && kind <= kLobbyWestern) return 4;
  return kind == kLobbyRavelstone ? 2 : 5;
}

tLobbyRoom::tLobbyRoom(tNetListBox* table) : fTable(table) {
  // These arrays have no initial values of their own, so each must be filled here before the first
  // refresh compares against them.
  fShownId.fill(kNone);
  fShownPing.fill(FLT_MAX);
  fMajor.fill(kOldMajor);
  fMinor.fill(kOldMinor);
  fKnown.fill(false);
  fLevels.fill(tAIListElement::kNoComputer);
  fMuted.fill(kNone);
  fLaunched.fill(kNone);
}

// kNone also marks free places in these arrays, so it must be refused before the search or it
// would count as a member.
bool tLobbyRoom::mContains(const std::array<uint16_t, kSeats>& ids, uint16_t id) {
  return id != kNone && std::find(ids.begin(), ids.end(), id) != ids.end();
}

void tLobbyRoom::mForget(std::array<uint16_t, kSeats>& ids, const std::array<uint16_t, kSeats>& seated) {
  for (uint16_t& id : ids)
    if (!mContains(seated, id)) id = kNone;
}

// Finds people only, by the ids of the last refresh; computer players have no seat here. An empty
// seat holds kNone, hence the test before the search.
int32_t tLobbyRoom::mSeatOf(uint16_t id) const {
  if (id == kNone) return -1;
  for (int32_t seat = 0; seat < kSeats; ++seat)
    if (fShownId[size_t(seat)] == id) return seat;
  return -1;
}

void tLobbyRoom::mRemoveRow(uint32_t id) {
  if (fTable != nullptr) fTable->mRemovePlayer(id);
}

void tLobbyRoom::mAddComputerRow(int32_t n) {
  int32_t& level = fLevels[size_t(n - 1)];
  // A level outside 1 to 3, such as the kNoComputer left by a removed row, starts as 1. A valid
  // level set earlier by the options is kept.
  if (level < 1 || level > 3) level = 1;
  if (fTable != nullptr) fTable->mAddPlayer(gRow(kComputerBase + uint32_t(n), gComputerName(n), level, 0));
}

void tLobbyRoom::mSetKind(int32_t kind) {
  if (kind >= kLobbyAmerican && kind <= kLobbyDuvizevozir) fKind = kind;
}

void tLobbyRoom::mRefreshPlayers(const std::vector<tLobbySeatRecord>& given, uint16_t localId, uint32_t localMajor,
                                 uint32_t localMinor, double frameTime) {
  // Records beyond the fifth are dropped, and places the list doesn't fill stay at kNone, which
  // empties their seats below.
  std::array<tLobbySeatRecord, kSeats> records;
  for (size_t i = 0; i < given.size() && i < size_t(kSeats); ++i) records[i] = given[i];
  fPeople = 0;
  for (const tLobbySeatRecord& record : records)
    if (record.fId != kNone) ++fPeople;
  fLaunchedCount = 0;
  // The computer players fill the table's seats; the host chooses them only in the races.
  if (fKind >= kLobbyAmerican && fKind <= kLobbyWestern) fComputers = 4 - fPeople;
  // This and the line above can go negative, for example 4 - 5 = -1 with five people in a
  // four-player kind; the clamp makes that 0. In the races it trims the host's count: 3 computers
  // beside 3 people become 2.
  if (fKind == kLobbyRavelstone) fComputers = 2 - fPeople;
  fComputers = std::clamp(fComputers, 0, kSeats - fPeople);
  // Surplus computer rows go before any person's row is added, because the table ignores a row
  // beyond its five.
  for (int32_t n = 1; n <= kSeats; ++n)
    if (n > fComputers && n <= fComputersShown) {
      mRemoveRow(kComputerBase + uint32_t(n));
      fLevels[size_t(n - 1)] = tAIListElement::kNoComputer;
    }
  for (int32_t seat = 0; seat < kSeats; ++seat) {
    const tLobbySeatRecord& record = records[size_t(seat)];
    const tString name = tString::mFromUTF8(record.fName);
    if (record.fId != kNone) {
      // fLaunched remembers whose launch was announced, so the chat gets a line only when the
      // state changes and not at every refresh.
      if (record.fLaunched == 0 && mContains(fLaunched, record.fId)) {
        *std::find(fLaunched.begin(), fLaunched.end(), record.fId) = kNone;
        mAddChatLine(tString("SYSTEM"), name + tString(" has unlaunched."));
      } else if (record.fLaunched != 0) {
        ++fLaunchedCount;
        if (!mContains(fLaunched, record.fId)) {
          const auto free = std::find(fLaunched.begin(), fLaunched.end(), kNone);
          if (free != fLaunched.end()) *free = record.fId;
          mAddChatLine(tString("SYSTEM"), name + tString(" has launched."));
        }
      }
    }
    uint16_t& shown = fShownId[size_t(seat)];
    // Only a seat whose player or ping changed touches the table. A changed name alone updates
    // fNames below but not the row.
    if (record.fId != shown || record.fPing != fShownPing[size_t(seat)]) {
      if (shown != kNone && record.fId == kNone) {
        mRemoveRow(shown);
        fMajor[size_t(seat)] = kOldMajor;
        fMinor[size_t(seat)] = kOldMinor;
        fKnown[size_t(seat)] = false;
      }
      if (record.fId != kNone) {
        // The clamp keeps the conversion to an unsigned integer in range; a ping below 1 becomes
        // 0, which its cell shows as " - ".
        const tPlayerRowInfo row =
            gRow(record.fId, name, tAIListElement::kNoComputer, uint32_t(std::clamp(record.fPing, 0.0f, 1e9f)));
        // A new player must not inherit the version of whoever sat here before, so the seat
        // returns to 205.2, not known, until his own message comes.
        if (record.fId != shown) {
          fMajor[size_t(seat)] = kOldMajor;
          fMinor[size_t(seat)] = kOldMinor;
          fKnown[size_t(seat)] = false;
        }
        if (fTable != nullptr) {
          // A seat that another player took gets his row anew, keyed by his id.
          if (shown != kNone && record.fId != shown) fTable->mRemovePlayer(shown);
          if (shown == kNone || record.fId != shown)
            fTable->mAddPlayer(row);
          else
            fTable->mUpdatePlayer(shown, row);
        }
      }
      shown = record.fId;
      fShownPing[size_t(seat)] = record.fPing;
    }
    fNames[size_t(seat)] = record.fId != kNone ? record.fName : std::string();
  }
  // Must follow the seat loop, which has just brought fShownId up to date. Dropping those who left
  // frees their places and keeps an old mute or launch mark from falling on a later player with
  // the same id.
  mForget(fMuted, fShownId);
  mForget(fLaunched, fShownId);
  // Compares with the count shown before this refresh, so fComputersShown may only be set
  // afterwards. Going from 1 to 3 adds the rows of n = 2 and n = 3.
  for (int32_t n = 1; n <= kSeats; ++n)
    if (n <= fComputers && n > fComputersShown) mAddComputerRow(n);
  fComputersShown = fComputers;
  for (int32_t seat = 0; seat < kSeats; ++seat) {
    if (fShownId[size_t(seat)] == kNone) {
      // Empty seats get kNoVersion so that mVersionsAgree skips them. The local seat is written at
      // each refresh, as its version comes from the caller and not from a message.
      fMajor[size_t(seat)] = fMinor[size_t(seat)] = kNoVersion;
      fKnown[size_t(seat)] = false;
    } else if (fShownId[size_t(seat)] == localId) {
      fMajor[size_t(seat)] = localMajor;
      fMinor[size_t(seat)] = localMinor;
      fKnown[size_t(seat)] = true;
    }
  }
  // fRenamed stays set, so the time alone ends this: renamed at 10,000,000, a refresh at
  // 14,999,999 still requests the launch and one at 15,000,000 doesn't. A request withdrawn
  // meanwhile comes back at the next refresh.
  if (fRenamed && frameTime < fRenamedAt + kRenameLaunchMicros) fLaunchRequested = true;
}

void tLobbyRoom::mReceive(const tKavoConnection::tMessage& message, uint16_t host) {
  const uint16_t sender = message.mSender();
  switch (message.mCode()) {
    case kCodeChat: {
      const int32_t seat = mSeatOf(sender);
      if (seat < 0 || mIsMuted(sender)) {
        gNetReport("tLobbyRoom - a chat line from %u dropped\n", unsigned(sender));
        return;
      }
      // The speaker's name is taken from the seat table, not from the message, so a sender can't
      // speak under a name of his choosing.
      mAddChatLine(tString::mFromUTF8(fNames[size_t(seat)]), mChatText(message));
      return;
    }
    case kCodeKick:
      // Without a host both ids could be kNone and match, hence the second test.
      if (sender == host && host != kNone) fKicked = true;
      return;
    case tKavoConnection::kCodeOptions: {
      tNetOptions options;
      if (gDecodeNetOptions(message, options)) mApplyOptions(options, sender, host);
      return;
    }
    case kCodeVersion: {
      const uint16_t id = gReadLE16(message.fBytes + 4);
      const int32_t seat = mSeatOf(id);
      // A machine speaks for its own player only.
      if (seat < 0 || id != sender) return;
      fMajor[size_t(seat)] = gReadLE16(message.fBytes + 6);
      fMinor[size_t(seat)] = gReadLE16(message.fBytes + 8);
      fKnown[size_t(seat)] = true;
      return;
    }
    default: return;
  }
}

bool tLobbyRoom::mAddChatLine(const tString& speaker, const tString& text) {
  if (text.mGetLength() == 0) return false;
  ++fChatLines;
  // The count is raised first, so the 101st line cuts the history after its first line break and
  // the count returns to 100.
  if (fChatLines > kMaxChatLines) {
    const std::string history = fChat.mToUTF8();
    const size_t end = history.find('\n');
    fChat = end == std::string::npos ? tString() : tString::mFromUTF8(history.substr(end + 1));
    --fChatLines;
  }
  // The break goes before a line, never after the last one; mChatTail relies on this when it
  // counts breaks from the end.
  if (fChat.mGetLength() != 0) fChat += "\n";
  fChat += speaker + tString(": ") + text;
  return true;
}

tString tLobbyRoom::mChatTail(uint32_t lines) const {
  const std::string history = fChat.mToUTF8();
  size_t start = history.size();
  // Walks back until the break before the wanted lines: for "a\nb\nc" and 2 lines it stops at the
  // second break from the end, leaving "b\nc". With fewer lines, start reaches 0 and the whole
  // history is returned.
  for (uint32_t seen = 0; start > 0; --start)
    if (history[start - 1] == '\n' && ++seen == lines) break;
  return tString::mFromUTF8(history.substr(start));
}

tKavoConnection::tMessage tLobbyRoom::mChatMessage(const tString& text) {
  tKavoConnection::tMessage message;
  message.mSetCode(kCodeChat);
  std::string bytes = text.mToUTF8();
  // The cut moves back while it stands on a UTF-8 continuation byte, so no character is split: one
  // filling bytes 197 to 199 is left out whole, and 197 bytes are sent instead of 198.
  size_t cut = std::min(bytes.size(), kMaxChatText);
  while (cut > 0 && cut < bytes.size() && (uint8_t(bytes[cut]) & 0xC0) == 0x80) --cut;
  std::memcpy(message.fBytes + 4, bytes.data(), cut);
  return message;
}

tString tLobbyRoom::mChatText(const tKavoConnection::tMessage& message) {
  const char* text = reinterpret_cast<const char*>(message.fBytes + 4);
  return tString::mFromUTF8(std::string(text, strnlen(text, kMaxChatText)));
}

tKavoConnection::tMessage tLobbyRoom::mVersionMessage(uint16_t id, uint32_t major, uint32_t minor) {
  tKavoConnection::tMessage message;
  message.mSetCode(kCodeVersion);
  gWriteLE16(message.fBytes + 4, id);
  gWriteLE16(message.fBytes + 6, uint16_t(major));
  gWriteLE16(message.fBytes + 8, uint16_t(minor));
  return message;
}

tKavoConnection::tMessage tLobbyRoom::mKickMessage() {
  tKavoConnection::tMessage message;
  message.mSetCode(kCodeKick);
  return message;
}

tNetOptions tLobbyRoom::mOptions(const tNetOptions& base) const {
  tNetOptions options = base;
  options.fKind = uint8_t(fKind);
  options.fComputers = uint8_t(std::clamp(fComputers, 0, int32_t(tNetOptions::kMaxComputers)));
  for (int32_t n = 0; n < kSeats; ++n) {
    const int32_t level = fLevels[size_t(n)];
    // A place without a computer player holds 4, which goes out as 1, the level mAddComputerRow
    // would start it with.
    options.fLevels[n] = uint8_t(level >= 1 && level <= 3 ? level : 1);
  }
  return options;
}

bool tLobbyRoom::mApplyOptions(const tNetOptions& options, uint16_t sender, uint16_t host) {
  if (sender != host || host == kNone) {
    gNetReport("tLobbyRoom - options from %u, not the host, ignored\n", unsigned(sender));
    return false;
  }
  mSetKind(options.fKind);
  // Limits the count by the people this machine last saw; the next refresh clamps it again with
  // the new list.
  const int32_t computers = std::clamp(int32_t(options.fComputers), 0, kSeats - fPeople);
  // The races' count is the host's; the tables' the refresh computes from the people.
  if (fKind == kLobbyCorvane || fKind == kLobbyDuvizevozir) fComputers = computers;
  for (int32_t n = 1; n <= kSeats; ++n) {
    const int32_t level = std::clamp(int32_t(options.fLevels[n - 1]), 1, 3);
    int32_t& mine = fLevels[size_t(n - 1)];
    if (mine == level) continue;
    // Only a row that is in the table now and will stay is replaced. For the others the stored
    // level is enough, since the next refresh adds or removes them.
    const bool shown = n <= fComputers && n <= fComputersShown;
    // Stored before the row is added again, because mAddComputerRow reads the level from fLevels.
    mine = level;
    if (shown) {
      mRemoveRow(kComputerBase + uint32_t(n));
      mAddComputerRow(n);
    }
  }
  return true;
}

bool tLobbyRoom::mAddComputer(bool isHost) {
  // Checked before adding, so 3 people and 1 computer still accept another, making five, while 3
  // and 2 refuse.
  if (!isHost || (fKind != kLobbyCorvane && fKind != kLobbyDuvizevozir) || fPeople + fComputers > 4) return false;
  ++fComputers;
  return true;
}

bool tLobbyRoom::mRemoveComputer(bool isHost) {
  if (!isHost || (fKind != kLobbyCorvane && fKind != kLobbyDuvizevozir) || fComputers < 1) return false;
  // The next refresh takes away the highest-numbered computer player, as rows are kept for 1 up to
  // the count.
  --fComputers;
  return true;
}

bool tLobbyRoom::mSetComputerLevel(uint32_t id, int32_t level) {
  // Numbering starts at 1, so the base id itself is no computer: with two shown, only 64002 and
  // 64003 pass.
  if (id <= kComputerBase || id > kComputerBase + uint32_t(fComputersShown) || level < 1 || level > 3) return false;
  const int32_t n = int32_t(id - kComputerBase);
  fLevels[size_t(n - 1)] = level;
  if (fTable != nullptr) fTable->mUpdatePlayer(id, gRow(id, gComputerName(n), level, 0));
  return true;
}

bool tLobbyRoom::mIsMuted(uint16_t id) const { return mContains(fMuted, id); }

// True means that the mute was changed, either way; mIsMuted tells the new state.
bool tLobbyRoom::mToggleMute(uint16_t id) {
  if (mSeatOf(id) < 0) return false;
  const auto at = std::find(fMuted.begin(), fMuted.end(), id);
  if (at != fMuted.end()) {
    *at = kNone;
    return true;
  }
  const auto free = std::find(fMuted.begin(), fMuted.end(), kNone);
  if (free == fMuted.end()) return false;
  *free = id;
  return true;
}

bool tLobbyRoom::mMayKick(uint16_t id, bool isHost) const { return isHost && mSeatOf(id) >= 0; }

bool tLobbyRoom::mVersionsAgree() const {
  uint32_t seen = kNoVersion;
  for (int32_t seat = 0; seat < fPeople && seat < kSeats; ++seat) {
    const uint32_t major = fMajor[size_t(seat)];
    // A seat still waiting for its version message is passed over, so 206, an unconfirmed 205 and
    // 206 agree. Minor versions aren't compared.
    if (major == kNoVersion || !fKnown[size_t(seat)]) continue;
    if (seen != kNoVersion && major != seen) return false;
    seen = major;
  }
  return true;
}

// Doesn't ask whether the version is known, so a seat still waiting for its player's message
// counts too.
bool tLobbyRoom::mAnySeatAtOldVersion() const {
  for (int32_t seat = 0; seat < kSeats; ++seat)
    if (fShownId[size_t(seat)] != kNone && fMajor[size_t(seat)] == kOldMajor && fMinor[size_t(seat)] == kOldMinor)
      return true;
  return false;
}

std::vector<tString> tLobbyRoom::mVersionLines() const {
  std::vector<tString> lines;
  for (int32_t seat = 0; seat < kSeats; ++seat) {
    if (fShownId[size_t(seat)] == kNone) continue;
    const std::string line = fNames[size_t(seat)] + " has version " + std::to_string(int32_t(fMajor[size_t(seat)])) +
                             "." + std::to_string(int32_t(fMinor[size_t(seat)])) + ".";
    lines.push_back(tString::mFromUTF8(line));
  }
  lines.push_back(tString(" Game may not work properly."));
  return lines;
}

bool tLobbyRoom::mToggleLaunch() {
  fLaunchRequested = !fLaunchRequested;
  return fLaunchRequested;
}

// Compares the names byte by byte, so a difference in case is enough. Computer players' names
// aren't looked at.
bool tLobbyRoom::mNamesDistinct() const {
  for (int32_t a = 0; a < kSeats; ++a)
    for (int32_t b = a + 1; b < kSeats; ++b)
      if (fShownId[size_t(a)] != kNone && fShownId[size_t(b)] != kNone && fNames[size_t(a)] == fNames[size_t(b)])
        return false;
  return true;
}

bool tLobbyRoom::mReadyToLaunch() const {
  // The test against 0 keeps an empty room, where 0 launched equals 0 people, from launching.
  return fLaunchRequested && mLaunchEnabled() && fLaunchedCount != 0 && fLaunchedCount == fPeople && mNamesDistinct();
}
