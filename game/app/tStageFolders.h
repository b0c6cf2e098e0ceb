// The search folders of the stage's start-up, in which files opened by name are looked for in
// list order. Every list may hold folders that do not exist: gCheckStandardFolders (tFileInit.h)
// drops them when the list is installed.
//
// The first list: the program's "J8", "Fonts", "BMP" and "Cards"; the writable folder, which
// stands for the program's folder for the files the game writes; the program's folder; "Layouts"
// and each of its sub-folders (when it exists); "Strings"; and the engine's data folders "Assets"
// with its "Sounds", "Art" and "Movies", which the cast index and the sounds live in. The string
// tables are loaded through that list. The second list adds the install folder's "J8", "Fonts",
// "BMP", "Cards", itself and its "Layouts" with their sub-folders, then "Help" (with its "Images"
// when it exists), "Images", "Custom Tilesets", and the install folder's "Custom Tilesets".
// Main thread only.
#pragma once

#include <vector>

#include "engine/foundation/tFSHandles.h"

std::vector<tDir> gFirstSearchFolders(const tDir& program, const tDir& writable);
// The install folder on the volume: the root, then the path's part before its last backslash and
// then the rest, each taken only when it exists below the folder found so far.
tDir gFindInstallFolder(const tVolume& volume, const tString& path);
// The first list extended for the install folder (invalid: none).
std::vector<tDir> gFullSearchFolders(std::vector<tDir> first, const tDir& program, const tDir& install);
