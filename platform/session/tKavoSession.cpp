// The game's session service over the session library and its relay: each request waits for its
// callback, pumping the library, within the wait's limit; what dpReceive hands over meanwhile is
// kept in arrival order for mReceive, so no message is lost to a wait.
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <thread>

#include "engine/core/tByteOrder.h"
#include "platform/tKavoLibrary.h"
#include "platform/tSessionLibrary.h"

namespace {

constexpr size_t kReceiveBuffer = 514;
// Passed to both dpEnumSessions and dpEnumPlayers. The wait for their answers is still bounded
// separately by fWaitSeconds in mWait.
constexpr long kListMs = 1750;

// A name that fills its whole field has no terminating zero, so strnlen stops at kDpMaxSessionName
// rather than reading on into the bytes behind it.
std::string gDescName(const tDpSessionDesc& desc) {
  const char* name = reinterpret_cast<const char*>(desc.fBytes + kDpDescName);
  return std::string(name, strnlen(name, kDpMaxSessionName));
}

// Owns the handle it is given: the destructor passes it to dpDestroy, so nobody else may destroy
// it.
class tKavoSession : public tSessionLibrary {
 public:
  tKavoSession(dp_t dp, double waitSeconds) : fDp(dp), fWaitSeconds(waitSeconds) {}
  ~tKavoSession() override { dpDestroy(fDp, 0); }

