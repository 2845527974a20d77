/*
 * Sizes and fills a grid whose row count follows from the number of children. PreferredSizeOf
 * measures the grid at its full column count. Arrange aligns only the block of used cells, turns
 * each index into a cell through CellOf, and passes offsets from the top-left corner to Place.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine {

using Cobaltine::RectF;
using Cobaltine::Vec2;

void GridLayoutGroup::CellOf(int index, int columns, int& column, int& row) {
    // Keeps the division valid for callers passing 0 or less. Index 7 with 3 columns gives column
    // 1, row 2.
    columns = std::max(columns, 1);
    column = index % columns;
    row = index / columns;
}

Vec2 GridLayoutGroup::PreferredSizeOf(const std::vector<RectTransform*>& children) const {
    const int n = int(children.size());
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows, and no children give 0.
    const int rows = (n + columnCount - 1) / columnCount;
    const auto pad = GetPadding();
    const float w = columnCount * cellSize.x + (columnCount - 1) * spacing.x;
    const float h = rows > 0 ? rows * cellSize.y + (rows - 1) * spacing.y : 0;
    return {pad.left + pad.right + w, pad.top + pad.bottom + h};
}

void GridLayoutGroup::Arrange(const std::vector<RectTransform*>& children, const RectF& area) {
    const int n = int(children.size());
    if (n == 0)
        return;
    const int usedColumns = std::min(n, columnCount);
    const int rows = (n + columnCount - 1) / columnCount;
    const float blockW = usedColumns * cellSize.x + (usedColumns - 1) * spacing.x;
    const float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
    const auto pad = GetPadding();
    const Vec2 align = ChildAlignment();
    const float startX = pad.left + (area.width - blockW) * align.x;
    // Offsets grow downward while alignment 1 means top, hence 1 - align.y.
    const float startY = pad.top + (area.height - blockH) * (1 - align.y);
    for (int i = 0; i < n; ++i) {
        int column, row;
        CellOf(i, columnCount, column, row);
        Place(*children[i], startX + column * (cellSize.x + spacing.x),
              startY + row * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

} // namespace Engine
