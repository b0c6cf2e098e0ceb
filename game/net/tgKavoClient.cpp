/*
 * Connects the session library to the network part: mOpen obtains the library through the opener,
 * and players and messages are then translated between library ids and the part's player numbers.
 * mIdle carries incoming data, joins, leaves and a lost connection to fPart, and mTransmit carries
 * packets the other way. Both ends rely on a leading byte that marks engine frames. Until the
 * library is open, mIdle and mTransmit quietly do nothing, while creating, destroying or
 * enumerating players throws. fHostId is set by an election and consulted when a player leaves.
 */
#include "game/net/tgKavoClient.h"

#include <string>

#include "game/net/tNetPart.h"
#include "game/net/tNetReport.h"

namespace {

// The line is passed in so that the error names the place that detected it, not this helper.
[[noreturn]] void gThrow(const std::string& message, int32_t line) { throw tNetLayerError(message, __FILE__, line); }

// First byte of each frame sent by mTransmit and required by mIdle. Changing it on one machine
// only makes the others drop its packets.
constexpr uint8_t kEngineFrame = 'D';

}  // namespace

tgKavoClient::tgKavoClient(tOpener opener) : tNetClient(tString::mFromUTF8(kName)), fOpener(std::move(opener)) {}

tgKavoClient::~tgKavoClient() = default;

void tgKavoClient::mConnectServer() { gThrow("mConnectServer - Function Not Available", __LINE__); }
void tgKavoClient::mDisconnectServer() { gThrow("mDisconnectServer - Function Not Available", __LINE__); }

// An empty name means any open library will do, so repeated calls keep the current one, resumed or
// not. A name always replaces it.
void tgKavoClient::mOpen(const std::string& frozenFile) {
  if (fLibrary != nullptr && frozenFile.empty()) return;
  // The old library is released before the new one is opened, so the two never exist together. If
  // the opener fails, fLibrary stays null and fResumed keeps its former value.
  fLibrary.reset();
  std::string error;
  fLibrary = fOpener(frozenFile, error);
  if (fLibrary == nullptr) gThrow("mCheckDP - " + error, __LINE__);
  fResumed = !frozenFile.empty();
}

void tgKavoClient::mEnableTransport(int32_t, const tString& option) {
  mOpen(option.mToUTF8());
  if (!fResumed) return;
  auto session = std::make_unique<tNetSession>();
  session->fName = tString::mFromUTF8("resumed");
  // The session record has to exist before the election, which writes its result into the current
  // session, and the players are recorded before it as well.
  fPart->mAddSession(std::move(session), false);
  mEnumeratePlayers();
  mElectHost();
}

void tgKavoClient::mDisableTransport(int32_t) {
  if (fLibrary != nullptr) fLibrary->mCloseSession();
  fLibrary.reset();
  fResumed = false;
}

// Can be called repeatedly for the same player: an id that already has a record is skipped, so a
// listing and a join message may overlap without making duplicates.
void tgKavoClient::mReport(const tSessionLibrary::tPlayer& player) {
  if (player.fId == tSessionLibrary::kNoPlayer) return;
  if (fPart->mFindPlayerByLibraryId(player.fId) != nullptr) return;
  gNetReport("Kavolink - player %u %s%s in the session\n", unsigned(player.fId), player.fName.c_str(),
             player.fLocal ? " (this machine)" : "");
  auto record = std::make_unique<tNetPlayer>();
  record->fLibraryId = player.fId;
  record->fName = tString::mFromUTF8(player.fName);
  fPart->mAddPlayerRecord(std::move(record), player.fLocal);
}

void tgKavoClient::mEnumeratePlayers() {
  if (fLibrary == nullptr) gThrow("mEnumeratePlayers - fKavoDP == NULL", __LINE__);
  for (const tSessionLibrary::tPlayer& player : fLibrary->mListPlayers()) mReport(player);
}

void tgKavoClient::mElectHost() {
  // Doubles as the starting maximum and the mark for nobody found, which requires it to be above
  // the ids of real players.
  uint16_t lowest = tSessionLibrary::kNoPlayer;
  bool local = false;
  for (const tSessionLibrary::tPlayer& player : fLibrary->mListPlayers()) {
    // Records under reserved names are not people and can't be host. With a reserved name at id 4,
    // a local player at 7 and a remote one at 9, the host is 7 and the session is marked local.
    if (tNetPart::mIsReservedName(tString::mFromUTF8(player.fName))) continue;
    if (player.fId < lowest) {
      lowest = player.fId;
      local = player.fLocal;
    }
  }
  if (lowest == tSessionLibrary::kNoPlayer) gThrow("mCheckDP - host == NULL ", __LINE__);
  fHostId = lowest;
  if (tNetSession* session = fPart->mGetCurrentSession()) session->fLocal = local ? 1 : 0;
}

void tgKavoClient::mCreatePlayer(const tString& name) {
  if (fLibrary == nullptr) gThrow("mCreatePlayer - fKavoDP == NULL", __LINE__);
  uint16_t id = tSessionLibrary::kNoPlayer;
  const int32_t result = fLibrary->mCreatePlayer(name.mToUTF8(), id);
  // Another machine may have been faster with the host record: the part looks for it after.
  if (result == kSessionNameTaken && name.mToUTF8() == tNetPart::kHostRecordName) return;
  // A taken name is an error for an ordinary player and throws here with the rest, before any
  // record is made.
  if (result != kSessionOk)
    gThrow("mCreatePlayer - dpCreatePlayer failed on error #" + std::to_string(result), __LINE__);
  mReport(tSessionLibrary::tPlayer{id, name.mToUTF8(), true});
}

