// The one road of a move into the model: every machine runs the record it decoded, its own
// clicks included, through these checks and then the board's operations.
#include <algorithm>

#include "engine/foundation/tDebug.h"
#include "game/board/tBoardNetwork.h"
#include "game/board/tTileGameManager.h"

namespace {

tBoardOutcome gDone(int32_t clickResult = -1) { return {true, clickResult}; }

tBoardOutcome gDropped(const char* what, int32_t player, int32_t tile) {
  gDebugReport("Board: dropped a %s (player %d, tile %d)\n", what, player, tile);
  return {};
}

}  // namespace

int32_t gCommandPlayer(const tBoardCommand& command) {
  return std::visit(tOverloads{[](const tPairRemovalCommand& pair) { return pair.fFirstPlayer; },
                               [](const auto& other) { return other.fPlayer; }},
                    command);
}

tBoardOutcome tTileGameManager::mExecute(const tBoardCommand& command) {
  return std::visit(tOverloads{[&](const tClickCommand& click) { return mExecuteClick(click); },
                               [&](const tClickAckCommand& ack) { return mExecuteAck(ack); },
                               [&](const tPairRemovalCommand& pair) { return mExecutePair(pair); },
                               [&](const tWindChangeCommand& wind) { return mExecuteWind(wind); }},
                    command);
}

// Every machine records the request and queues the click for the host, whatever the request gave.
tBoardOutcome tTileGameManager::mExecuteClick(const tClickCommand& click) {
  if (!mValidPlayer(click.fPlayer) || !mValidTile(click.fTile)) return gDropped("click", click.fPlayer, click.fTile);
  if (mNumTiles() > 0) {
    const uint32_t time = mClampClickTime(click.fTime);
    mRequestClick(click.fPlayer, click.fTile, time);
    mQueueClick({click.fPlayer, click.fTile, time});
  }
  return gDone();
}

// The stamp is the sender's own word: one far ahead would never come due, one far behind would
// jump every other player's click. An honest stamp lies within a latency of this machine's clock.
uint32_t tTileGameManager::mClampClickTime(uint32_t time) {
  tBoardNetwork& network = mNetwork();
  if (!network.mHasPlayerNames()) return time;  // no clock yet: everything is due at once
  const uint64_t now = static_cast<uint64_t>(network.mGetNetTime() * 0.001);
  const uint64_t latency = network.mGetMaxLatency();
  const uint64_t low = now > latency ? now - latency : 0;
  const uint64_t high = std::min<uint64_t>(now + latency, 0xFFFFFFFFu);
  return static_cast<uint32_t>(std::clamp<uint64_t>(time, low, high));
}

tBoardOutcome tTileGameManager::mExecuteAck(const tClickAckCommand& ack) {
  // Player 5 (no player) only releases a refused tile.
  const bool playerOk = mValidPlayer(ack.fPlayer) || (!ack.fAccepted && ack.fPlayer == kNoPlayer);
  if (!playerOk || !mValidTile(ack.fTile)) return gDropped("click answer", ack.fPlayer, ack.fTile);
  if (!ack.fAccepted) {
    mRefuseClick(ack.fPlayer, ack.fTile);
    return gDone();
  }
  return gDone(mOnTileClick(ack.fPlayer, ack.fTile, ack.fTime));
}

tBoardOutcome tTileGameManager::mExecutePair(const tPairRemovalCommand& pair) {
  if (!mValidPlayer(pair.fFirstPlayer) || !mValidPlayer(pair.fSecondPlayer) || !mValidTile(pair.fFirstTile) ||
      !mValidTile(pair.fSecondTile))
    return gDropped("pair removal", pair.fFirstPlayer, pair.fFirstTile);
  const tTileObj& first = fTiles[static_cast<size_t>(pair.fFirstTile)];
  const tTileObj& second = fTiles[static_cast<size_t>(pair.fSecondTile)];
  if (!mTilesMatch(second, first)) return gDropped("pair removal of tiles that do not match", -1, pair.fSecondTile);
  if (!mRemovePair(pair.fFirstPlayer, pair.fSecondPlayer, pair.fFirstTile, pair.fSecondTile)) return {};
  return gDone();
}

tBoardOutcome tTileGameManager::mExecuteWind(const tWindChangeCommand& wind) {
  if (wind.fWind > 2) return gDropped("wind change", wind.fPlayer, -1);
  return gDone();
}
