// The positions of a Ravelstone layout group (Heart, Limb, board, Master hand, Slayer hand), visited
// in the layout's order; entries that name no position are left out. Header only.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "game/board/tTileLayout.h"

inline int32_t gRVGroupCount(const tTileLayout& layout, int32_t group) {
  switch (group) {
    case tTileLayout::kHeart: return layout.mHeartCount();
    case tTileLayout::kLimb: return layout.mLimbCount();
    case tTileLayout::kGroup3: return layout.mGroup3Count();
    case tTileLayout::kMaster: return layout.mMasterCount();
    case tTileLayout::kSlayer: return layout.mSlayerCount();
    default: return 0;
  }
}

inline tTilePos* gRVGroupPosition(tTileLayout& layout, int32_t group, int32_t i) {
  switch (group) {
    case tTileLayout::kHeart: return layout.mHeartPosition(i);
    case tTileLayout::kLimb: return layout.mLimbPosition(i);
    case tTileLayout::kGroup3: return layout.mGroup3Position(i);
    case tTileLayout::kMaster: return layout.mMasterPosition(i);
    case tTileLayout::kSlayer: return layout.mSlayerPosition(i);
    default: return nullptr;
  }
}

// visit(position, group) for each position of the groups, in the order given.
template <typename F>
void gRVForGroups(tTileLayout& layout, std::initializer_list<int32_t> groups, F visit) {
  for (int32_t group : groups)
    for (int32_t i = 0; i < gRVGroupCount(layout, group); ++i)
      if (tTilePos* position = gRVGroupPosition(layout, group, i)) visit(*position, group);
}

template <typename F>
void gRVForGroup(tTileLayout& layout, int32_t group, F visit) {
  gRVForGroups(layout, {group}, [&](tTilePos& position, int32_t) { visit(position); });
}
