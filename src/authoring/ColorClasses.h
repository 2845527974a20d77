#pragma once
// The level image reduced to classes: every pixel is transparent (VoidClass), part of the dark
// outline (OutlineClass), or one palette class. Pixel index = row * width + x with row 0 the top
// row of the image (the CPU image layout); the compiler flips to y-up only when it makes polygons.
#include "authoring/LABColor.h"
#include "common/Types.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Authoring {

constexpr int32_t VoidClass = -2;
constexpr int32_t OutlineClass = -1;

struct ColorClasses {
    int width = 0;
    int height = 0;
    // Per pixel: index into uniqueColors / uniqueLab (meaningless where classOf is VoidClass).
    std::vector<uint32_t> colorOf;
    // The distinct opaque colours of the image (composited over white), and their L*a*b* forms.
    std::vector<Cobaltine::RgbaColor> uniqueColors;
    std::vector<LABColor> uniqueLab;
    // Per pixel class.
    std::vector<int32_t> classOf;
    // One entry per class: the art colour that seeded it.
    std::vector<Cobaltine::RgbaColor> classColors;
    std::vector<LABColor> classLab;
    std::optional<Cobaltine::RgbaColor> outlineColor;
    int64_t opaquePixels = 0;
    // Pixels that matched no class closely (edge blends) and took a neighbour's class.
    int64_t blendedPixels = 0;

    // L*a*b* of a class, OutlineClass included (black when there is no outline colour).
    LABColor LabOf(int32_t cls) const {
        if (cls >= 0)
            return classLab[size_t(cls)];
        return LABColor(outlineColor.value_or(Cobaltine::RgbaColor::Black()));
    }
};

} // namespace Authoring
