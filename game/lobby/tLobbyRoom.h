// tLobbyRoom: what a game room knows, kept without a screen, so that every machine of a session
// shows the same seats. The room dialog feeds it the lobby connection's player list once a second
// and every lobby message that arrives; it keeps the seat table (who sits where, their pings,
// versions and launches), the computer players and their levels, the muted players, the chat
// history and the launch request, and fills the room's player table.
//
// Everything from a peer is checked: a chat, version or kick whose sender is not seated is
// dropped, a kick or options message counts only from the current host, the options are the
// checked ones of gDecodeNetOptions, a version names a seated player. A launch goes ahead only
// when every person has launched and the people's names are pairwise distinct. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/tString.h"
#include "game/net/tKavoConnection.h"
#include "game/net/tNetOptions.h"

class tNetListBox;

// The lobby's game kinds.
enum eLobbyKind : int32_t {
  kLobbyAmerican = 1,
  kLobbyChinese,
  kLobbyJapanese,
  kLobbyWestern,
  kLobbyRavelstone,
  kLobbyCorvane,
  kLobbyDuvizevozir
};
// The players a session of the kind seats: 4 for mah-jongg, 2 for Ravelstone, else 5.
uint16_t gLobbyMaxPlayers(int32_t kind);

struct tLobbySeatRecord {
  uint16_t fId = tKavoConnection::kNoPlayer;
  std::string fName;  // UTF-8
  uint8_t fLaunched = 0;
  float fPing = 0;
};

class tLobbyRoom {
 public:
  static constexpr int32_t kSeats = 5;
  static constexpr uint16_t kNone = tKavoConnection::kNoPlayer;
  static constexpr uint32_t kOldMajor = 205, kOldMinor = 2;
  static constexpr uint32_t kMaxChatLines = 100;
  static constexpr size_t kMaxChatText = 198;
  static constexpr uint16_t kCodeChat = 0x4843, kCodeKick = 0x504B, kCodeVersion = 0x5056;
  static constexpr double kRenameLaunchMicros = 5000000;

  // The table may be null (a room kept without a screen).
  explicit tLobbyRoom(tNetListBox* table);

  // The seats from the connection's player list (at most five records, in list order); the local
  // player's seat takes `localVersion`.
  void mRefreshPlayers(const std::vector<tLobbySeatRecord>& records, uint16_t localId, uint32_t localMajor,
                       uint32_t localMinor, double frameTime);
  // One lobby message; `host` is the session's current host. A reply (a chat line for the screen)
  // goes through the chat history.
  void mReceive(const tKavoConnection::tMessage& message, uint16_t host);

  // The chat: a line "speaker: text" at the end of the history, the oldest beyond 100 dropped.
  // False for an empty text.
  bool mAddChatLine(const tString& speaker, const tString& text);
  const tString& mChatHistory() const { return fChat; }
  uint32_t mChatLineCount() const { return fChatLines; }
  // The newest `lines` lines of the history, as a screen of that height shows them.
  tString mChatTail(uint32_t lines) const;
  static tKavoConnection::tMessage mChatMessage(const tString& text);
  // A chat message's text: at most kMaxChatText bytes, ending at its first zero byte.
  static tString mChatText(const tKavoConnection::tMessage& message);
  static tKavoConnection::tMessage mVersionMessage(uint16_t id, uint32_t major, uint32_t minor);
  static tKavoConnection::tMessage mKickMessage();

  // The game kind and the host's choices.
  int32_t mKind() const { return fKind; }
  void mSetKind(int32_t kind);
  int32_t mComputers() const { return fComputers; }
  int32_t mLevel(int32_t n) const { return fLevels[size_t(n - 1)]; }  // n = 1 to 5
  // The options the host sends: the room's kind, computers and levels over `base`'s kind fields.
  tNetOptions mOptions(const tNetOptions& base) const;
  // The host's options applied (the kind, computers and levels; a changed level's row re-added).
  // False when the sender is not the host.
  bool mApplyOptions(const tNetOptions& options, uint16_t sender, uint16_t host);
  // The host adds or removes a computer player of a race: false when the rule refuses.
  bool mAddComputer(bool isHost);
  bool mRemoveComputer(bool isHost);
  // A computer row's level (1 to 3); false when `id` is no computer row shown.
  bool mSetComputerLevel(uint32_t id, int32_t level);

  // Mute toggles; false when the id is no seated person or every place is used.
  bool mToggleMute(uint16_t id);
  bool mIsMuted(uint16_t id) const;
  // The kick the host sends to a seated person: false when this machine is no host or the id is
  // not seated.
  bool mMayKick(uint16_t id, bool isHost) const;
  bool mWasKicked() const { return fKicked; }

  // The seats.
  int32_t mPeople() const { return fPeople; }
  uint16_t mSeatId(int32_t seat) const { return fShownId[size_t(seat)]; }
  uint32_t mSeatMajor(int32_t seat) const { return fMajor[size_t(seat)]; }
  uint32_t mSeatMinor(int32_t seat) const { return fMinor[size_t(seat)]; }
  const std::string& mSeatName(int32_t seat) const { return fNames[size_t(seat)]; }
  // No two of the people's seats hold different known major versions: a seat is known once its
  // player's version message arrived (the local seat always is), so the 205.2 a seat holds until
  // then never disagrees with anything.
  bool mVersionsAgree() const;
  bool mSeatVersionKnown(int32_t seat) const { return fKnown[size_t(seat)]; }
  bool mAnySeatAtOldVersion() const;
  // The lines that tell everybody the seats' versions, the warning last.
  std::vector<tString> mVersionLines() const;

  // The launch: Launch toggles the request. Ravelstone launches only with exactly two people (the
  // request is withdrawn otherwise). The launch goes ahead when every person launched and the
  // people's names are pairwise distinct.
  bool mToggleLaunch();
  bool mLaunchRequested() const { return fLaunchRequested; }
  void mWithdrawLaunch() { fLaunchRequested = false; }
  bool mLaunchEnabled() const { return fKind != kLobbyRavelstone || fPeople == 2; }
  bool mNamesDistinct() const;
  bool mReadyToLaunch() const;
  int32_t mLaunchedCount() const { return fLaunchedCount; }
  // The local name shortened and sent again: each refresh in the next 5 s requests the launch.
  void mNoteRenamed(double frameTime) {
    fRenamed = true;
    fRenamedAt = frameTime;
  }

 private:
  void mAddComputerRow(int32_t n);
  void mRemoveRow(uint32_t id);
  int32_t mSeatOf(uint16_t id) const;
  static bool mContains(const std::array<uint16_t, kSeats>& ids, uint16_t id);
  static void mForget(std::array<uint16_t, kSeats>& ids, const std::array<uint16_t, kSeats>& seated);

  tNetListBox* fTable;
  int32_t fKind = kLobbyAmerican;
  std::array<uint16_t, kSeats> fShownId;
  std::array<float, kSeats> fShownPing;
  std::array<std::string, kSeats> fNames;
  std::array<uint32_t, kSeats> fMajor, fMinor;
  std::array<bool, kSeats> fKnown;
  int32_t fPeople = 0;
  int32_t fComputers = 0;
  int32_t fComputersShown = 0;
  std::array<int32_t, kSeats> fLevels;
  std::array<uint16_t, kSeats> fMuted, fLaunched;
  int32_t fLaunchedCount = 0;
  bool fKicked = false;
  bool fLaunchRequested = false;
  bool fRenamed = false;
  double fRenamedAt = 0;
  tString fChat;
  uint32_t fChatLines = 0;
};
