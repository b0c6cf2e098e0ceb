// A net layer for the tests of network play: game packet buffers between the players of an
// in-process session, each stamped by the service with its sender. Round trips are a fixed
// measured value and the session clock is the machine's frame clock.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/net/tNetLayer.h"
#include "platform/tSessionLibrary.h"

// Nothing arrives on its own: mProcess has to run before mPopIncoming can hand out new buffers or
// the callback can hear of a drop. The public counters and strings record what the code under test
// asked for, so that a test can read them back.
class tSessionNetLayer : public tNetLayer {
 public:
  tSessionNetLayer(std::unique_ptr<tSessionLibrary> library, const double& clock)
      : fLibrary(std::move(library)), fClock(clock) {}

  // Drains the library until it answers anything but kSessionOk. The sender's name is looked up
  // while the message is handled, so a queued buffer keeps that name even if the player leaves
  // before it is popped.
  void mProcess() override {
    tSessionLibrary::tMessage message;
    while (fLibrary->mReceive(message) == kSessionOk) {
      switch (message.fKind) {
        case tSessionLibrary::tMessage::kData:
          fIncoming.emplace_back(mNameOf(message.fFrom), std::move(message.fBytes));
          break;
        case tSessionLibrary::tMessage::kPlayerJoined: fNames[message.fFrom] = message.fName; break;
        case tSessionLibrary::tMessage::kPlayerLeft:
          if (fCallback != nullptr) fCallback->mPlayerDropped(mNameOf(message.fFrom));
          break;
        case tSessionLibrary::tMessage::kConnectionLost:
          if (fCallback != nullptr) fCallback->mConnectionLost();
          break;
      }
    }
  }
  // Hands out the oldest buffer first. On an empty queue it returns false and leaves both outputs
  // untouched.
  bool mPopIncoming(tString& sender, std::vector<uint8_t>& bytes) override {
    if (fIncoming.empty()) return false;
    sender = fIncoming.front().first;
    bytes = std::move(fIncoming.front().second);
    fIncoming.pop_front();
    return true;
  }
  void mSendPacket(const tPlayer& sender, const tPlayer& target, const uint8_t* bytes, size_t size,
                   bool guaranteed) override {
    // Counted before the send, so attempts that end in an error are included.
    ++fSent;
    if (!guaranteed) ++fUnguaranteed;
    const int32_t result = fLibrary->mSend(static_cast<uint16_t>(sender.fLibraryId),
                                           static_cast<uint16_t>(target.fLibraryId), guaranteed, bytes, size);
    // A player the library no longer knows is an ordinary result when someone has just left, so
    // only other failures throw.
    if (result != kSessionOk && result != kSessionNoSuchPlayer)
      throw tNetLayerError("mSendPacket - send error #" + std::to_string(result), __FILE__, __LINE__);
  }
  std::vector<tString> mRefreshPlayers() override {
    std::vector<tString> names;
    for (const auto& player : fLibrary->mListPlayers()) names.push_back(tString::mFromUTF8(player.fName));
    return names;
  }
  bool mFindPlayerByName(const tString& name, tPlayer& out) override {
    for (const auto& player : fLibrary->mListPlayers())
      if (tString::mFromUTF8(player.fName) == name) return mRecord(player, out);
    return false;
  }
  bool mFindLocalPlayer(tPlayer& out) override {
    for (const auto& player : fLibrary->mListPlayers())
      if (player.fLocal) return mRecord(player, out);
    return false;
  }
  double mGetSessionTime() override { return fClock; }
  void mEnableTransport(const tString& client, const tString& option) override {
    fEnabled = client.mToUTF8() + "/" + option.mToUTF8();
    // The lobby left the session open: resuming it finds this machine already in it.
    if (fLibrary->mListPlayers().empty()) throw tNetLayerError("mEnableTransport - no session", __FILE__, __LINE__);
  }
  void mDisableActiveTransport() override {
    // Only the session is closed. The library object stays, so mLibrary can still be used
    // afterwards.
    ++fDisabled;
    fLibrary->mCloseSession();
  }
  void mSetSessionName(const tString& name) override { fSessionName = name.mToUTF8(); }
  void mSetCallback(tNetLayerCallback* callback) override { fCallback = callback; }

  tSessionLibrary& mLibrary() { return *fLibrary; }

  double fRoundTrip = 40000;  // microseconds
  std::string fEnabled;
  std::string fSessionName;
  int32_t fSent = 0;
  int32_t fUnguaranteed = 0;
  int32_t fDisabled = 0;

 private:
  // Names stay known after their player left, as the net layer keeps a record until it drops it.
  tString mNameOf(uint16_t id) {
    // Reading the live list first covers players for whom no join message was handled. Entries are
    // overwritten but not erased, so the id of a player who left still resolves; an id never seen
    // gives an empty name.
    for (const auto& player : fLibrary->mListPlayers()) fNames[player.fId] = player.fName;
    const auto found = fNames.find(id);
    return found == fNames.end() ? tString() : tString::mFromUTF8(found->second);
  }
  bool mRecord(const tSessionLibrary::tPlayer& player, tPlayer& out) const {
    // The 16-bit library id serves as both ids, so mSendPacket can cast fLibraryId back for
    // records filled here without losing bits.
    out.fId = player.fId;
    out.fLibraryId = player.fId;
    out.fName = tString::mFromUTF8(player.fName);
    out.fLocal = player.fLocal;
    out.fRoundTrip = fRoundTrip;
    return true;
  }

  std::unique_ptr<tSessionLibrary> fLibrary;
  // A reference, not a copy: the owner moves the session time by changing its own variable, which
  // must outlive this object.
  const double& fClock;
  tNetLayerCallback* fCallback = nullptr;
  std::deque<std::pair<tString, std::vector<uint8_t>>> fIncoming;
  std::map<uint16_t, std::string> fNames;
};
