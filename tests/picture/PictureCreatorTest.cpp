/*
 * Checks how a picture's regions are divided among mesh images, and what those images draw as the
 * selected colour, the coloured regions and the level change. The grouping test needs only region
 * point counts. The fixture tests run Setup on a small hand-made level, alter the selection or the
 * save data, and read the meshes back as vertices, indices and texture coordinates. Ordinary
 * images come first in the creator's list and the selection image last, so the tests address them
 * by index. The final test goes through real files and the load manager to check that a live
 * picture outlasts the unload of its level.
 */
#include "picture/PictureCreator.h"

#include "PictureFixture.h"
#include "common/Worker.h"
#include "engine/LowMemory.h"
#include "engine/ResourceRequest.h"
#include "engine/Scene.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "levels/LevelFileWriter.h"
#include "levels/LoadManager.h"
#include "picture/PictureImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace PictureTest;

// The expected groups are region counts per image, in order. For 40000, 30000, 30000 the second
// region would bring image 0 to 70000, so it opens image 1, where the third lands on exactly 60000
// and stays: {1, 2}. A region is never split between images, so an oversized one gets an image to
// itself.
TEST(PictureCreatorGrouping, RegionsSplitBeforeTheOneThatPassesTheVertexBudget) {
    struct Case {
        const char* name;
        std::vector<size_t> points;
        std::vector<size_t> groups;
    } cases[] = {
        {"empty level: one empty group", {}, {0}},
        {"well under the budget", {30000, 29999}, {2}},
        {"exactly 60000 stays in one image", {59999, 1}, {2}},
        {"one more point opens a second image", {59999, 2}, {1, 1}},
        {"boundary before the region that passes 60000", {40000, 30000, 30000}, {1, 2}},
        {"a first region above 60000 leaves image 0 empty", {60001}, {0, 1}},
        {"every region after an oversized one opens its own image", {60001, 10}, {0, 1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<Region> regions;
        for (size_t i = 0; i < c.points.size(); ++i) {
            Region r;
            r.id = int(i);
            // Only the number of points matters here, so they stay default-constructed and the
            // regions have no triangles.
            r.points.resize(c.points[i]);
            regions.push_back(std::move(r));
        }
        EXPECT_EQ(PictureCreator::GroupRegions(regions), c.groups) << c.name;
    }
}

namespace {
// Puts a creator under a canvas, with a level of two separate squares, one of colour 0 and one of
// colour 1. The scene owns the creator through its object; the pointer is only borrowed.
struct CreatorFixture : ::testing::Test {
    ResourceRoot resources;
    Engine::Scene scene;
    PictureCreator* creator = nullptr;
    // The side of 64 texels is the divisor in the texture coordinates the tests expect.
    Engine::Texture pattern{64, 64, Engine::TextureFormat::Rgba32, Engine::Rgba8{200, 200, 255, 255}};
    std::unique_ptr<LevelData> level;

    void SetUp() override {
        auto& canvas = Engine::UIObject::CreateCanvas(scene, "canvas");
        auto& object = Engine::UIObject::Create("picture_creator", canvas.Object());
        // The rect has the same size as the level image, so one picture pixel is one local unit
        // and the expected positions need no scaling.
        Engine::UIObject::RectOf(object).SetSizeDelta({20, 10});
        creator = &object.AddComponent<PictureCreator>();
        LevelFileData file;
        file.imageWidth = 20;
        file.imageHeight = 10;
        file.colors = {RgbaColor(1, 0, 0), RgbaColor(0, 0, 1)};
        file.regions = {RectRegion(0, 0, 1, 1, 9, 9), RectRegion(1, 1, 11, 1, 19, 9)};
        level = resources.Level("small", std::move(file));
    }
    // With this small level and a pattern set, index 0 is the ordinary image and index 1 the
    // selection image.
    const Engine::UIMesh& MeshOf(size_t image) { return creator->PictureImages()[image]->Mesh(); }
};

// The vertices that the drawn triangles covering some area use (a triangle collapsed onto one
// vertex, or in an index group the image hides, draws nothing), in order.
std::vector<uint32_t> DrawnVertices(Engine::Graphic& image) {
    const Engine::UIMesh& mesh = image.Mesh();
    std::vector<uint32_t> out;
    Engine::ForEachDrawnRun(image.HiddenIndexGroups(), mesh.indices.size(), [&](size_t from, size_t to) {
        for (size_t i = from; i + 2 < to; i += 3) {
            const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            // A triangle with two equal indices has no area, so its vertices don't count as drawn.
            if (a != b && b != c && a != c)
                out.insert(out.end(), {a, b, c});
        }
    });
    std::sort(out.begin(), out.end());
    // unique drops only neighbouring duplicates, which is why the sort comes first; the two
    // triangles of a rectangle share two vertices.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}
} // namespace

TEST_F(CreatorFixture, SetupDrawsBackgroundAndWhiteRegionsAndAnEmptySelectionImage) {
    creator->Setup(level.get(), &pattern);
    ASSERT_EQ(creator->PictureImages().size(), 2u);
    const auto& mesh = MeshOf(0);
    // Four background corners, then four for each of the two squares. The indices follow the same
    // order, six per rectangle, so index 12 is the first one of the second region.
    ASSERT_EQ(mesh.vertices.size(), 4u + 8u);
    EXPECT_EQ(mesh.indices.size(), 6u + 12u);
    // Pivot at the centre of a 20 x 10 rect: picture pixel (0, 0) is local (-10, -5).
    EXPECT_EQ(mesh.vertices[0].position, (Vec3{-10, -5, 0}));
    EXPECT_EQ(mesh.vertices[0].color, RgbaColor::Black());
    EXPECT_EQ(mesh.vertices[2].position, (Vec3{10, 5, 0}));
    EXPECT_EQ(mesh.vertices[4].position, (Vec3{1 - 10, 1 - 5, 0}));
    EXPECT_EQ(mesh.vertices[4].color, RgbaColor::White());
    // Triangles of the second region are offset by the vertices before it.
    EXPECT_EQ(mesh.indices[12], 8u);
    EXPECT_TRUE(MeshOf(1).vertices.empty());
    EXPECT_EQ(creator->PictureImages()[1]->MainTexture(), &pattern);
}

TEST_F(CreatorFixture, SelectedColourMovesItsUncolouredRegionsIntoTheTexturedSelectionImage) {
    creator->Setup(level.get(), &pattern);
    creator->SetSelectedColor(0);
    // The ordinary image draws the background and the second region only.
    EXPECT_EQ(DrawnVertices(*creator->PictureImages()[0]), (std::vector<uint32_t>{0, 1, 2, 3, 8, 9, 10, 11}));
    const auto& selection = MeshOf(1);
    ASSERT_EQ(selection.vertices.size(), 4u);
    EXPECT_EQ(selection.vertices[0].color, RgbaColor::White());
    // One texel per picture pixel from the picture's origin: (1, 1) -> (1/64, 1/64).
    EXPECT_FLOAT_EQ(selection.vertices[0].uv.x, 1.0f / 64);
    // Vertex 2 is the corner opposite vertex 0, at picture pixel (9, 9).
    EXPECT_FLOAT_EQ(selection.vertices[2].uv.y, 9.0f / 64);

    level->LevelSaveData()->coloredRegions.Add(0);
    // The save data was changed directly, so the images must be told to rebuild. No frame is
    // stepped before the meshes are read.
    creator->SetAllDirty();
    EXPECT_TRUE(MeshOf(1).vertices.empty()) << "the last region of the colour is coloured";
    const auto& ordinary = MeshOf(0);
    ASSERT_EQ(ordinary.vertices.size(), 4u + 8u);
    EXPECT_EQ(ordinary.vertices[4].color, RgbaColor(1, 0, 0));
    // A coloured region goes back to the ordinary image with zero texture coordinates, not those
    // it had under the pattern.
    EXPECT_EQ(ordinary.vertices[4].uv, (Vec2{0, 0}));
}

TEST_F(CreatorFixture, NegativeColourRegionsAreAlwaysDrawnByTheOrdinaryImages) {
    LevelFileData file;
    file.imageWidth = 20;
    file.imageHeight = 10;
    file.colors = {RgbaColor(1, 0, 0)};
    file.regions = {RectRegion(0, -1, 1, 1, 9, 9)};
    auto outline = resources.Level("outline", std::move(file));
    creator->Setup(outline.get(), &pattern);
    // The selection equals the region's own colour index, so a plain equality test would wrongly
    // move the region to the selection image. The 8 vertices are the background and the region.
    creator->SetSelectedColor(-1);
    EXPECT_EQ(MeshOf(0).vertices.size(), 8u);
    EXPECT_TRUE(MeshOf(1).vertices.empty());
}

TEST_F(CreatorFixture, ASmallLevelAfterALargeOneClearsTheImagesItDoesNotUse) {
    LevelFileData big;
    big.imageWidth = 20;
    big.imageHeight = 10;
    big.colors = {RgbaColor(1, 0, 0)};
    // Any two of these regions make 80000 points, above the budget, so there are three ordinary
    // images plus the selection image.
    big.regions = {PolygonRegion(0, 0, 40000), PolygonRegion(1, 0, 40000), PolygonRegion(2, 0, 40000)};
    auto large = resources.Level("large", std::move(big));
    creator->Setup(large.get(), &pattern);
    ASSERT_EQ(creator->PictureImages().size(), 4u);
    EXPECT_EQ(creator->PictureImages()[2]->RegionIndexOffset(), 2);
    EXPECT_TRUE(creator->PictureImages()[3]->DisplaySelectedRegions());

    creator->Setup(level.get(), nullptr);
    const auto& images = creator->PictureImages();
    EXPECT_TRUE(images[0]->Enabled());
    // Starts at 1 because without a pattern the small level uses image 0 alone, and the selection
    // image has to be off as well.
    for (size_t i = 1; i < images.size(); ++i) {
        EXPECT_FALSE(images[i]->Enabled()) << i;
        EXPECT_EQ(images[i]->GetLevelData(), nullptr) << i;
        EXPECT_TRUE(images[i]->Mesh().vertices.empty()) << i;
    }
}

// With no level set, these calls must neither crash nor create images.
TEST(PictureCreatorUnset, OperationsBeforeSetupDoNothing) {
    Engine::Scene scene;
    auto& object = Engine::UIObject::CreateRoot(scene, "creator");
    auto& creator = object.AddComponent<PictureCreator>();
    creator.SetSelectedColor(1);
    creator.SetAllDirty();
    creator.Clear();
    EXPECT_FALSE(creator.IsInitialized());
    EXPECT_TRUE(creator.PictureImages().empty());
}

// The load manager may unload a level under a picture that shows it (a thumbnail, a popup) and a
// later load attaches a new parse: the picture goes on drawing the data it was set up with, never
// the freed one (run under ASan).
TEST(PictureCreatorUnload, AnUnloadAndAReloadUnderALivePictureDrawTheDataItWasSetUpWith) {
    ResourceRoot resources;
    LevelFileData file;
    file.imageWidth = 20;
    file.imageHeight = 10;
    file.colors = {RgbaColor(1, 0, 0), RgbaColor(0, 0, 1)};
    file.regions = {RectRegion(0, 0, 1, 1, 9, 9), RectRegion(1, 1, 11, 1, 19, 9)};
    std::ofstream(resources.dir + "/levels/live.txt") << "live\nlevels/live";
    const auto bytes = LevelFileWriter::Write(file);
    // Both streams are temporaries, closed at the end of their statements, so the files are
    // complete before the load starts.
    std::ofstream(resources.dir + "/levels/live_bytes", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    Engine::Scene scene;
    Engine::FixedClock clock{0.1};
    auto& manager = scene.CreateObject("load_manager").AddComponent<LoadManager>(25);
    LevelData level("levels/live.txt");
    // Runs one load to its end: each pass waits for the pending request and the workers, then
    // steps the scene so the manager can go on. A failed load adds 0 to the counter, so the final
    // check for 1 demands exactly one successful callback.
    auto load = [&] {
        int finished = 0;
        manager.LoadLevel(level, [&](LevelData&, bool ok) { finished += ok; });
        for (int frame = 0; frame < 10 && !finished; ++frame) {
            ASSERT_TRUE(Engine::ResourceRequest::WaitForPending(10));
            ASSERT_TRUE(Worker::WaitForAllStopped(10));
            scene.Step(clock);
        }
        ASSERT_EQ(finished, 1);
        ASSERT_NE(level.LevelFileData(), nullptr);
    };
    load();

    auto& canvas = Engine::UIObject::CreateCanvas(scene, "canvas");
    auto& object = Engine::UIObject::Create("picture_creator", canvas.Object());
    Engine::UIObject::RectOf(object).SetSizeDelta({20, 10});
    auto& creator = object.AddComponent<PictureCreator>();
    Engine::Texture pattern{64, 64};
    creator.Setup(&level, &pattern);
    // Moves region 1 to the selection image, so the comparison covers both plain and patterned
    // drawing.
    creator.SetSelectedColor(1);
    // A mesh as plain numbers: positions, colours and texture coordinates of every vertex.
    auto flat = [](const Engine::UIMesh& mesh) {
        std::vector<float> out;
        for (const Engine::UIVertex& v : mesh.vertices)
            out.insert(out.end(),
                       {v.position.x, v.position.y, v.color.r, v.color.g, v.color.b, v.uv.x, v.uv.y});
        return out;
    };
    std::vector<std::vector<float>> drawn;
    for (PictureImage* image : creator.PictureImages())
        drawn.push_back(flat(image->Mesh()));
    // Guards the comparisons below, which would prove nothing if the meshes were empty from the
    // start.
    ASSERT_FALSE(drawn[0].empty());

    auto expectSamePicture = [&](const char* when) {
        // Forces a rebuild from the level data; meshes left over from before the unload would
        // match without reading it.
        creator.SetAllDirty();
        const auto& images = creator.PictureImages();
        ASSERT_EQ(images.size(), drawn.size()) << when;
        for (size_t i = 0; i < images.size(); ++i)
            EXPECT_EQ(flat(images[i]->Mesh()), drawn[i]) << when << ", image " << i;
    };
    Engine::LowMemory::Notify(); // the manager unloads every level
    // Makes sure the level really lost its data, otherwise the next comparison would not test the
    // unload.
    ASSERT_EQ(level.LevelFileData(), nullptr);
    expectSamePicture("after the unload");
    load(); // a new parse of the same file
    expectSamePicture("after the reload");

    // The level and the pattern are declared after the scene and so are destroyed before it.
    // Clearing the scene here removes the creator and the manager while both still exist.
    scene.Clear();
    Worker::WaitForAllStopped(10);
}
