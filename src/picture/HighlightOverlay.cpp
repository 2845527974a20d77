/*
 * Darkens the uncoloured regions that are not of the selected colour, so that those of that colour
 * stand out. Attach places the overlay in the picture's container; OnUpdate then compares
 * CurrentKey with the last key and requests a rebuild when it differs, or when
 * ProgressChangesOverlay finds progress that alters the mesh. OnPopulateMesh builds the triangles
 * and records their colour in builtColor, which Darkens and the progress check read.
 */
#include "picture/HighlightOverlay.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "game/GameSettings.h"
#include "levels/LevelData.h"
#include "picture/ColorNumbersText.h"
#include "picture/PictureArea.h"
#include "picture/PictureCreator.h"
#include "picture/PictureImage.h"
#include "picture/PictureMotionCache.h"

#include <iterator>

namespace Cobaltine::Tintwork {

HighlightOverlay* HighlightOverlay::Attach(PictureArea& area) {
    PictureCreator* creator = area.GetPictureCreator();
    ColorNumbersText* numbers = area.GetColorNumbersText();
    Engine::GameObject* container = area.PictureContainer() ? &area.PictureContainer()->Object() : nullptr;
    if (!creator || !numbers || !container)
        return nullptr;
    Engine::GameObject& object = Engine::UIObject::Create("highlight_overlay", *container);
    object.SetSiblingIndex(numbers->Object().SiblingIndex()); // just under the numbers
    Engine::RectTransform& rect = Engine::UIObject::RectOf(object);
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    rect.SetPivot({0, 0});
    auto& overlay = object.AddComponent<HighlightOverlay>();
    overlay.creator = creator;
    overlay.SetRaycastTarget(false);
    // Drawn into the picture's motion cache with it, so a gesture over a large picture does not
    // draw the overlay's triangles live on top of the cached texture every frame.
    if (PictureMotionCache* cache = area.GetMotionCache())
        cache->overlays.push_back(&overlay);
    return &overlay;
}

HighlightOverlay::Key HighlightOverlay::CurrentKey() const {
    Key k;
    const auto& images = creator ? creator->PictureImages() : std::vector<PictureImage*>{};
    if (images.empty() || !images.front()->GetLevelData())
        return k;
    k.level = images.front()->GetLevelData();
    k.file = k.level->LevelFileData();
    k.color = images.front()->SelectedColorIndex();
    k.on = GameSettings::IsOn(Setting::Highlight);
    return k;
}

bool HighlightOverlay::ProgressChangesOverlay() {
    if (!key.level || !key.file)
        return false;
    const auto& colored = key.level->LevelSaveData()->coloredRegions;
    const size_t now = colored.Size();
    const size_t before = seenColoured;
    // Stored before any return below, so one change in the count is reported by one call and not
    // again at the next update.
    seenColoured = now;
    if (now == before)
        return false;
    if (now < before)
        return true; // progress removed
    // The regions coloured since: in the mesh only when they are not of the colour it leaves out.
    auto it = colored.begin();
    // This needs coloredRegions to iterate in the order of colouring, so that entries past the old
    // count are the new ones: with 5 seen and 7 now, the last two are examined. One that is not of
    // builtColor is enough for a rebuild.
    std::advance(it, std::ptrdiff_t(before));
    for (; it != colored.end(); ++it)
        if (*it >= 0 && size_t(*it) < key.file->regions.size() &&
            key.file->regions[size_t(*it)].colorIndex != builtColor)
            return builtColor >= 0;
    return false;
}

void HighlightOverlay::OnUpdate() {
    const Key now = CurrentKey();
    if (now == key) {
        if (ProgressChangesOverlay())
            SetVerticesDirty();
        return;
    }
    key = now;
    seenColoured = key.level ? key.level->LevelSaveData()->coloredRegions.Size() : 0;
    const bool show = key.on && key.file && key.color >= 0;
    // Without a file OnPopulateMesh adds nothing, so the rebuild requested below is also what
    // empties the overlay when the highlight is switched off or no colour is selected.
    file = show ? key.level->SharedLevelFileData() : nullptr;
    SetVerticesDirty();
}

// Compares with builtColor rather than key.color, because after a new selection the mesh still
// shows the old colour until it is rebuilt.
bool HighlightOverlay::Darkens(int regionIndex) const {
    if (builtColor < 0 || !file || !key.level || regionIndex < 0 ||
        size_t(regionIndex) >= file->regions.size())
        return false;
    const Region& r = file->regions[size_t(regionIndex)];
    // The progress as it is now (a region coloured since the last build is uncovered at the next).
    return r.colorIndex != builtColor && !key.level->LevelSaveData()->coloredRegions.Contains(r.id);
}

void HighlightOverlay::OnPopulateMesh(Engine::UIMesh& mesh) {
    // Reset first, so that an early return leaves -1, which Darkens and ProgressChangesOverlay
    // take as nothing darkened.
    builtColor = -1;
    if (!file || !key.level || key.color < 0)
        return;
    ++buildCount;
    builtColor = key.color;
    const auto& colored = key.level->LevelSaveData()->coloredRegions;
    const RgbaColor dark{0, 0, 0, Darkness};
    for (const Region& r : file->regions) {
        if (r.colorIndex == key.color || colored.Contains(r.id))
            continue;
        // A region's triangles index its own points, so base shifts them: with 100 vertices
        // already in the mesh, index 2 becomes 102. Points are likewise relative to the lower
        // corner of the bounds: with that at (40, 60), point (3, 2) lands at (43, 62).
        const uint32_t base = uint32_t(mesh.vertices.size());
        for (const Vec2& p : r.points)
            mesh.AddVertex({p.x + float(r.bounds.minX), p.y + float(r.bounds.minY), 0}, dark, {0, 0});
        for (size_t k = 0; k + 2 < r.triangles.size(); k += 3)
            mesh.AddTriangle(base + uint32_t(r.triangles[k]), base + uint32_t(r.triangles[k + 1]),
                             base + uint32_t(r.triangles[k + 2]));
    }
}

} // namespace Cobaltine::Tintwork
