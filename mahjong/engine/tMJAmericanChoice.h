// The American computer player's choices from the card: its discard, the tiles of a Charleston
// pass, the vote on a second Charleston and the vote on a redeal. Each reads the card engine's
// candidates for the hand (best first: the tiles they leave spare, the tiles they use, the jokers
// they count) through tMJCardEngine, and takes its random draws from the caller's generator, so
// the computer player calls them with its hand's view and posts what they answer.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "mahjong/engine/tMJCardEngine.h"

struct tMJAmericanView {
  tMJCardEngine* fCards = nullptr;
  uint32_t fMatch = tMJCardEngine::kNoMatch;  // the hand's best-card-hand match result
  int32_t fSkill = 3;                         // 1 Easy, 2 Medium, 3 Hard, 4 the user's seat
  tMJTileCounts fTiles;                       // the hand's tile counts
  tMJTileCounts fUnseen;                      // per kind, the tiles the player cannot see
  std::vector<int32_t> fConcealed;            // the kinds of the concealed tiles, in hand order
  int32_t fTilesLeft = 0;                     // the wall's
  std::function<int32_t()> fDraw;             // one draw of the game's generator (0 .. 0x7fff)
};

// The candidates each skill weighs: Easy 1, Medium 2, the others 4.
int32_t gAmericanDepth(int32_t skill);
// The place in fConcealed of the tile to discard (passCount 1 for a turn); -1 without a tile.
int32_t gChooseAmericanDiscard(const tMJAmericanView& view, int32_t passCount);
// The places in fConcealed of the tiles to pass (at most count, never a joker) in the Charleston
// state given; a pass in states 8, 11, 12 and 13 may be short. With no candidate at all the
// answer is empty and noCandidate is set: the caller passes by its general discard choice.
std::vector<int32_t> gPickAmericanPassTiles(const tMJAmericanView& view, int32_t count, int32_t state,
                                            bool& noCandidate);

enum eMJSecondCharlestonVote : int32_t { kMJVoteYes, kMJGoOnPassing, kMJStopCharleston };
eMJSecondCharlestonVote gVoteSecondCharleston(const tMJAmericanView& view);
// The vote on a redeal after the deal: true for yes.
bool gVoteRedeal(const tMJAmericanView& view, int32_t redealCount);
