#pragma once
// The high-contrast outlines of a picture: every region's boundary stroked in near black, over the
// picture images and under the colour numbers. The level's own outlines are the gaps between the
// region polygons, where the black background shows; this stroke is centred on each region's
// boundary, so half of it lies in that gap (already dark) and half inside the region, and every
// outline grows by the stroke's width.
//
// A region's boundary is the set of its triangle edges that only one of its triangles uses; that
// holds for holes too and needs nothing from the level beyond its triangulation. Each boundary
// edge becomes one quad, lengthened by half the width at both ends so corners close.
//
// Mesh positions are the rect's local space: the rect is exactly the picture's pixel size (it
// fills the picture container), so picture pixel (0, 0) is the rect's bottom-left corner. Colouring
// changes no boundary, so the mesh is built once per Setup (and when the width changes); panning
// and zooming never rebuild it. The level's parsed file is shared from Setup to Clear, so an unload
// of the level under it changes nothing drawn. Main thread only.
#include "engine/ui/Graphic.h"

#include <memory>

namespace Cobaltine::Tintwork {

class LevelData;
struct LevelFileData;

class PictureOutline : public Engine::Graphic {
public:
    // The stroke's colour: near black, so it reads as ink beside the pure black of the gaps.
    static RgbaColor InkColor() { return RgbaColor::FromBytes(14, 13, 18); }
    // The stroke width for a picture, picture pixels: the longest side / 256, at least 2 (4 at the
    // usual 1024), so it keeps its share of the picture at every size.
    static float WidthFor(int imageWidth, int imageHeight);

    // Strokes the level's regions at WidthFor its size; enables the graphic.
    void Setup(LevelData* level);
    // Nothing drawn, disabled.
    void Clear();
    float Width() const { return width; }
    void SetWidth(float w);
    // Appends the stroke of every region of file: one quad per boundary edge, width picture
    // pixels wide, positions = picture pixel - offset.
    static void Stroke(const LevelFileData& file, float width, Vec2 offset, RgbaColor ink,
                       Engine::UIMesh& mesh);
    // Times the mesh was built with a level (lets tests check that colouring rebuilds nothing).
    int BuildCount() const { return buildCount; }

protected:
    void OnPopulateMesh(Engine::UIMesh& mesh) override;

private:
    std::shared_ptr<const LevelFileData> file; // shared: the regions stroked
    float width = 2;
    int buildCount = 0;
};

} // namespace Cobaltine::Tintwork