  // Pumps until `done` holds; false at the wait's limit or when the connection is lost.
  bool mWait(const std::function<bool()>& done) {
    // A zero or negative limit makes the deadline the present moment, yet an unmet condition still
    // gets one full drain before the wait gives up.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(fWaitSeconds > 0 ? fWaitSeconds : 0);
    while (!done()) {
      mDrain();
      // Checked again before loss and deadline, so an answer that came in with the last drain
      // counts even if the same drain brought the loss notice.
      if (done()) return true;
      if (fLost || std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::yield();
    }
    return true;
  }

  // Lists the open sessions first, because a name already in use has to be refused here; the call
  // can therefore wait twice, once for the list and once for the opening.
  int32_t mCreateSession(const std::string& name) override {
    for (const tDpSessionDesc& desc : mListDescs())
      if (gDescName(desc) == name) return kSessionExists;
    tDpSessionDesc desc;
    gWriteLE16(desc.fBytes + kDpDescType, 778);
    gWriteLE16(desc.fBytes + kDpDescMaxPlayers, 8);
    gWriteLE16(desc.fBytes + kDpDescFlags, 3 | kDpFlagNewPlayers);
    std::strncpy(reinterpret_cast<char*>(desc.fBytes + kDpDescName), name.c_str(), kDpMaxSessionName);
    desc.fBytes[kDpDescUserFlags] = 1;
    return mOpen(desc);
  }
  int32_t mJoinSession(const std::string& name) override {
    for (const tDpSessionDesc& desc : mListDescs())
      if (gDescName(desc) == name) return mOpen(desc);
    return kSessionNoSuchSession;
  }
  void mCloseSession() override { dpClose(fDp); }
  std::vector<std::string> mListSessions() override {
    std::vector<std::string> names;
    for (const tDpSessionDesc& desc : mListDescs()) names.push_back(gDescName(desc));
    return names;
  }

  // Succeeds as soon as one player is in the answer, without waiting for fDone. An answer that
  // finishes with no player in it means the name was refused.
  int32_t mCreatePlayer(const std::string& name, uint16_t& id) override {
    tDpPlayersAnswer answer;
    const int32_t result = dpCreatePlayer(fDp, gDpOnPlayer, &answer, name.c_str());
    if (result != kDpOk) return result == kDpNameTaken ? kSessionNameTaken : kSessionNotOpen;
    if (!mWait([&] { return answer.fDone || !answer.fPlayers.empty(); })) return mTimedOut();
    if (answer.fPlayers.empty()) return kSessionNameTaken;
    id = answer.fPlayers.front().fId;
    return kSessionOk;
  }
  int32_t mDestroyPlayer(uint16_t id) override {
    const int32_t result = dpDestroyPlayer(fDp, id);
    return result == kDpOk || result == kDpEmpty ? kSessionOk : kSessionNoSuchPlayer;
  }
  // An empty result can mean no players, a refused request, a timeout or a lost connection; the
  // caller cannot tell them apart.
  std::vector<tPlayer> mListPlayers() override {
    tDpPlayersAnswer answer;
    if (dpEnumPlayers(fDp, 0, gDpOnPlayer, &answer, kListMs) != kDpOk) return {};
    if (!mWait([&] { return answer.fDone; })) return {};
    std::vector<tPlayer> players;
    for (const tDpListedPlayer& listed : answer.fPlayers)
      players.push_back({listed.fId, listed.fName, (listed.fFlags & 1) != 0});
    return players;
  }

  int32_t mSend(uint16_t from, uint16_t to, bool reliable, const uint8_t* bytes, size_t size) override {
    switch (dpSend(fDp, from, to, reliable ? 1 : 0, bytes, size)) {
      case kDpOk:
      // A send the library calls not needed is a success for the caller.
      case kDpNotNeeded: return kSessionOk;
      case kDpNoSuchPlayer:
      case kDpNotOwner: return kSessionNoSuchPlayer;
      case kDpNotOpen: return kSessionNotOpen;
      case kDpNotConnected: return kSessionLost;
      default: return kSessionNoSuchPlayer;
    }
  }
  int32_t mReceive(tMessage& out) override {
    // The library is pumped only when nothing is queued, so messages set aside during an earlier
    // wait go out first and order is kept.
    if (fQueue.empty()) mDrain();
    if (fQueue.empty()) return kSessionNothingWaiting;
    out = std::move(fQueue.front());
    fQueue.pop_front();
    return kSessionOk;
  }

  // Waits for a resumed session's description: false when the resume failed or took too long.
  bool mAwaitResume() {
    tDpSessionDesc desc;
    size_t size = sizeof desc.fBytes;
    int32_t result = kDpEmpty;
    // No callback reports a resume, so the description is polled: kDpEmpty means keep waiting, and
    // any other code ends the wait. On a timeout result is still kDpEmpty, which gives false
    // below.
    mWait([&] { return (result = dpGetSessionDesc(fDp, &desc, &size)) != kDpEmpty; });
    return result == kDpOk;
  }

 private:
  // Called after a failed mWait to tell its two causes apart.
  int32_t mTimedOut() { return fLost ? int32_t(kSessionLost) : int32_t(kSessionTimedOut); }

  int32_t mOpen(const tDpSessionDesc& desc) {
    tDpOpenAnswer answer;
    if (dpOpen(fDp, &desc, gDpOnOpen, &answer) != kDpOk) return kSessionNoSuchSession;
    if (!mWait([&] { return answer.fDone; })) return mTimedOut();
    return answer.fOk ? kSessionOk : kSessionNoSuchSession;
  }

  std::vector<tDpSessionDesc> mListDescs() {
    tDpSessionsAnswer answer;
    tDpSessionDesc filter;
    if (dpEnumSessions(fDp, &filter, 0, kListMs, gDpOnSession, &answer) != kDpOk) return {};
    if (!mWait([&] { return answer.fDone; })) return {};
    return answer.fSessions;
  }

  // Takes everything the library holds into the queue, translating the relay's notices.
  void mDrain() {
    // The bound keeps a steady stream of messages from holding mWait past its deadline check;
    // whatever is left is taken by the next drain.
    for (int32_t i = 0; i < 256; ++i) {
      uint8_t buffer[kReceiveBuffer];
      size_t size = sizeof buffer;
      dpid_t from = 0, to = 0;
      const int32_t result = dpReceive(fDp, &from, &to, 0, buffer, &size);
      if (result == kDpBufferTooSmall) continue;
      if (result != kDpOk) return;
      tMessage message;
      message.fFrom = from;
      message.fTo = to;
      // Only messages from kDpIdAll are read as notices; a player's data is queued untouched, even
      // if it happens to begin with 'd'.
      if (from != kDpIdAll) {
        message.fKind = tMessage::kData;
        message.fBytes.assign(buffer, buffer + size);
        fQueue.push_back(std::move(message));
        continue;
      }
      // Inside the switch, continue moves on to the next message, so short or unknown notices
      // never reach the push_back below it.
      if (size < 2 || buffer[0] != 'd') continue;
      switch (buffer[1]) {
        case '1':
          // The name starts at byte 16, so 17 bytes is the least that holds any of it. With size
          // 20 at most 4 name bytes are read, fewer if a zero comes earlier or kDpMaxName is
          // smaller.
          if (size < 17) continue;
          message.fKind = tMessage::kPlayerJoined;
          // Replaces kDpIdAll with the id of the player the notice is about.
          message.fFrom = gReadLE16(buffer + 2);
          message.fName.assign(reinterpret_cast<const char*>(buffer + 16),
                               strnlen(reinterpret_cast<const char*>(buffer + 16), std::min(size - 16, kDpMaxName)));
          break;
        case '2':
          if (size < 4) continue;
          message.fKind = tMessage::kPlayerLeft;
          message.fFrom = gReadLE16(buffer + 2);
          break;
        case '9':
          message.fKind = tMessage::kConnectionLost;
          // The notice is also queued, so the game learns of the loss through mReceive, after the
          // messages that came before it.
          fLost = true;
          break;
        default: continue;
      }
      fQueue.push_back(std::move(message));
    }
  }

  dp_t fDp;
  double fWaitSeconds;
  // Never cleared once set: later waits give up after a single drain unless their condition is
  // met.
  bool fLost = false;
  std::deque<tMessage> fQueue;
};

}  // namespace

std::unique_ptr<tSessionLibrary> gConnectSessionLibrary(const std::string& configFile, const std::string& frozenFile,
                                                        double waitSeconds, std::string& error) {
  // Set before dpCreate, so that the handle is created with this configuration file already
  // chosen.
  dpini_SetFile(configFile.empty() ? nullptr : configFile.c_str());
  dp_t dp = nullptr;
  const int32_t result = dpCreate(&dp, nullptr, nullptr, frozenFile.empty() ? nullptr : frozenFile.c_str());
  if (result != kDpOk || dp == nullptr) {
    error = "dpCreate error #" + std::to_string(result);
    return nullptr;
  }
  // From here the session owns dp, so the early return below also destroys the handle.
  auto session = std::make_unique<tKavoSession>(dp, waitSeconds);
  if (!frozenFile.empty() && !session->mAwaitResume()) {
    error = "the frozen session " + frozenFile + " could not be resumed";
    return nullptr;
  }
  return session;
}