void tgKavoClient::mDestroyPlayer(const tNetPlayer& player) {
  if (fLibrary == nullptr) gThrow("mDestroyPlayer - fKavoDP == NULL", __LINE__);
  const int32_t result = fLibrary->mDestroyPlayer(player.fLibraryId);
  // A player the library no longer knows is already gone, which is the result wanted.
  if (result != kSessionOk && result != kSessionNoSuchPlayer)
    gThrow("mDestroyPlayer - dpDestroyPlayer failed on error #" + std::to_string(result), __LINE__);
}

void tgKavoClient::mCreateSession(const tString& name) {
  mOpen("");
  const int32_t result = fLibrary->mCreateSession(name.mToUTF8());
  if (result != kSessionOk) gThrow("mCreateSession - error #" + std::to_string(result), __LINE__);
  auto session = std::make_unique<tNetSession>();
  session->fName = name;
  // Recorded only after the library has succeeded, so a failed creation leaves no session behind
  // in the part.
  fPart->mAddSession(std::move(session), true);
}

bool tgKavoClient::mJoinSession(const tNetSession& session) {
  mOpen("");
  // True means failure here. Nothing has been recorded at this point, so the caller can try
  // another session.
  if (fLibrary->mJoinSession(session.fName.mToUTF8()) != kSessionOk) return true;
  auto joined = std::make_unique<tNetSession>();
  joined->fName = session.fName;
  fPart->mAddSession(std::move(joined), false);
  mEnumeratePlayers();
  return false;
}

void tgKavoClient::mDestroySession(const tString&) {
  // The library stays open, so a later create or join can reuse it through mOpen.
  if (fLibrary != nullptr) fLibrary->mCloseSession();
}

void tgKavoClient::mIdle() {
  if (fLibrary == nullptr) return;
  // Bounded: what arrives while these are handled waits for the next pump.
  for (int32_t i = 0; i < 512; ++i) {
    tSessionLibrary::tMessage message;
    if (fLibrary->mReceive(message) != kSessionOk) return;
    switch (message.fKind) {
      case tSessionLibrary::tMessage::kData: {
        // The relay tells of a join before the player's first message: an id without a record
        // is no player of this session.
        const tNetPlayer* from = fPart->mFindPlayerByLibraryId(message.fFrom);
        const tNetPlayer* to = fPart->mFindPlayerByLibraryId(message.fTo);
        // Both ends need a record and the target must be on this machine; otherwise there are no
        // player numbers to file the packet under.
        if (from == nullptr || to == nullptr || to->fLocal == 0) {
          gNetReport("Kavolink - a message from id %u to id %u, not a player here, dropped\n", unsigned(message.fFrom),
                     unsigned(message.fTo));
          break;
        }
        if (message.fBytes.empty() || message.fBytes[0] != kEngineFrame) {
          gNetReport("Kavolink - a frame that is no engine packet from id %u dropped\n", unsigned(message.fFrom));
          break;
        }
        // The marker is stripped, so a frame of 21 bytes becomes a packet of 20, and a frame
        // holding only the marker becomes an empty one.
        fPart->mAddPacket(from->fNumber, to->fNumber, message.fBytes.data() + 1, message.fBytes.size() - 1);
        break;
      }
      case tSessionLibrary::tMessage::kPlayerJoined:
        // Joins announced by the library are recorded as remote. This machine's own player gets
        // its record in mCreatePlayer.
        mReport(tSessionLibrary::tPlayer{message.fFrom, message.fName, false});
        break;
      case tSessionLibrary::tMessage::kPlayerLeft: {
        const tNetPlayer* gone = fPart->mFindPlayerByLibraryId(message.fFrom);
        if (gone == nullptr) {
          gNetReport("Kavolink - a leave of unknown id %u ignored\n", unsigned(message.fFrom));
          break;
        }
        // Read before the record is destroyed, because the election must wait until the leaver is
        // out of the way. Only a resumed session elects a new host here.
        const bool wasHost = gone->fLibraryId == fHostId;
        fPart->mRefreshPlayers();
        fPart->mDestroyPlayer(gone->fNumber);
        if (wasHost && fResumed) mElectHost();
        break;
      }
      // Returns instead of breaking, so nothing more is received in this call once the part has
      // been told.
      case tSessionLibrary::tMessage::kConnectionLost: fPart->mConnectionLost(); return;
    }
  }
}

// Returns false on every path; a lost connection is signalled through fPart instead, and other
// send errors are ignored.
bool tgKavoClient::mTransmit(const tPacket& packet) {
  if (fLibrary == nullptr) return false;
  const tNetPlayer* from = fPart->mFindPlayerByNumber(packet.fSource);
  const tNetPlayer* to = fPart->mFindPlayerByNumber(packet.fDestination);
  if (from == nullptr || to == nullptr) return false;  // the packet has nowhere to go
  std::vector<uint8_t> frame;
  frame.reserve(packet.fData.size() + 1);
  frame.push_back(kEngineFrame);
  frame.insert(frame.end(), packet.fData.begin(), packet.fData.end());
  const int32_t result =
      fLibrary->mSend(from->fLibraryId, to->fLibraryId, packet.fGuaranteed, frame.data(), frame.size());
  if (result == kSessionLost) fPart->mConnectionLost();
  return false;
}
