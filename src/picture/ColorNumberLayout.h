#pragma once
// The arithmetic of the colour numbers: copies of the ten digit quads of a laid-out "0123456789",
// scaled and placed at each uncoloured region's number point. Kept apart from the label so it can
// be measured and tested without a font.
//
// Glyph stream: six vertices per character, in the order top-left, top-right, bottom-right,
// bottom-right, bottom-left, top-left; digit d is entries 6d .. 6d+5. Glyph units are the stream's
// own (the label's layout at its font size). Output positions are picture pixels (y up).
#include "engine/ui/UIVertex.h"
#include "levels/LevelData.h"

#include <cstdint>
#include <vector>

namespace Cobaltine::Tintwork {

struct ColorNumberSettings {
    float letterSpacing = 0;   // glyph units between two digits of one number
    float maxNumberSize = 100; // picture pixels
    float minNumberSize = 10;  // picture pixels
    float padding = 0;         // glyph units on every side of a number's box
    float minSizeToShow = 0;   // numbers whose clamped size is below this are not drawn
    // The player's number size: a shown number is drawn this many times its clamped size. The
    // show threshold compares the unscaled size, so which numbers show is the same at every scale.
    float sizeScale = 1;
};

// Where one region's number starts in a built stream: its vertices run from firstVertex to the next
// run's first vertex (or the stream's end).
struct NumberRun {
    uint32_t region;      // index in the level's region list
    uint32_t firstVertex; // in the stream
};

struct ColorNumberLayout {
    // Decimal digits of n, least significant first; [0] for 0, empty for a negative n.
    static std::vector<int> GetDigits(int n);
    // Appends one number (the digits given) for the region; nothing when it is too small to show.
    static void AddVerticies(const Region& region, const std::vector<int>& digits,
                             const std::vector<Engine::UIVertex>& glyphs, const ColorNumberSettings& settings,
                             std::vector<Engine::UIVertex>& out);
    // The number of colour index + 1.
    static void AddNumber(const Region& region, const std::vector<Engine::UIVertex>& glyphs,
                          const ColorNumberSettings& settings, std::vector<Engine::UIVertex>& out);
    // Every uncoloured region with a colour (colour index >= 0) of the level, in region order: out
    // becomes these numbers. Its earlier contents are overwritten, not cleared first, so a caller
    // that keeps out from one build to the next (every pinch frame) writes each byte once.
    // runs, when given, becomes where each number starts, in stream order.
    static void Build(LevelData& level, const std::vector<Engine::UIVertex>& glyphs,
                      const ColorNumberSettings& settings, std::vector<Engine::UIVertex>& out,
                      std::vector<NumberRun>* runs = nullptr);
};

} // namespace Cobaltine::Tintwork
