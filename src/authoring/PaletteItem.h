#pragma once
// One palette entry and the pixels that belong to it. Coordinates are in the pixel addressing of
// the texture the pixels came from (the (x, y) its pixel access takes). Invariant: XCoords() and
// YCoords() always have the same length, the item's pixel count.
#include "authoring/LABColor.h"
#include "common/Types.h"

#include <vector>

class PaletteItem {
public:
    explicit PaletteItem(const Cobaltine::RgbaColor& color);
    PaletteItem(const Cobaltine::RgbaColor& color, int xPixel, int yPixel);

    const Cobaltine::RgbaColor& Color() const { return color; }
    const LABColor& LabColor() const { return labColor; }
    const std::vector<int>& XCoords() const { return xCoords; }
    const std::vector<int>& YCoords() const { return yCoords; }
    size_t PixelCount() const { return xCoords.size(); }

    void AddCoords(int x, int y);
    // Throws std::invalid_argument when the lists differ in length (the pairing would break).
    void AddCoords(const std::vector<int>& x, const std::vector<int>& y);

    // Folds one pixel of mergeColor into the mean colour (weighted by the pixel count before the
    // merge) and appends its coordinates. The result is opaque.
    void Merge(const Cobaltine::RgbaColor& mergeColor, int xPixel, int yPixel);
    // Folds every pixel of other into this item, weighted by both pixel counts; other is unchanged.
    void Merge(const PaletteItem& other);
    // A new item: paletteItem1's colour and pixels with paletteItem2 merged in. Neither changes.
    static PaletteItem Merge(const PaletteItem& paletteItem1, const PaletteItem& paletteItem2);

private:
    void SetColor(const Cobaltine::RgbaColor& newColor);

    Cobaltine::RgbaColor color;
    LABColor labColor;
    std::vector<int> xCoords;
    std::vector<int> yCoords;
};
