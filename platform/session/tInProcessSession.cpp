/*
 * Simulates a session service with plain containers: the hub's state holds the sessions, and each
 * connection keeps the name of its session and an inbox. A call looks the session up by name,
 * changes its player list and passes messages through mDeliver, which puts them into the
 * receiver's inbox or, while the hub holds deliveries, into one shared queue. Players carry a raw
 * pointer to the connection that owns them, so a connection must withdraw its players and held
 * messages before it dies.
 */
#include "platform/session/tInProcessSession.h"

#include <algorithm>
#include <deque>

struct tInProcessSessionHub::tState {
  struct tPlayerRecord {
    uint16_t fId;
    std::string fName;
    tConnection* fOwner;
  };
  struct tSession {
    std::vector<tPlayerRecord> fPlayers;
  };
  struct tPending {
    tConnection* fTo;
    tSessionLibrary::tMessage fMessage;
  };
  std::map<std::string, tSession> fSessions;
  std::vector<tConnection*> fConnections;
  // One queue for all connections, so a release keeps the order across receivers as well.
  std::deque<tPending> fHeld;
  bool fHolding = false;
  uint16_t fNextId = 1;
  uint32_t fUnreliableCount = 0;
};

class tInProcessSessionHub::tConnection : public tSessionLibrary {
 public:
  explicit tConnection(tInProcessSessionHub& hub) : fHub(hub) { hub.fState->fConnections.push_back(this); }
  ~tConnection() override {
    // Leaving comes first, while this connection can still be compared as an owner; the held
    // messages addressed to it go last, or a later release would write to a dead object.
    mCloseSession();
    auto& all = fHub.fState->fConnections;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    auto& held = fHub.fState->fHeld;
    held.erase(std::remove_if(held.begin(), held.end(), [this](const tState::tPending& p) { return p.fTo == this; }),
               held.end());
  }

  int32_t mCreateSession(const std::string& name) override {
    // Tested before the current session is closed, so a refused create leaves the caller where it
    // was. mJoinSession keeps the same order.
    if (fHub.fState->fSessions.count(name) != 0) return kSessionExists;
    mCloseSession();
    fHub.fState->fSessions[name];
    fSession = name;
    fOpen = true;
    return kSessionOk;
  }

  int32_t mJoinSession(const std::string& name) override {
    if (fHub.fState->fSessions.count(name) == 0) return kSessionNoSuchSession;
    mCloseSession();
    fSession = name;
    fOpen = true;
    return kSessionOk;
  }

  void mCloseSession() override {
    // Looked up before fOpen is cleared, since mSession() returns null for a closed connection.
    tState::tSession* session = mSession();
    fOpen = false;
    if (session == nullptr) return;
    // The ids are gathered first because mRemovePlayer erases from the very vector this loop
    // walks.
    std::vector<uint16_t> mine;
    for (const auto& player : session->fPlayers)
      if (player.fOwner == this) mine.push_back(player.fId);
    for (uint16_t id : mine) mRemovePlayer(*session, id);
  }

  std::vector<std::string> mListSessions() override {
    std::vector<std::string> names;
    for (const auto& [name, session] : fHub.fState->fSessions) names.push_back(name);
    return names;
  }

  int32_t mCreatePlayer(const std::string& name, uint16_t& id) override {
    tState::tSession* session = mSession();
    // Set before the checks, so a failed call hands back kNoPlayer and not the caller's old value.
    id = kNoPlayer;
    if (session == nullptr) return kSessionNotOpen;
    for (const auto& player : session->fPlayers)
      if (player.fName == name) return kSessionNameTaken;
    id = fHub.fState->fNextId++;
    session->fPlayers.push_back({id, name, this});
    tMessage joined;
    joined.fKind = tMessage::kPlayerJoined;
    joined.fFrom = id;
    joined.fName = name;
    mTellOthers(*session, joined);
    return kSessionOk;
  }

  int32_t mDestroyPlayer(uint16_t id) override {
    tState::tSession* session = mSession();
    if (session == nullptr) return kSessionNotOpen;
    if (mOwned(*session, id) == nullptr) return kSessionNoSuchPlayer;
    mRemovePlayer(*session, id);
    return kSessionOk;
  }

  std::vector<tPlayer> mListPlayers() override {
    std::vector<tPlayer> out;
    if (tState::tSession* session = mSession())
      for (const auto& player : session->fPlayers) out.push_back({player.fId, player.fName, player.fOwner == this});
    return out;
  }

