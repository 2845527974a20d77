#pragma once
// Palette extraction of the compiler, in CIE L*a*b*: finds the outline colour (the dark colour
// drawn as thin lines), picks the palette classes among the colours that fill areas (most used
// first, each farther than mergeDelta from the others), and gives every pixel a class. Pixels
// that match no class closely are edge blends of anti-aliased art; they take the class of the
// neighbour nearest in colour, growing inward from clean pixels.
#include "authoring/ColorClasses.h"
#include "authoring/CompileOptions.h"
#include "engine/Image.h"

#include <optional>
#include <string>

namespace Authoring {

class ColorClassifier {
public:
    static std::optional<ColorClasses> Classify(const Engine::Image& image, const CompileOptions& options,
                                                std::string& error);

    // Squared L*a*b* distance (delta E squared) without the conversions.
    static float DistanceSquared(const LABColor& a, const LABColor& b) {
        const float dl = a.l - b.l, da = a.a - b.a, db = a.b - b.b;
        return dl * dl + da * da + db * db;
    }
};

} // namespace Authoring
