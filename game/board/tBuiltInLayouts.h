// The four layouts built into the program: the default 144-position layout of the classic games,
// the 72-position Corvane race layout, and the layouts of arcade bonus rounds 1 and 2.
//
// Each builder appends to the (empty) layout it is given and checks it, throwing a constant text
// when the result is invalid. The default and Corvane builders leave renumbering and the
// neighbour lists to the caller; the bonus-round builders do both.
#pragma once

class tTileLayout;

void gBuildDefaultLayout(tTileLayout& layout);
void gBuildCorvaneLayout(tTileLayout& layout);
void gBuildBonusRound1Layout(tTileLayout& layout);
void gBuildBonusRound2Layout(tTileLayout& layout);
