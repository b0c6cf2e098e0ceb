// The stage's two state-colour tables (rows normal, pressed, disabled, hilite; columns face, light
// edge, dark edge), in palette-index colour words of the indices every scene palette gives a fixed
// meaning: 10, 11, 13, 16 and 19. The contents step copies gStageColors over the engine's text
// buttons' defaults; the mah-jongg table, its actions bar and the card viewer read both.
#pragma once

#include "engine/castformat/tCastRecords.h"

namespace stage_colors {

constexpr uint32_t kIndex10 = 0x4000000A;
constexpr uint32_t kIndex11 = 0x4000000B;
constexpr uint32_t kIndex13 = 0x4000000D;
constexpr uint32_t kIndex16 = 0x40000010;
constexpr uint32_t kIndex19 = 0x40000013;

}  // namespace stage_colors

inline constexpr tStateColors gStageColors = {
    stage_colors::kIndex19, stage_colors::kIndex16, stage_colors::kIndex13,  // normal
    stage_colors::kIndex19, stage_colors::kIndex13, stage_colors::kIndex16,  // pressed
    stage_colors::kIndex13, stage_colors::kIndex19, stage_colors::kIndex11,  // disabled
    stage_colors::kIndex16, stage_colors::kIndex10, stage_colors::kIndex19,  // hilite
};

inline constexpr tStateColors gStageColors2 = {
    stage_colors::kIndex13, stage_colors::kIndex19, stage_colors::kIndex11,  // normal
    stage_colors::kIndex19, stage_colors::kIndex13, stage_colors::kIndex16,  // pressed
    stage_colors::kIndex13, stage_colors::kIndex19, stage_colors::kIndex11,  // disabled
    stage_colors::kIndex13, stage_colors::kIndex19, stage_colors::kIndex11,  // hilite
};
