#pragma once
// The lint for authors: what in a picture would make its level fail or look poor, each finding at
// a place in the drawing so that the author can fix it there. It runs the compiler's first stages
// (palette classes, regions before any merge) and reads them:
//   - outline gaps: an area of one colour whose two large parts join through a narrow opening in
//     the outline, so the compiler makes them one region;
//   - areas too small to tap, which the compiler merges into a neighbour or the outline;
//   - slivers (SliverRule), which the compiler merges too;
//   - near-duplicate colours (closer than PaletteSpacing::MinDistance), which become one colour,
//     and colours too close to the white of uncoloured regions, which are tinted.
// Positions are pixels of the level image (origin top-left, x right, y down, like the drawing's
// own coordinates) and, through DrawingFrame, the drawing's own units.
#include "authoring/CompileOptions.h"
#include "authoring/PictureDecoder.h"
#include "engine/Image.h"

#include <optional>
#include <string>
#include <vector>

namespace Authoring {

struct LintFinding {
    enum class Kind { OutlineGap, BelowTappable, Sliver, SimilarColors, NearWhite };
    Kind kind;
    int x = 0, y = 0;                  // level image pixel, row 0 at the top
    double drawingX = 0, drawingY = 0; // the same place in the drawing's units
    std::string message;               // positions in it are in the drawing's units too
};

struct LintReport {
    int width = 0, height = 0; // the level image
    bool outlined = false;
    std::vector<LintFinding> findings; // by kind, then in reading order
};

class PictureLint {
public:
    // Opening width (pixels at the level size) up to which a narrow join of two large parts of one
    // area is reported as a gap in the outline.
    static constexpr float MaxGapWidth = 7.0f;

    static std::optional<LintReport> Run(const uint8_t* data, size_t size, const CompileOptions& options,
                                         DrawingFrame& frame, std::string& error);
    // frame: the part of the drawing the image shows; none means the image's own pixels.
    static std::optional<LintReport> RunImage(const Engine::Image& image, const CompileOptions& options,
                                              const DrawingFrame* frame, std::string& error);
    static const char* KindName(LintFinding::Kind kind);
};

} // namespace Authoring
