// A table with a person at seat 0 and its actions bar, over the loopback harness: the person is
// seat 0 (kind 4) from the first frame on, the three others are computer players. mSent catches
// the packets the bar sent before the table sees them (for the packet tables); mPlay lets a
// scripted person answer through the bar's buttons as a player would.
#pragma once

#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "mahjong/card/tMJCardDB.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tWall.h"
#include "mahjong/table/tMJActionsBar.h"
#include "mahjong/table/tMJClaimNotices.h"
#include "mahjong/table/tMJJokerDialog.h"
#include "tMJTableHarness.h"

inline std::vector<uint8_t> gReadBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class tPersonSeat {
 public:
  // `view`: what the table shows (none: nothing).
  tPersonSeat(int32_t ruleSet, uint32_t seed, tMJTableView* view = nullptr) : fTable(ruleSet, seed, 2, nullptr, view) {
    mUser().fKind = tPlayer::kHuman;
    fBar = &fTable.fTable->mCreateActionsBar();
    if (ruleSet == kMJAmerican) {
      // The American game starts once it has the card files the build writes and the card engine.
      fTable.fStage.fFiles["melds.cd"] = gReadBytes(J8_MELD_FILE);
      fTable.fStage.fFiles["Cards/2000.crd"] = gReadBytes(J8_CARD_FILE);
      fTable.fStage.fFiles["2000.crd"] = gReadBytes(J8_CARD_FILE);
      gInstallCardEngine(mGame());
      fTable.fTable->mStartGame();
    }
  }

  tMJManager& mManager() { return *fTable.fTable; }
  tGame& mGame() { return fTable.mGame(); }
  tPlayer& mUser() { return *fTable.mGame().mGetPlayer(0); }
  tPlayer& mOther(int32_t n) { return *fTable.mGame().mGetPlayer(n); }
  tMJActionsBar& mBar() { return *fBar; }

  // The mah-jongg packets sent since the last call, taken off the loopback.
  std::vector<tMJPacketCopy> mSent() {
    std::vector<tMJPacketCopy> out;
    fTable.fNet.mIdle();
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) {
      tMJPacketCopy copy;
      const char* refused = nullptr;
      if (gCopyMJPacket(fTable.fNet, event, copy, refused)) out.push_back(copy);
      if (tPacketEvent::mIs(event)) fTable.fNet.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
    }
    return out;
  }

  // The one packet of `type` the user's player sent since the last call (0: nothing sent); the
  // packet, or none.
  std::vector<tMJPacketCopy> mExpectSent(int32_t type) {
    std::vector<tMJPacketCopy> sent = mSent();
    if (type == 0) {
      EXPECT_TRUE(sent.empty()) << sent.size() << " packets";
      return {};
    }
    EXPECT_EQ(sent.size(), 1u);
    if (sent.size() != 1) return {};
    EXPECT_EQ(sent[0].fType, type);
    EXPECT_EQ(sent[0].mPlayer(), 0);
    return sent;
  }

  // The game put in a state for the bar's rule alone: requested and entered, the current player.
  void mPut(int32_t state, tPlayer* current) {
    tGame& game = mGame();
    game.fState = game.fRequestedState = state;
    game.fCurrentPlayer = current;
    game.fClaims = {};
    mManager().fUserActed = 0;
    mManager().fAwaitingPacket = 0;
  }

  // A live wall tile of a kind the user holds `count` of (1 to 3: a third copy is swapped into
  // the hand when needed), or for 0 an honour the user lacks; none when the wall has none.
  tMJLogicTile* mTileMatching(int32_t count) {
    tHand& hand = *mUser().fHand;
    const auto liveOfKind = [&](int32_t kind) -> tMJLogicTile* {
      for (int32_t serial = 0; serial < mGame().fWall->mGetTileCount(); ++serial) {
        tMJLogicTile* tile = mGame().fWall->mGetTile(static_cast<uint32_t>(serial));
        if (tile->fKind == kind && tile->fState == tMJLogicTile::kInLiveWall && tile->fOwner == nullptr) return tile;
      }
      return nullptr;
    };
    if (count == 0) {
      for (int32_t kind = 27; kind < 34; ++kind) {
        int32_t n = 0;
        if (!hand.mHasTile(kind, n) || n == 0)
          if (tMJLogicTile* tile = liveOfKind(kind)) return tile;
      }
      return nullptr;
    }
    for (int32_t want = count; want >= 1; --want) {
      for (tMJLogicTile* held : std::vector<tMJLogicTile*>(hand.fConcealed)) {
        int32_t n = 0;
        hand.mHasTile(held->mGetKind(), n);
        if (n != want || held->fKind >= 34) continue;
        const int32_t kind = held->fKind;
        int32_t live = 0;
        for (int32_t serial = 0; serial < mGame().fWall->mGetTileCount(); ++serial) {
          const tMJLogicTile* tile = mGame().fWall->mGetTile(static_cast<uint32_t>(serial));
          live += tile->fKind == kind && tile->fState == tMJLogicTile::kInLiveWall && tile->fOwner == nullptr;
        }
        if (live < count - want + 1) continue;
        // Copies of the kind join the hand in place of other tiles until it holds `count`.
        for (int32_t more = want; more < count; ++more) {
          tMJLogicTile* copy = liveOfKind(kind);
          tMJLogicTile* out = nullptr;
          for (tMJLogicTile* t : hand.fConcealed)
            if (t->fKind != kind) out = t;
          if (copy == nullptr || out == nullptr) return nullptr;
          hand.mRemoveTile(out);
          out->fOwner = nullptr;
          out->fState = tMJLogicTile::kInLiveWall;
          copy->fState = tMJLogicTile::kDrawn;
          hand.mAddTile(copy);
        }
        return liveOfKind(kind);
      }
    }
    return nullptr;
  }

  // Frames until done, the person answering through `person` after each.
  bool mPlay(const std::function<bool()>& done, const std::function<void()>& person, int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) {
      if (done()) return true;
      if (!fTable.mFrame()) return false;
      person();
    }
    return done();
  }

  tTableHarness fTable;
  tMJActionsBar* fBar;
};
