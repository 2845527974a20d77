#pragma once
// One mesh of a picture: the triangles of a share of a level's regions, drawn as a textured UI
// graphic. Uncoloured regions are white, coloured ones take their palette colour; the first image
// also draws the black background quad whose gaps between region polygons read as outlines. The
// selection image draws only the uncoloured regions of the selected colour, textured with the
// selected-region pattern mapped one texel per picture pixel from the picture's origin.
//
// Mesh positions are the image rect's local space: picture pixel (0, 0) lands on the rect's
// bottom-left corner because the rect is exactly the picture's pixel size (the creator fills it).
// The mesh is rebuilt only on request (SetVerticesDirty); panning and zooming never rebuild it.
// An ordinary image holds the vertices and triangles of every region of its share, in order; a
// region the selection image draws (selected, not coloured) has them already in its palette
// colour, but its triangles are left out of the drawing (a hidden index group), so it covers no
// pixel here. A region coloured after the build is painted in place (OnRegionColored): its
// vertices take the colour, or, when it was waiting in the selection image, its group is shown
// again here and hidden there. A paint edits only that region's span of the mesh, or none of it
// (renderers convert only what it edited).
#include "engine/gfx/RawImage.h"
#include "levels/LevelData.h"
#include "levels/Region.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Cobaltine::Tintwork {

class PictureImage : public Engine::RawImage {
public:
    // Stores the values, clears the selected colour, enables the image and requests a rebuild.
    // regions belong to the level's parsed file, which the image shares from here until the next
    // Setup or Clear: the load manager may unload the level (or attach a new parse) meanwhile, and
    // the image goes on drawing the data it was set up with.
    void Setup(LevelData* levelData, std::span<const Region> regions, int regionIndexOffset,
               bool createBackground, bool displaySelectedRegions);
    void SetSelectedColor(int colorIndex);
    // The progress the image draws instead of the level's own (a replay shows a part of it); none
    // draws the level's. Kept until replaced, also across Setup and Clear.
    void SetProgress(std::shared_ptr<const LevelSaveData> record) { progress = std::move(record); }
    // The region (index in the level's region list) was just coloured: paints it in place in a
    // built mesh, touching only its vertices, or only its bit of the hidden groups when the
    // selection image drew it; nothing when this image does not hold it or a rebuild is already
    // due.
    void OnRegionColored(int regionIndex);
    // One index group per region of the share (empty for a region the image leaves out); hidden:
    // those the selection image draws (in an ordinary image), or those not or no longer in the
    // selection (in the selection image).
    Engine::IndexGroups HiddenIndexGroups() const override { return {groupStarts, hiddenGroups}; }
    // Times the mesh was built from scratch (lets callers check what a change rebuilt).
    int BuildCount() const { return buildCount; }
    // No level, disabled, no selected colour, rebuild requested.
    void Clear();

    LevelData* GetLevelData() const { return levelData; }
    std::span<const Region> Regions() const { return regions; }
    int RegionIndexOffset() const { return regionIndexOffset; }
    bool CreateBackground() const { return createBackground; }
    bool DisplaySelectedRegions() const { return displaySelectedRegions; }
    int SelectedColorIndex() const { return selectedColorIndex; }

protected:
    void OnPopulateMesh(Engine::UIMesh& mesh) override;

private:
    void AddBlackBackground(Engine::UIMesh& mesh, Vec2 pivotOffset) const;
    void AddVert(Engine::UIMesh& mesh, Vec2 point, RgbaColor color, Vec2 pivotOffset, bool setUVs) const;
    Vec2 GetUV(Vec2 point) const;

    LevelData* levelData = nullptr;            // observer (its save data: the progress); none draws nothing
    std::shared_ptr<const LevelFileData> file; // shared: regions point into it
    std::shared_ptr<const LevelSaveData> progress; // none: the level's own
    std::span<const Region> regions;
    int regionIndexOffset = 0;
    bool createBackground = false;
    bool displaySelectedRegions = false;
    int selectedColorIndex = -1;
    // The region's palette colour as the vertex format stores it (white without one).
    RgbaColor ColorOf(int colorIndex) const;
    // Whether region `local` of the share has its index group hidden; hides or shows it.
    bool Hidden(size_t local) const;
    void Hide(size_t local, bool hide = true);

    // Per region of the share, as last built: its first vertex in the mesh (NotInMesh when the
    // image left it out) and its vertex count, for a recolour. A tap of a waiting region reads
    // only its bit of hiddenGroups, a few kilobytes for the largest level, instead of records and
    // indices in level-sized tables.
    static constexpr uint32_t NotInMesh = UINT32_MAX;
    struct Place {
        uint32_t firstVertex = NotInMesh;
        uint32_t vertexCount = 0;
    };
    std::vector<Place> places;
    std::vector<uint32_t> groupStarts;  // the regions' first indices, and the end of the last
    std::vector<uint64_t> hiddenGroups; // a bit per region of the share
    int buildCount = 0;
};

} // namespace Cobaltine::Tintwork
