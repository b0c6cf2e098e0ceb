/*
 * Builds a grid of child objects from a table asset in one pass over its cells, then sizes and
 * places them. Cells are stored row by row, so cell i sits in column i % columns and row i /
 * columns. The objects must all exist before the column widths and row heights can be found, and
 * those must be known before anything is moved.
 */
#include "engine/ui/tTableBox.h"

#include <algorithm>
#include <vector>

#include "engine/castformat/tBoundAsset.h"
#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tDebug.h"
#include "engine/shell/tMainStage.h"
#include "engine/ui/tVisSprite.h"

namespace {

enum eCellAlignment : uint32_t { kCellRight = 1, kCellCentre = 2, kCellStretch = 3 };

}  // namespace

void tTableBox::mInitFromAsset(const tAsset& asset) {
  gTakeAssetId(*this, asset);
  const auto* table = dynamic_cast<const tTableAsset*>(&asset);
  if (table == nullptr) return;
  const size_t columns = table->fColumns, rows = table->fRows;
  // Rejecting zero columns here also protects the divisions by `columns` further down.
  if (columns == 0 || table->fCells.size() != columns * rows) {
    gDebugReport("table %d has %zu cells for %zu by %zu\n", mGetObjectId(), table->fCells.size(), rows, columns);
    return;
  }
  tMainStage* stage = gGetMainStage();
  // Kept the same length as the cells, with null for a cell that has no object, so that an index
  // still gives its row and column.
  std::vector<tObjBase*> objects(table->fCells.size(), nullptr);
  for (size_t i = 0; i < table->fCells.size(); ++i) {
    const tTableAsset::tCell& cell = table->fCells[i];
    uint32_t id = mGlobalAssetId(cell.fLocalId);
    if (cell.fLocalId == 0) id = cell.fName.mIsEmpty() ? 0 : gFindAssetId(cell.fName);
    if (id == 0 || stage == nullptr) continue;
    objects[i] = stage->mCreateObject(int32_t(id), this, 0, 0, -1);
    // Adopts the object only if its creation has not already given it a parent, which avoids
    // adding it twice.
    if (objects[i] != nullptr && objects[i]->mGetParent() == nullptr) mAddChild(objects[i]);
  }
  std::vector<int32_t> widths(columns, 0), heights(rows, 0);
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i] == nullptr) continue;
    const tRect& b = objects[i]->mGetBounds();
    widths[i % columns] = std::max(widths[i % columns], b.mWidth());
    heights[i / columns] = std::max(heights[i / columns], b.mHeight());
  }
  std::vector<int32_t> xs(columns), ys(rows);
  // A gap goes before the first column and after each one, so x ends as the total width. With gap
  // 4 and widths 30 and 20, the columns start at 4 and 38 and x ends at 62. Rows work the same
  // way.
  int32_t x = table->fColumnGap, y = table->fRowGap;
  for (size_t c = 0; c < columns; ++c) {
    xs[c] = x;
    x += widths[c] + table->fColumnGap;
  }
  for (size_t r = 0; r < rows; ++r) {
    ys[r] = y;
    y += heights[r] + table->fRowGap;
  }
  // The low two bits align the table horizontally and the next two vertically: one pattern takes
  // all the spare room, the other half of it, and the rest leave the offset at 0.
  int32_t dx = 0, dy = 0;
  if ((table->fAlignment & 3) == 2) dx = table->fWidth - x;
  if ((table->fAlignment & 3) == 3) dx = (table->fWidth - x) / 2;
  if ((table->fAlignment & 12) == 8) dy = table->fHeight - y;
  if ((table->fAlignment & 12) == 12) dy = (table->fHeight - y) / 2;
  mSetBounds(dx, dy, x + dx, y + dy);
  for (size_t i = 0; i < objects.size(); ++i) {
    tObjBase* object = objects[i];
    if (object == nullptr) continue;
    const size_t c = i % columns, r = i / columns;
    const tRect& b = object->mGetBounds();
    int32_t at = xs[c];
    const uint32_t alignment = table->fCells[i].fAlignment;
    if (alignment == kCellRight) at += widths[c] - b.mWidth();
    if (alignment == kCellCentre) at += (widths[c] - b.mWidth()) / 2;
    // Stretching changes only the width; the height stays and the object still starts at the
    // column's left edge.
    if (alignment == kCellStretch)
      object->mSetBounds(object->mGetX(), b.fTop, object->mGetX() + widths[c], b.fTop + b.mHeight());
    object->mMoveTo(at + dx, ys[r] + dy);
  }
  if (mGetFirstChild() != nullptr) mGetChildrenBounds(true);
}
