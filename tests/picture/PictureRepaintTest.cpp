// A tap paints only the region it coloured: no picture image is rebuilt, the image holding the
// region changes only that region's vertices (or draws its triangles again), the selection image
// stops drawing them, and what the images draw, in a frame and in the motion cache's texture, is
// exactly what a full rebuild draws.
#include "picture/PictureCreator.h"

#include "PictureFixture.h"
#include "engine/Scene.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/UIRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "picture/PictureImage.h"
#include "picture/PictureMotionCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <tuple>

using namespace PictureTest;

namespace {

// The triangles a mesh draws, in a canonical order.
std::vector<Triangle> Drawn(Engine::Graphic& graphic) {
    std::vector<Triangle> out = DrawnTriangles(graphic);
    std::sort(out.begin(), out.end());
    return out;
}

struct Repaint : ::testing::Test {
    ResourceRoot resources;
    Engine::Scene scene;
    PictureCreator* creator = nullptr;
    Engine::Texture pattern{64, 64, Engine::TextureFormat::Rgba32, Engine::Rgba8{200, 200, 255, 255}};
    std::unique_ptr<LevelData> level;

    // 30 regions of 4000 points in a row of 20-pixel cells: two ordinary images (15 + 15) and the
    // selection image. Colours cycle through three.
    void SetUp() override {
        LevelFileData file;
        file.imageWidth = 600;
        file.imageHeight = 20;
        file.colors = {RgbaColor(1, 0, 0), RgbaColor(0, 0.5f, 1), RgbaColor(0.2f, 0.8f, 0.1f)};
        for (int i = 0; i < 30; ++i) {
            Region r = PolygonRegion(i, i % 3, 4000);
            r.bounds = RegionBounds(i * 20, 0, i * 20 + 10, 10);
            file.regions.push_back(std::move(r));
        }
        auto& canvas = Engine::UIObject::CreateCanvas(scene, "canvas");
        auto& object = Engine::UIObject::Create("picture_creator", canvas.Object());
        Engine::UIObject::RectOf(object).SetSizeDelta({600, 20});
        creator = &object.AddComponent<PictureCreator>();
        level = resources.Level("row", std::move(file));
        creator->Setup(level.get(), &pattern);
        creator->SetSelectedColor(1);
    }
    std::vector<std::vector<Triangle>> DrawnByEveryImage() {
        std::vector<std::vector<Triangle>> all;
        for (PictureImage* image : creator->PictureImages())
            all.push_back(Drawn(*image));
        return all;
    }
};

} // namespace

TEST_F(Repaint, ATapRebuildsNoImageAndDrawsWhatARebuildDraws) {
    const auto& images = creator->PictureImages();
    ASSERT_GE(images.size(), 3u);
    for (PictureImage* image : images)
        image->Mesh();
    struct Case {
        const char* what;
        int region;
    } cases[] = {
        {"a selected region of the first image", 1},
        {"a selected region of the second image", 25},
        {"a region of another colour, coloured in place", 3},
        {"a second region of the same image", 4},
        {"the first region", 0},
        {"the last region", 29},
    };
    for (const Case& c : cases) {
        std::vector<int> builds, versions;
        for (PictureImage* image : images) {
            builds.push_back(image->BuildCount());
            versions.push_back(int(image->MeshVersion()));
        }
        level->LevelSaveData()->coloredRegions.Add(c.region);
        creator->NotifyRegionColored(c.region);
        const auto painted = DrawnByEveryImage();
        for (size_t i = 0; i < images.size(); ++i) {
            EXPECT_EQ(images[i]->BuildCount(), builds[i]) << c.what << ": image " << i << " was rebuilt";
            const bool holds =
                images[i]->DisplaySelectedRegions()
                    ? level->LevelFileData()->regions[size_t(c.region)].colorIndex == 1
                    : c.region >= images[i]->RegionIndexOffset() &&
                          c.region < images[i]->RegionIndexOffset() + int(images[i]->Regions().size());
            EXPECT_EQ(int(images[i]->MeshVersion()) != versions[i], holds) << c.what << ": image " << i;
        }
        creator->SetAllDirty();
        EXPECT_EQ(painted, DrawnByEveryImage()) << c.what;
    }
}

TEST_F(Repaint, AnImageDueForARebuildIsNotPaintedAndTheRebuildShowsTheRegion) {
    PictureImage& first = *creator->PictureImages()[0];
    first.Mesh();
    first.SetVerticesDirty();
    const int builds = first.BuildCount();
    level->LevelSaveData()->coloredRegions.Add(1);
    creator->NotifyRegionColored(1);
    const auto drawn = Drawn(first);
    EXPECT_EQ(first.BuildCount(), builds + 1);
    creator->SetAllDirty();
    EXPECT_EQ(drawn, Drawn(first));
}

