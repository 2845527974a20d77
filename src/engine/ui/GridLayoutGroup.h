#pragma once
// Children in a grid of fixed-size cells, a fixed number of columns wide, filled row by row from
// the top-left. The block of used cells is placed by ChildAlignment inside the padded rect.
#include "engine/ui/LayoutGroup.h"

namespace Engine {

class GridLayoutGroup : public LayoutGroup {
public:
    Cobaltine::Vec2 CellSize() const { return cellSize; }
    void SetCellSize(Cobaltine::Vec2 v) { cellSize = v; }
    Cobaltine::Vec2 Spacing() const { return spacing; }
    void SetSpacing(Cobaltine::Vec2 v) { spacing = v; }
    int ColumnCount() const { return columnCount; }
    // At least 1.
    void SetColumnCount(int n) { columnCount = n < 1 ? 1 : n; }

    // Cell of the child at index (column, row), for callers that place things by index.
    static void CellOf(int index, int columns, int& column, int& row);

protected:
    Cobaltine::Vec2 PreferredSizeOf(const std::vector<RectTransform*>& children) const override;
    void Arrange(const std::vector<RectTransform*>& children, const Cobaltine::RectF& area) override;

private:
    Cobaltine::Vec2 cellSize{100, 100};
    Cobaltine::Vec2 spacing{0, 0};
    int columnCount = 1;
};

} // namespace Engine
