// tServerListWatch: the server list's rows as last shown (20 slots of name, ping and players)
// and its one warning: when 10 s after the list opened no shown server answers with a ping below
// 9999 ms, the player is told once that no server answers. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class tServerListWatch {
 public:
  static constexpr size_t kSlots = 20;
  static constexpr double kWarnAfterMicros = 10000000;
  static constexpr uint32_t kUnanswered = 9999;
  struct tSlot {
    std::string fName;
    uint32_t fPing = 0x7FFFFFFF;
    uint32_t fPlayers = 0x7FFFFFFF;
  };

  explicit tServerListWatch(double openedAt) : fOpenedAt(openedAt) {}
  tSlot& mSlot(size_t i) { return fSlots[i]; }
  // True once: the moment the warning is due.
  bool mWarnNow(double now);
  bool mWarned() const { return fWarned; }

 private:
  std::array<tSlot, kSlots> fSlots;
  double fOpenedAt;
  bool fWarned = false;
};
