// tgKavoClient: the net layer's client over the session service (tSessionLibrary). It frames each
// engine packet as 'D' and the packet, maps the service's stamped player ids to the net part's
// records (the sender of a message is always the id the service stamped), reports joins, leaves
// and a lost connection, and elects the session's host as the lowest player id.
//
// The service itself comes from the opener given at construction: enabling the transport with an
// option (a frozen-session file) resumes that session; without one, the opener's plain connection.
// Messages from an id with no record, and frames that are not engine packets, are dropped with a
// debug line. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "game/net/tNetClient.h"
#include "platform/tSessionLibrary.h"

class tgKavoClient : public tNetClient {
 public:
  static constexpr const char* kName = "Kavolink";
  // Opens the service; `frozenFile` empty: a plain connection. Null (with `error`): it failed.
  using tOpener = std::function<std::unique_ptr<tSessionLibrary>(const std::string& frozenFile, std::string& error)>;
  explicit tgKavoClient(tOpener opener);
  ~tgKavoClient() override;

  void mConnectServer() override;
  void mDisconnectServer() override;
  void mEnumerateServers() override {}
  void mCreatePlayer(const tString& name) override;
  void mDestroyPlayer(const tNetPlayer& player) override;
  void mEnumeratePlayers() override;
  void mCreateSession(const tString& name) override;
  void mDestroySession(const tString& name) override;
  void mEnumerateSessions() override {}
  bool mJoinSession(const tNetSession& session) override;
  void mSetSessionName(const tString& text) override { fSessionType = text; }
  void mDisableTransport(int32_t transport) override;
  void mEnableTransport(int32_t transport, const tString& option) override;
  int32_t mGetTransportCount() override { return 1; }
  tString mGetTransportName(int32_t) override { return tString::mFromUTF8("Relay"); }
  void mIdle() override;
  bool mTransmit(const tPacket& packet) override;
  bool mCanBroadcast() override { return false; }

  bool mIsResumed() const { return fResumed; }
  uint16_t mGetHostId() const { return fHostId; }
  tSessionLibrary* mGetLibrary() const { return fLibrary.get(); }

 private:
  void mOpen(const std::string& frozenFile);
  void mReport(const tSessionLibrary::tPlayer& player);
  // The lowest library id of the session's people is its host; this machine hosts when it is its.
  void mElectHost();

  tOpener fOpener;
  std::unique_ptr<tSessionLibrary> fLibrary;
  tString fSessionType;
  bool fResumed = false;
  uint16_t fHostId = tSessionLibrary::kNoPlayer;
};
