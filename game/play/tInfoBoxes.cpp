/*
 * Decides which panel stands at each info-box record of a layout, then creates and holds them.
 * Building takes one snapshot of the game's state and options, asks for a kind per record, and
 * makes, registers and places a box where that kind has a class. The later passes over the held
 * boxes lay them out, update them and report their grid points to the layout bounds. As the choice
 * depends only on its arguments, a change in the options takes effect at the next build.
 */
#include "game/play/tInfoBoxes.h"

#include "game/board/tTileLayout.h"
#include "game/play/tModeInfoBoxes.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"
#include "game/play/tScoreInfoBoxes.h"

// The record's index selects its role, but the board kind comes first: the editor shows its own
// box at every record, and boards other than the whole board show none.
eInfoBoxKind gChooseInfoBox(int32_t record, const tInfoBoxSituation& s) {
  using enum eInfoBoxKind;
  if (s.fBoardKind == tTileGameUIManager::kEditorBoard) return kEditor;
  if (s.fBoardKind != tTileGameUIManager::kWholeBoard) return kNone;
  const int32_t t = s.fGameType;
  switch (record) {
    case 0:
      // In a two-player kids' game the game type takes record 0, ahead of the tile-count option.
      if (s.fKidsTwoPlayer && t == 7) return kTwoPlayerMostTiles;
      if (s.fKidsTwoPlayer && t == 6) return kTwoPlayerBestTime;
      if (s.fKidsTwoPlayer && t == 8) return kTwoPlayerCompetition;
      return s.fTileCount ? kTile : kNone;
    case 1:
      // Both kids' cases return before the switch, so the game types below apply to other games
      // only.
      if (s.fKids) return kKids2PGame;
      if (s.fKidsTwoPlayer) return kKids1PGame;
      switch (t) {
        case 0:
          // Type 0 needs the prompts preference at exactly 1 for either box; windstorm then picks
          // between them.
          if (s.fPrompts != 1) return kNone;
          return s.fWindstorm ? kWind : kHelpful;
        case 7: return kTwoPlayerMostTiles;
        case 6: return kTwoPlayerBestTime;
        case 8: return kTwoPlayerCompetition;
        case 10: return kScore;
        case 4: return kTimer;
        case 5: return kArcade;
        default:
          // For the remaining types the timer option wins over the prompts, as the record has room
          // for one box.
          if (s.fTimer) return kTimer;
          return s.fPrompts == 1 ? kHelpful : kNone;
      }
    case 2: return s.fKids || s.fKidsTwoPlayer ? kKids : kNone;
    case 3: return s.fKids || s.fKidsTwoPlayer ? kKidsTileSet : kNone;
    default: return kNone;
  }
}

tInfoBoxSituation gInfoBoxSituation(tPlayManager& manager) {
  tPlayStage& stage = gPlayStage();
  // Two managers can be involved: the board's kind, type and mode come from the one being built,
  // the options from the one on screen.
  tPlayManager* current = stage.mCurrentPlayManager();
  tInfoBoxSituation s;
  s.fBoardKind = manager.mGetPlayerKind();
  s.fGameType = manager.mGetBoard2().mGetGameType();
  s.fKids = manager.fKidsGame != 0;
  s.fKidsTwoPlayer = manager.fKidsTwoPlayerGame != 0;
  s.fWindstorm = manager.mGetBoard2().mGetModeFlag() != 0;
  // The options are the current manager's (the one the player sees), as the menus set them; a
  // board shown with no current game reads its own.
  tPlayManager& options = current != nullptr ? *current : manager;
  s.fTileCount = options.mGetOption(tTileGameUIManager::kOptionTileCount);
  s.fTimer = options.mGetOption(tTileGameUIManager::kOptionTimer);
  // The preference key follows the manager that supplies the options, which need not be the one
  // being built. A missing preference counts as 1.
  const bool kids = options.fKidsGame != 0;
  s.fPrompts = stage.mGetPref(kids ? "KidsPrompts" : "Prompts", 1);
  return s;
}

std::unique_ptr<tInfoBox> gMakeInfoBox(eInfoBoxKind kind) {
  switch (kind) {
    case eInfoBoxKind::kEditor: return std::make_unique<tEditorBox>();
    case eInfoBoxKind::kTile: return std::make_unique<tTileBox>();
    case eInfoBoxKind::kWind: return std::make_unique<tWindBox>();
    case eInfoBoxKind::kHelpful: return std::make_unique<tHelpfulBox>();
    case eInfoBoxKind::kTimer: return std::make_unique<tTimerBox>();
    case eInfoBoxKind::kScore: return std::make_unique<tScoreBox>();
    // Kinds without a class here, such as kArcade, end up like kNone: game type 5 puts no box at
    // record 1.
    default: return nullptr;
  }
}

void tInfoBoxes::mBuild(tPlayManager& manager) {
  fBoxes.clear();
  fBoxes.reserve(4);
  const tTileLayout& layout = manager.mGetBoard2().mGetLayout();
  const tInfoBoxSituation situation = gInfoBoxSituation(manager);
  // The editor gets mode 0 even when the board's windstorm byte is set.
  const uint8_t mode = situation.fBoardKind == tTileGameUIManager::kEditorBoard ? 0 : (situation.fWindstorm ? 1 : 0);
  for (int32_t i = 0; i < layout.mNumBoxes(); ++i) {
    std::unique_ptr<tInfoBox> box = gMakeInfoBox(gChooseInfoBox(i, situation));
    // Skipped records leave no gap, so a position in fBoxes is not a record index. If only record
    // 1 yields a box, it is fBoxes[0].
    if (box == nullptr) continue;
    // The manager gets a plain pointer while fBoxes keeps ownership. The boxes live on the heap,
    // so the pointer stays valid when the vector grows.
    manager.mAddPartEntry(tStatusWatch::kKindPart, box.get());
    box->mPlace(&manager, layout.mBoxAt(i), mode);
    fBoxes.push_back(std::move(box));
  }
}

void tInfoBoxes::mLayout() {
  for (const auto& box : fBoxes) box->mLayout();
}

void tInfoBoxes::mUpdate() {
  for (const auto& box : fBoxes) box->mUpdate();
}

void tInfoBoxes::mGrowLayoutBounds(tPlayManager& manager) {
  for (const auto& box : fBoxes) {
    const tGridPoint p = box->mGetLayoutPoint();
    // A box without a grid point is left out, since a negative value would wrap to a huge one in
    // the unsigned cast.
    if (p.fX < 0 || p.fY < 0) continue;
    // Reports six points per box: for (4, 6), columns 4 to 6 in rows 6 and 7.
    for (int32_t dx = 0; dx <= 2; ++dx)
      for (int32_t dy = 0; dy <= 1; ++dy) manager.mGrowLayoutBounds(uint32_t(p.fX + dx), uint32_t(p.fY + dy));
  }
}