  int32_t mSend(uint16_t from, uint16_t to, bool reliable, const uint8_t* bytes, size_t size) override {
    tState::tSession* session = mSession();
    if (session == nullptr) return fOpen ? kSessionLost : kSessionNotOpen;
    if (mOwned(*session, from) == nullptr) return kSessionNoSuchPlayer;
    // The counter is shared by all connections of the hub and moves for unreliable sends alone.
    // With a setting of 3, the third and sixth are lost, and the sender still hears kSessionOk.
    if (!reliable && fHub.fLossEveryNth != 0 && ++fHub.fState->fUnreliableCount % fHub.fLossEveryNth == 0)
      return kSessionOk;
    bool sent = false;
    for (const auto& player : session->fPlayers) {
      // The sender is skipped even when named as the target, so a send to oneself ends in
      // kSessionNoSuchPlayer. Other players on the same connection do get the message.
      if (player.fId == from || (to != kEveryone && player.fId != to)) continue;
      tMessage message;
      message.fFrom = from;
      // A broadcast arrives as separate copies, each bearing its receiver's own id instead of
      // kEveryone.
      message.fTo = player.fId;
      message.fBytes.assign(bytes, bytes + size);
      mDeliver(player.fOwner, std::move(message));
      sent = true;
    }
    return sent || to == kEveryone ? kSessionOk : kSessionNoSuchPlayer;
  }

  int32_t mReceive(tMessage& out) override {
    if (fInbox.empty()) return kSessionNothingWaiting;
    out = std::move(fInbox.front());
    fInbox.pop_front();
    return kSessionOk;
  }

  void mCut() {
    mCloseSession();
    // The notice goes straight into the inbox, past any hold, so a cut is seen even while
    // deliveries wait.
    tMessage lost;
    lost.fKind = tMessage::kConnectionLost;
    fInbox.push_back(std::move(lost));
  }

  void mAccept(tMessage message) { fInbox.push_back(std::move(message)); }

 private:
  tState::tSession* mSession() {
    if (!fOpen) return nullptr;
    auto found = fHub.fState->fSessions.find(fSession);
    return found == fHub.fState->fSessions.end() ? nullptr : &found->second;
  }

  const tState::tPlayerRecord* mOwned(const tState::tSession& session, uint16_t id) const {
    for (const auto& player : session.fPlayers)
      if (player.fId == id && player.fOwner == this) return &player;
    return nullptr;
  }

  void mRemovePlayer(tState::tSession& session, uint16_t id) {
    auto& players = session.fPlayers;
    players.erase(std::remove_if(players.begin(), players.end(), [id](const auto& p) { return p.fId == id; }),
                  players.end());
    tMessage left;
    left.fKind = tMessage::kPlayerLeft;
    left.fFrom = id;
    mTellOthers(session, left);
  }

  // Tells each other connection once, however many players it has there. A connection that joined
  // without creating a player is not in the list and hears nothing.
  void mTellOthers(const tState::tSession& session, const tMessage& message) {
    std::vector<tConnection*> told;
    for (const auto& player : session.fPlayers)
      if (player.fOwner != this && std::find(told.begin(), told.end(), player.fOwner) == told.end()) {
        told.push_back(player.fOwner);
        mDeliver(player.fOwner, message);
      }
  }

  void mDeliver(tConnection* to, tMessage message) {
    if (fHub.fState->fHolding)
      fHub.fState->fHeld.push_back({to, std::move(message)});
    else
      to->mAccept(std::move(message));
  }

  tInProcessSessionHub& fHub;
  std::string fSession;
  bool fOpen = false;
  std::deque<tMessage> fInbox;
};

tInProcessSessionHub::tInProcessSessionHub() : fState(std::make_unique<tState>()) {}

tInProcessSessionHub::~tInProcessSessionHub() = default;

std::unique_ptr<tSessionLibrary> tInProcessSessionHub::mConnect() { return std::make_unique<tConnection>(*this); }

void tInProcessSessionHub::mHoldDeliveries(bool hold) {
  // Cleared before the queue is drained, so messages sent afterwards are delivered directly again.
  fState->fHolding = hold;
  if (hold) return;
  while (!fState->fHeld.empty()) {
    tState::tPending pending = std::move(fState->fHeld.front());
    fState->fHeld.pop_front();
    pending.fTo->mAccept(std::move(pending.fMessage));
  }
}

// The cast is unchecked: the argument must come from mConnect().
void tInProcessSessionHub::mCutConnection(tSessionLibrary& connection) { static_cast<tConnection&>(connection).mCut(); }
