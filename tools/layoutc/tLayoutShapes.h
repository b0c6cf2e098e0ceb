// tLayoutShapes: the shapes of the shipped layouts, drawn as small maps of stacks, and the sources
// the layout tool reads, made from them (layoutgen writes them into data/layouts/).
//
// A map has one character a tile-sized cell: '.' empty, '1' to '9' a stack of that height, '#' a
// stack as high as the shape's style makes it; a row that starts with '>' stands half a tile to the
// right. Styles: mounds (each cell as high as it is deep inside the shape, up to the shape's
// layers), terraces (every layer a half-tile-offset course on the four tiles below it) and flat
// (the digits alone). Every shape is then brought to its group's count (a multiple of 4, exactly
// 72 for a race, the name's count for the kids) by capping or taking off its highest tiles.
#pragma once

#include <vector>

#include "tLayoutSource.h"

std::vector<tLayoutSource> gMakeShippedLayouts();