// A selected region is drawn again by the ordinary image whatever the selection image's state:
// built, due for a rebuild after another colour was chosen, or absent; each way the images draw
// what a rebuild draws.
TEST_F(Repaint, ASelectedRegionIsDrawnAgainWhateverTheSelectionImagesState) {
    struct Case {
        const char* what;
        int region;
        bool selectionDue; // the selection image is due for a rebuild when the tap comes
        bool withoutSelection;
    } cases[] = {
        {"the selection image built", 7, false, false},
        {"the selection image built, second ordinary image", 22, false, false},
        {"the selection image due for a rebuild", 10, true, false},
        {"no selection image", 13, false, true},
    };
    for (const Case& c : cases) {
        if (c.withoutSelection) {
            creator->Setup(level.get(), nullptr);
            creator->SetSelectedColor(1);
        }
        for (PictureImage* image : creator->PictureImages())
            image->Mesh();
        PictureImage& holder = *creator->ImageHolding(c.region);
        const int builds = holder.BuildCount();
        if (c.selectionDue)
            creator->SelectionImage()->SetVerticesDirty();
        level->LevelSaveData()->coloredRegions.Add(c.region);
        creator->NotifyRegionColored(c.region);
        const auto painted = DrawnByEveryImage();
        EXPECT_EQ(holder.BuildCount(), builds) << c.what << ": painted in place";
        creator->SetAllDirty();
        EXPECT_EQ(painted, DrawnByEveryImage()) << c.what;
    }
}

// What the next frame converts after a tap: nothing for a region that waited in the selection image
// (its vertices are in place already; only triangles changed), the region's own vertices for one
// recoloured in place; never a whole image. The frame is what a renderer that converts everything
// afresh draws.
TEST_F(Repaint, TheFrameAfterATapConvertsOnlyTheRegionsVertices) {
    auto frame = [&](Engine::UIRenderer& r) {
        Engine::DrawList list;
        r.AppendSubtree(creator->Object(), list);
        std::vector<float> flat;
        for (const Engine::DrawVertex& v : list.Vertices())
            flat.insert(flat.end(), {v.position.x, v.position.y, float(v.color.r), float(v.color.g),
                                     float(v.color.b), float(v.color.a), v.uv.x, v.uv.y});
        return std::make_pair(flat, list.Indices());
    };
    Engine::UIRenderer cached;
    frame(cached);
    struct Case {
        const char* what;
        int region;
        size_t converted;
    } cases[] = {
        {"a selected region", 4, 0},
        {"a selected region of the second image", 19, 0},
        {"a region of another colour", 5, 4000},
    };
    for (const Case& c : cases) {
        level->LevelSaveData()->coloredRegions.Add(c.region);
        creator->NotifyRegionColored(c.region);
        cached.ResetStats();
        const auto painted = frame(cached);
        EXPECT_EQ(cached.VerticesConverted(), c.converted) << c.what;
        Engine::UIRenderer fresh;
        EXPECT_EQ(painted, frame(fresh)) << c.what;
    }
}

// A tap goes straight to the image that holds the region (a table kept since Setup) and to the
// selection image; no other image is asked.
TEST_F(Repaint, TheImageHoldingEachRegionIsKnownWithoutAskingEveryImage) {
    const auto& images = creator->PictureImages();
    const int regions = int(level->LevelFileData()->regions.size());
    for (int r = 0; r < regions; ++r) {
        const PictureImage* holder = creator->ImageHolding(r);
        ASSERT_NE(holder, nullptr) << r;
        EXPECT_FALSE(holder->DisplaySelectedRegions()) << r;
        EXPECT_GE(r, holder->RegionIndexOffset()) << r;
        EXPECT_LT(r, holder->RegionIndexOffset() + int(holder->Regions().size())) << r;
    }
    EXPECT_NE(creator->ImageHolding(0), creator->ImageHolding(regions - 1)) << "two ordinary images";
    EXPECT_EQ(creator->ImageHolding(-1), nullptr);
    EXPECT_EQ(creator->ImageHolding(regions), nullptr);
    ASSERT_NE(creator->SelectionImage(), nullptr);
    EXPECT_TRUE(creator->SelectionImage()->DisplaySelectedRegions());
    EXPECT_EQ(creator->SelectionImage(), images[2]);

    creator->Setup(level.get(), nullptr);
    EXPECT_EQ(creator->SelectionImage(), nullptr) << "no selected-region texture, no selection image";
    EXPECT_EQ(creator->ImageHolding(regions - 1), images[1]);
    creator->Clear();
    EXPECT_EQ(creator->ImageHolding(0), nullptr);
    EXPECT_EQ(creator->SelectionImage(), nullptr);
}

// The motion cache's texture leaves out what the frame leaves out: after taps, its list holds the
// triangles the images draw, image by image, and none of the waiting regions' hidden ones.
TEST_F(Repaint, TheMotionCacheDrawsTheTrianglesTheImagesDraw) {
    for (PictureImage* image : creator->PictureImages())
        image->Mesh(); // built, so the taps paint in place
    for (int region : {1, 4, 22, 3}) {
        level->LevelSaveData()->coloredRegions.Add(region);
        creator->NotifyRegionColored(region);
    }
    Engine::DrawList list;
    PictureMotionCache::AppendImages(*creator, 0.5f, 0.5f, list);
    size_t drawn = 0;
    for (PictureImage* image : creator->PictureImages())
        drawn += DrawnTriangles(*image).size();
    EXPECT_EQ(list.Indices().size(), 3 * drawn);
    // Ten regions of colour 1, three of them coloured: seven wait in the selection image only.
    EXPECT_EQ(DrawnTriangles(*creator->SelectionImage()).size(), 7u * (4000 - 2));
    EXPECT_EQ(creator->SelectionImage()->BuildCount(), 1) << "painted in place";
}
