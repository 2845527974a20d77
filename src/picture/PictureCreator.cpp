/*
 * Splits a level's region list into consecutive runs, each small enough for one mesh, and hands
 * each run to an image from a pool that grows but never shrinks. Setup records which image took
 * each region, and NotifyRegionColored uses that record to reach a single image directly. Setup
 * leaves no colour selected, so SetSelectedColor has to follow it.
 */
#include "picture/PictureCreator.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "levels/LevelFileData.h"
#include "picture/PictureImage.h"

namespace Cobaltine::Tintwork {

Engine::RectTransform* PictureCreator::RectT() const {
    return Object().GetComponent<Engine::RectTransform>();
}

void PictureCreator::Initialize() {
    CreatePictureImage();
    isInitialized = true;
}

PictureImage& PictureCreator::CreatePictureImage() {
    Engine::GameObject& object = Engine::UIObject::Create("picture_image", Object());
    Engine::RectTransform& rect = Engine::UIObject::RectOf(object);
    rect.SetAnchoredPosition({0, 0});
    // Anchors on the parent's corners with zero offsets keep the image the parent's size, which
    // its mesh positions rely on.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    auto& image = object.AddComponent<PictureImage>();
    image.SetRaycastTarget(false);
    pictureImages.push_back(&image);
    return image;
}

std::vector<size_t> PictureCreator::GroupRegions(const std::vector<Region>& regions) {
    // Starting with one empty group makes an empty region list give {0}, so Setup still prepares a
    // first image.
    std::vector<size_t> groups{0};
    size_t count = 0;
    for (const Region& r : regions) {
        // Regions of 30000, 30000 and 1 points give {2, 1}: the first two reach exactly 60000,
        // which still fits, and the third opens a new group.
        if (count + r.points.size() > size_t(MaxVertsPerPictureImage)) {
            groups.push_back(0);
            count = 0;
        }
        ++groups.back();
        count += r.points.size();
    }
    return groups;
}

void PictureCreator::Setup(LevelData* levelData, Engine::Texture* selectedRegionImage) {
    if (!isInitialized)
        Initialize();
    const LevelFileData* file = levelData ? levelData->LevelFileData() : nullptr;
    static const std::vector<Region> none;
    const std::vector<Region>& regions = file ? file->regions : none;
    const std::vector<size_t> groups = GroupRegions(regions);

    imageOfRegion.clear();
    imageOfRegion.reserve(regions.size());
    selectionImage = nullptr;
    size_t first = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
        // Groups {2, 1} fill the table with 0, 0, 1.
        imageOfRegion.insert(imageOfRegion.end(), groups[i], uint32_t(i));
        if (i == pictureImages.size())
            CreatePictureImage();
        PictureImage& image = *pictureImages[i];
        // A pooled image may have been the selection image of a smaller level, so its pattern
        // texture is taken off.
        image.SetTexture(nullptr);
        image.SetProgress(progress);
        image.Setup(levelData, std::span<const Region>(regions).subspan(first, groups[i]), int(first), i == 0,
                    false);
        first += groups[i];
    }
    size_t used = groups.size();
    if (selectedRegionImage) {
        if (used == pictureImages.size())
            CreatePictureImage();
        PictureImage& selection = *pictureImages[used];
        selection.SetTexture(selectedRegionImage);
        selection.SetProgress(progress);
        // The selected colour can occur in any group, so this image gets the whole list, with
        // offset 0.
        selection.Setup(levelData, std::span<const Region>(regions), 0, false, true);
        selectionImage = &selection;
        ++used;
    }
    for (size_t i = used; i < pictureImages.size(); ++i)
        pictureImages[i]->Clear();
}

void PictureCreator::SetSelectedColor(int colorIndex) {
    if (!isInitialized)
        return;
    for (PictureImage* image : pictureImages)
        image->SetSelectedColor(colorIndex);
}

void PictureCreator::Clear() {
    if (!isInitialized)
        return;
    for (PictureImage* image : pictureImages)
        image->Clear();
    imageOfRegion.clear();
    selectionImage = nullptr;
}

void PictureCreator::SetAllDirty() {
    if (!isInitialized)
        return;
    for (PictureImage* image : pictureImages)
        image->SetVerticesDirty();
}

void PictureCreator::NotifyRegionColored(int regionIndex) {
    if (!isInitialized)
        return;
    if (PictureImage* image = ImageHolding(regionIndex))
        image->OnRegionColored(regionIndex);
    if (selectionImage)
        selectionImage->OnRegionColored(regionIndex);
}

PictureImage* PictureCreator::ImageHolding(int regionIndex) const {
    // After Clear the table is empty, so every index ends here.
    if (regionIndex < 0 || size_t(regionIndex) >= imageOfRegion.size())
        return nullptr;
    return pictureImages[imageOfRegion[size_t(regionIndex)]];
}

} // namespace Cobaltine::Tintwork
