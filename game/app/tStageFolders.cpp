/*
 * Builds the folder lists by appending alone, so the order of the calls decides which of two files
 * with the same name is found first. Existence is tested where sub-folders are to be read or
 * added; other folders go in unchecked.
 */
#include "game/app/tStageFolders.h"

namespace {

bool gIsThere(const tDir& folder) { return folder.mIsValid() && folder.mExists(); }

// "J8", "Fonts", "BMP", "Cards" of a data folder.
void gAppendDataFolders(std::vector<tDir>& list, const tDir& base) {
  for (const char* name : {"J8", "Fonts", "BMP", "Cards"}) list.push_back(base.mGetChildDir(name));
}

// "Layouts" and its direct sub-folders, when it exists.
void gAppendLayouts(std::vector<tDir>& list, const tDir& base) {
  const tDir layouts = base.mGetChildDir("Layouts");
  if (!gIsThere(layouts)) return;
  list.push_back(layouts);
  const tDirIterator children = layouts.mGetIterator();
  for (tDir child = children.mGetFirst(); child.mIsValid(); child = children.mGetNext(child)) list.push_back(child);
}

}  // namespace

std::vector<tDir> gFirstSearchFolders(const tDir& program, const tDir& writable) {
  std::vector<tDir> list;
  // Twelve entries are fixed at most, which leaves room for eight layout sub-folders; more only
  // make the vector grow.
  list.reserve(20);
  gAppendDataFolders(list, program);
  // Ahead of the program's folder, so a written file hides the shipped one; when both are the same
  // folder it is listed once.
  if (!(writable == program)) list.push_back(writable);
  list.push_back(program);
  gAppendLayouts(list, program);
  list.push_back(program.mGetChildDir("Strings"));
  const tDir assets = program.mGetChildDir("Assets");
  list.push_back(assets);
  if (gIsThere(assets))
    for (const char* name : {"Sounds", "Art", "Movies"}) list.push_back(assets.mGetChildDir(name));
  return list;
}

tDir gFindInstallFolder(const tVolume& volume, const tString& path) {
  if (!volume.mIsValid()) return tDir();
  tDir folder = volume.mGetRootDir();
  tString rest = path;
  // For Games\Tiles the parent Games is tried, then Tiles below it. If Games is missing, Tiles is
  // looked for in the root; if Tiles is missing, the result is Games. A valid volume thus yields
  // at least its root.
  const int32_t slash = rest.mFindReverse("\\");
  if (slash >= 0) {
    const tDir parent = folder.mGetChildDir(rest.mSubString(0, slash));
    if (gIsThere(parent)) folder = parent;
    rest = rest.mSubStringFrom(slash + 1);
  }
  if (!rest.mIsEmpty()) {
    const tDir leaf = folder.mGetChildDir(rest);
    if (gIsThere(leaf)) folder = leaf;
  }
  return folder;
}

std::vector<tDir> gFullSearchFolders(std::vector<tDir> list, const tDir& program, const tDir& install) {
  const bool installed = gIsThere(install);
  if (installed) {
    // The install folders follow the whole first list, so the program's own copies win.
    gAppendDataFolders(list, install);
    list.push_back(install);
    gAppendLayouts(list, install);
  }
  const tDir help = program.mGetChildDir("Help");
  list.push_back(help);
  if (gIsThere(help)) list.push_back(help.mGetChildDir("Images"));
  list.push_back(program.mGetChildDir("Images"));
  list.push_back(program.mGetChildDir("Custom Tilesets"));
  if (installed) list.push_back(install.mGetChildDir("Custom Tilesets"));
  return list;
}
