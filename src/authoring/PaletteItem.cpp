/*
 * Keeps a palette colour as the running mean of its pixels, with the L*a*b* form beside it. Both
 * merges work out their weights from the pixel counts first and append coordinates last, because
 * appending changes those counts. After construction the colour changes only through SetColor,
 * which keeps the two forms in step.
 */
#include "authoring/PaletteItem.h"

#include <stdexcept>

using Cobaltine::RgbaColor;

PaletteItem::PaletteItem(const RgbaColor& color_) : color(color_), labColor(color_) {}

PaletteItem::PaletteItem(const RgbaColor& color_, int xPixel, int yPixel) : PaletteItem(color_) {
    AddCoords(xPixel, yPixel);
}

void PaletteItem::SetColor(const RgbaColor& newColor) {
    color = newColor;
    labColor = LABColor(newColor);
}

void PaletteItem::AddCoords(int x, int y) {
    xCoords.push_back(x);
    yCoords.push_back(y);
}

void PaletteItem::AddCoords(const std::vector<int>& x, const std::vector<int>& y) {
    // Checked before either list grows, so a throw leaves the item as it was.
    if (x.size() != y.size())
        throw std::invalid_argument("PaletteItem::AddCoords: x and y lists differ in length");
    xCoords.insert(xCoords.end(), x.begin(), x.end());
    yCoords.insert(yCoords.end(), y.begin(), y.end());
}

void PaletteItem::Merge(const RgbaColor& mergeColor, int xPixel, int yPixel) {
    // With three pixels at red 0.2, merging 0.6 gives 0.2 * 0.75 + 0.6 * 0.25 = 0.3. An item
    // without pixels takes mergeColor's channels outright.
    const float n = static_cast<float>(xCoords.size());
    const float keep = n / (n + 1.0f);
    const float add = 1.0f / (n + 1.0f);
    SetColor({color.r * keep + mergeColor.r * add, color.g * keep + mergeColor.g * add,
              color.b * keep + mergeColor.b * add, 1.0f});
    AddCoords(xPixel, yPixel);
}

void PaletteItem::Merge(const PaletteItem& other) {
    const float p = static_cast<float>(xCoords.size());
    const float q = static_cast<float>(other.xCoords.size());
    // Two empty items have no mean to take; the own colour stays (made opaque like every merge).
    if (p + q > 0.0f) {
        const float own = p / (p + q);
        const float theirs = q / (p + q);
        SetColor({color.r * own + other.color.r * theirs, color.g * own + other.color.g * theirs,
                  color.b * own + other.color.b * theirs, 1.0f});
    } else {
        SetColor({color.r, color.g, color.b, 1.0f});
    }
    // Copies first: other may be this very item.
    const std::vector<int> x = other.xCoords, y = other.yCoords;
    // Merging an item with itself doubles its pixel list, while equal weights leave the mean where
    // it was.
    AddCoords(x, y);
}

PaletteItem PaletteItem::Merge(const PaletteItem& paletteItem1, const PaletteItem& paletteItem2) {
    // Working on a new item leaves both inputs untouched.
    PaletteItem result(paletteItem1.color);
    result.AddCoords(paletteItem1.xCoords, paletteItem1.yCoords);
    result.Merge(paletteItem2);
    return result;
}
