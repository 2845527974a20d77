#pragma once
// Turns a level into picture images under its own UI object: ordinary images of at most
// MaxVertsPerPictureImage region points each (a region is never split), the first drawing the
// black background, and, when a selected-region texture is given, one selection image over them.
// Images are created on demand and kept for the creator's life; images a level does not need are
// cleared and disabled. List order is sibling order, and so draw order.
//
// The images reference the level's parsed regions and save data: clear the creator before the
// level's file data is detached or replaced.
#include "engine/Component.h"
#include "levels/LevelData.h"

#include <memory>

#include <vector>

namespace Engine {
class RectTransform;
class Texture;
} // namespace Engine

namespace Cobaltine::Tintwork {

class PictureImage;

class PictureCreator : public Engine::Component {
public:
    static constexpr int MaxVertsPerPictureImage = 60000;

    // Builds the images for a level; selectedRegionImage may be none (thumbnails, sharing).
    void Setup(LevelData* levelData, Engine::Texture* selectedRegionImage);
    void SetSelectedColor(int colorIndex);
    // The progress every image draws instead of the level's (a replay's own record, which its
    // owner fills and then reports with NotifyRegionColored); none draws the level's. Takes effect
    // at the next Setup.
    void SetProgress(std::shared_ptr<const LevelSaveData> record) { progress = std::move(record); }
    void Clear();
    // Requests a rebuild of every image (after a region was coloured).
    void SetAllDirty();
    // The region (index in the level's region list) was just coloured: paints it in place in the
    // image that holds it and takes it out of the selection image; nothing is rebuilt and no other
    // image is looked at.
    void NotifyRegionColored(int regionIndex);
    // The ordinary image that holds the region (found by a table kept since Setup); null when no
    // image does (an index outside the level).
    PictureImage* ImageHolding(int regionIndex) const;
    // The selection image of the last Setup; null when it was given no selected-region texture.
    PictureImage* SelectionImage() const { return selectionImage; }

    Engine::RectTransform* RectT() const;
    bool IsInitialized() const { return isInitialized; }
    const std::vector<PictureImage*>& PictureImages() const { return pictureImages; }

    // The grouping of a region list: the number of regions in each group, in order.
    static std::vector<size_t> GroupRegions(const std::vector<Region>& regions);

private:
    void Initialize();
    PictureImage& CreatePictureImage();

    bool isInitialized = false;
    std::shared_ptr<const LevelSaveData> progress;
    std::vector<PictureImage*> pictureImages; // observers; each image's object is a child of ours
    // Per region of the level set up: the index in pictureImages of the ordinary image holding it.
    std::vector<uint32_t> imageOfRegion;
    PictureImage* selectionImage = nullptr; // observer, one of pictureImages
};

} // namespace Cobaltine::Tintwork
