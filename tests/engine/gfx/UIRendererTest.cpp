/*
 * Checks that the UI graphics of a scene become the right screen-pixel vertices, colours, indices
 * and batches, and that a renderer reusing its converted vertices draws the same as one that
 * starts from nothing. The fixture supplies a scene with one canvas at scale 2, and tests place
 * boxes on it. For the reuse tests, EditableQuads changes parts of its mesh in place, FrameOf
 * turns a frame into comparable data, and VerticesConverted tells how much work the frame took.
 * Statistics have to be reset between the frames that are measured.
 */
#include "engine/gfx/UIRenderer.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/OffscreenCanvas.h"
#include "engine/gfx/Outline.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/UIImage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ClipMask.h"
#include "engine/ui/Display.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

using namespace Engine;
using Cobaltine::RgbaColor;
using Cobaltine::Vec2;

namespace {
struct Renderer : ::testing::Test {
    Scene scene;
    Canvas* canvas = nullptr;
    void SetUp() override {
        // The display size is shared by the whole process, so it is reset before and after each
        // test; otherwise one test's 200 x 100 would leak into the next.
        Display::Reset();
        Display::SetSize(200, 100);
        canvas = &UIObject::CreateCanvas(scene, "canvas");
        canvas->SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
        canvas->SetScaleFactorSetting(2); // two screen pixels per canvas unit
    }
    void TearDown() override { Display::Reset(); }
    GameObject& Box(GameObject& parent, Vec2 position, Vec2 size) {
        GameObject& o = UIObject::Create("box", parent);
        auto& rt = UIObject::RectOf(o);
        // With anchors and pivot all at the lower-left corner, the position is simply the offset
        // of the box's lower-left corner from its parent's. At scale 2, {10, 5} lands on pixel
        // (20, 10).
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition(position);
        rt.SetSizeDelta(size);
        return o;
    }
};
} // namespace

TEST_F(Renderer, MapsLocalMeshesToScreenPixelsAndMultipliesTheTint) {
    GameObject& o = Box(canvas->Object(), {10, 5}, {20, 10});
    auto& img = o.AddComponent<UIImage>();
    img.SetColor(RgbaColor(1, 0.5f, 0, 1));
    img.SetTint(RgbaColor(0.5f, 1, 1, 1));
    o.GetComponent<RectTransform>()->SetLocalScale({1, 1, 1});
    GameObject& group = Box(canvas->Object(), {0, 0}, {1, 1});
    group.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Box(group, {0, 0}, {1, 1}).AddComponent<UIImage>();

    DrawList list;
    UIRenderer r;
    r.AppendScene(scene, list);
    ASSERT_EQ(list.Vertices().size(), 8u);
    // The first quad: bottom-left (10, 5) units = (20, 10) pixels, top-right (60, 30).
    EXPECT_EQ(list.Vertices()[0].position, Vec2(20, 10));
    EXPECT_EQ(list.Vertices()[2].position, Vec2(60, 30));
    // Red is 1 x 0.5 from the tint and green 0.5 x 1 from the colour, so both factors are seen to
    // count. Half of 255 is 127.5, which rounds to 128.
    EXPECT_EQ(list.Vertices()[0].color, (Rgba8{128, 128, 0, 255}));
    EXPECT_EQ(list.Vertices()[4].color, (Rgba8{255, 255, 255, 128})); // group alpha
    EXPECT_EQ(list.Indices().size(), 12u);
    EXPECT_EQ(r.GraphicsDrawn(), 2u);
}

TEST_F(Renderer, BatchesByTextureAndClip) {
    Texture tex(4, 4);
    GameObject& a = Box(canvas->Object(), {0, 0}, {10, 10});
    a.AddComponent<UIImage>();
    GameObject& b = Box(canvas->Object(), {0, 0}, {10, 10});
    b.AddComponent<UIImage>().SetTexture(&tex);
    GameObject& viewport = Box(canvas->Object(), {10.2f, 20.4f}, {30, 20});
    viewport.AddComponent<ClipMask>();
    Box(viewport, {0, 0}, {100, 100}).AddComponent<UIImage>();
    Box(viewport, {0, 0}, {100, 100}).AddComponent<UIImage>();

    DrawList list;
    UIRenderer().AppendScene(scene, list);
    ASSERT_EQ(list.Batches().size(), 3u);
    EXPECT_EQ(list.Batches()[0].texture, nullptr);
    EXPECT_EQ(list.Batches()[1].texture, &tex);
    EXPECT_TRUE(list.Batches()[2].clipped);
    EXPECT_EQ(list.Batches()[2].indexCount, 12u);                   // both clipped images share the batch
    // In pixels the viewport spans x 20.4..80.4 and y 40.8..80.8. The edges round to 20, 80, 41
    // and 81, which gives 60 x 40 at (20, 41).
    EXPECT_EQ(list.Batches()[2].clip, (PixelRect{20, 41, 60, 40})); // rounded to whole pixels
}

TEST_F(Renderer, FullyFadedGraphicsAndOffscreenCanvasesAreLeftOut) {
    GameObject& group = Box(canvas->Object(), {0, 0}, {10, 10});
    group.AddComponent<CanvasGroup>().SetAlpha(0);
    Box(group, {0, 0}, {10, 10}).AddComponent<UIImage>();
    Canvas& hidden = UIObject::CreateCanvas(scene, "capture");
    hidden.Object().AddComponent<OffscreenCanvas>();
    Box(hidden.Object(), {0, 0}, {10, 10}).AddComponent<UIImage>();

    DrawList list;
    UIRenderer r;
    r.AppendScene(scene, list);
    EXPECT_TRUE(list.Empty());
    r.AppendSubtree(hidden.Object(), list); // drawn when asked for explicitly
    // The list was still empty, so these six indices are exactly the one quad of the capture
    // canvas.
    EXPECT_EQ(list.Indices().size(), 6u);
}

TEST_F(Renderer, OutlineDrawsFourShiftedCopiesBeneathTheGraphic) {
    GameObject& o = Box(canvas->Object(), {10, 10}, {10, 10});
    o.AddComponent<UIImage>().SetColor(RgbaColor(1, 1, 1, 0.5f));
    auto& outline = o.AddComponent<Outline>();
    outline.SetEffectDistance({2, 1});
    outline.SetEffectColor(RgbaColor(0, 0, 1, 1));
    DrawList list;
    UIRenderer().AppendScene(scene, list);
    // Four copies and the graphic make five quads of four vertices: 0..15 belong to the copies and
    // 16..19 to the graphic.
    ASSERT_EQ(list.Vertices().size(), 20u);
    EXPECT_EQ(list.Vertices()[0].position, Vec2(24, 22)); // (+2, +1) units, in pixels
    // Vertex 12 opens the fourth copy, shifted by (-2, -1) units: (10 - 2) x 2 = 16 and (10 - 1) x
    // 2 = 18.
    EXPECT_EQ(list.Vertices()[12].position, Vec2(16, 18));
    EXPECT_EQ(list.Vertices()[0].color, (Rgba8{0, 0, 255, 128})); // the graphic's alpha carries over
    EXPECT_EQ(list.Vertices()[16].position, Vec2(20, 20));        // the graphic itself comes last
}

TEST_F(Renderer, ReusedVerticesFollowEveryChangeOfColourPlacementTintAndObject) {
    GameObject& o = Box(canvas->Object(), {10, 10}, {10, 10});
    auto& img = o.AddComponent<UIImage>();
    // One renderer serves all the frames below, so whatever it keeps from an earlier frame is put
    // to the test by each change.
    UIRenderer r;
    auto first = [&] {
        DrawList list;
        r.AppendScene(scene, list);
        // The vertex is returned as a copy, because the list ends with the lambda. An empty list
        // makes at() throw, which fails the test instead of reading past the end.
        return list.Vertices().at(0);
    };
    EXPECT_EQ(first().position, Vec2(20, 20));
    EXPECT_EQ(first().position, Vec2(20, 20)); // a still frame, from the cache
    img.SetColor(RgbaColor(1, 0, 0, 1));
    EXPECT_EQ(first().color, (Rgba8{255, 0, 0, 255}));
    o.GetComponent<RectTransform>()->SetAnchoredPosition({20, 10});
    EXPECT_EQ(first().position, Vec2(40, 20));
    img.SetTint(RgbaColor(0.5f, 1, 1, 1));
    EXPECT_EQ(first().color, (Rgba8{128, 0, 0, 255}));
    canvas->SetScaleFactorSetting(1); // the whole canvas changes scale
    EXPECT_EQ(first().position, Vec2(20, 10));
    // Another graphic in the place of a destroyed one is never mistaken for it.
    o.Destroy();
    scene.Step(0.016);
    // The new box has the place and size the old one had last, so only the colour can tell whether
    // stale vertices were drawn.
    GameObject& o2 = Box(canvas->Object(), {20, 10}, {10, 10});
    o2.AddComponent<UIImage>().SetColor(RgbaColor(0, 1, 0, 1));
    EXPECT_EQ(first().color, (Rgba8{0, 255, 0, 255}));
}

namespace {
// A row of unit quads whose mesh the tests edit in place, span by span.
struct EditableQuads : Graphic {
    // Quad q owns vertices 4q..4q + 3 and indices 6q..6q + 5, so 50 quads make 200 vertices and
    // 300 indices. The numbers in the tests follow from this: vertices 8..11 and indices 12..17
    // are quad 2.
    int quads = 50;
    void OnPopulateMesh(UIMesh& m) override {
        for (int q = 0; q < quads; ++q) {
            const float x = float(q);
            const RgbaColor c = Color();
            m.AddQuad({{x, 0, 0}, c, {0, 0}}, {{x, 1, 0}, c, {0, 1}}, {{x + 1, 1, 0}, c, {1, 1}},
                      {{x + 1, 0, 0}, c, {1, 0}});
        }
    }
    // A span gives the first vertex, the vertex count, the first index and the index count.
    // Existing elements that are changed must lie inside it, since the renderer converts only what
    // was logged; {0, 0, 12, 6} covers indices 12..17 and no vertex.
    UIMesh& Edit(const MeshSpan& s) { return EditMeshInPlace(s); }
    // Vertices [first, first + count) take colour c, logged as a colour-only edit.
    void Recolour(uint32_t first, uint32_t count, RgbaColor c) {
        MeshSpan span{first, count, 0, 0};
        // The flag promises that positions and texture coordinates stay as they are, so only
        // colours may be written through the returned mesh.
        span.colorsOnly = true;
        UIMesh& m = EditMeshInPlace(span);
        for (uint32_t i = first; i < first + count; ++i)
            m.vertices[i].color = c;
    }
    // The source indices count from base: {0, 1, 2, 2, 3, 0} with base 28 writes 28, 29, 30, 30,
    // 31, 28, the two triangles of quad 7.
    bool Write(uint32_t first, std::vector<uint32_t> source, uint32_t base) {
        return WriteIndicesInPlace(first, uint32_t(source.size()), source.data(), base);
    }
    // The value is a vertex number of the mesh itself, with no base. Giving all three corners of a
    // triangle the same vertex leaves it without area.
    bool Fill(uint32_t first, uint32_t count, uint32_t value) {
        return FillIndicesInPlace(first, count, value);
    }
    // One index group per quad when grouped; Hide hides or shows one.
    bool grouped = false;
    std::vector<uint32_t> starts;
    // One bit for each quad, 64 to a word. Two words cover quads 0..127, and Hide relies on the
    // quad number staying in that range.
    std::vector<uint64_t> hidden = std::vector<uint64_t>(2, 0);
    IndexGroups HiddenIndexGroups() const override {
        return grouped ? IndexGroups{starts, hidden} : IndexGroups{};
    }
    void Group() {
        grouped = true;
        starts.clear();
        // The loop runs one past the last quad: the 51 entries go 0, 6, ... 300, and the final one
        // closes the group of quad 49.
        for (int q = 0; q <= quads; ++q)
            starts.push_back(uint32_t(6 * q));
    }
    // Quad 49 is bit 49 of word 0, and quad 64 would be bit 0 of word 1. The bits are changed
    // before DrawnGroupsChanged announces them, and no mesh edit is logged, which is why hiding is
    // expected to convert no vertices.
    void Hide(int quad, bool hide = true) {
        const uint64_t bit = uint64_t(1) << (quad % 64);
        hidden[size_t(quad / 64)] = hide ? hidden[size_t(quad / 64)] | bit : hidden[size_t(quad / 64)] & ~bit;
        DrawnGroupsChanged();
    }
};

// A frame as plain data, to compare two renderers' output.
struct Frame {
    // Values are compared exactly, without a tolerance, so reused vertices must equal freshly
    // converted ones to the last digit.
    std::vector<std::tuple<float, float, uint8_t, uint8_t, uint8_t, uint8_t, float, float>> vertices;
    std::vector<uint32_t> indices;
    bool operator==(const Frame&) const = default;
};
// Batches are not carried over: two frames count as equal when their vertices and indices agree.
Frame FrameOf(UIRenderer& r, const Scene& scene) {
    DrawList list;
    r.AppendScene(scene, list);
    Frame f;
    for (const DrawVertex& v : list.Vertices())
        f.vertices.emplace_back(v.position.x, v.position.y, v.color.r, v.color.g, v.color.b, v.color.a,
                                v.uv.x, v.uv.y);
    f.indices = list.Indices();
    return f;
}
} // namespace

TEST_F(Renderer, AnEditedMeshConvertsOnlyItsEditedSpansAndDrawsWhatAFreshConversionDraws) {
    GameObject& o = Box(canvas->Object(), {10, 10}, {50, 1});
    auto& quads = o.AddComponent<EditableQuads>();
    quads.SetTint(RgbaColor(1, 1, 1, 0.5f)); // converted colours depend on the tint too
    UIRenderer cached;
    // This first frame converts the whole mesh, so the counts in the cases below measure the edits
    // alone.
    FrameOf(cached, scene);
    // This is 200, taken before the case that appends a quad. The cases run in order on the same
    // mesh, each starting from what the last one left, so a full conversion after the append
    // counts 200 + 4. Moving a case changes the numbers of others.
    const size_t all = quads.Mesh().vertices.size();
    struct Case {
        const char* what;
        std::function<void()> edit;
        size_t converted; // vertices the cached renderer converts for the next frame
    } cases[] = {
        {"the colour of one quad",
         [&] {
             UIMesh& m = quads.Edit({8, 4, 0, 0});
             for (uint32_t i = 8; i < 12; ++i)
                 m.vertices[i].color = RgbaColor(1, 0, 0, 1);
         },
         4},
        {"one quad's triangles collapsed",
         [&] {
             // All six indices become vertex 8, the first of quad 2, so its triangles lose their
             // area while its vertices stay untouched. An index edit alone converts no vertex.
             UIMesh& m = quads.Edit({0, 0, 12, 6});
             std::fill(m.indices.begin() + 12, m.indices.begin() + 18, 8u);
         },
         0},
        {"two edits before one frame",
         [&] {
             // Both edits come before the next frame, so neither log entry may replace the other:
             // quad 5's four vertices and the three indices from 30 on must all reach the output.
             quads.Edit({20, 4, 0, 0}).vertices[21].position.y = 3;
             quads.Edit({0, 0, 30, 3}).indices[30] = 40;
         },
         4},
        {"a quad appended",
         [&] {
             // The span is empty because no existing element changes. The four new vertices,
             // 200..203, are found without being logged.
             UIMesh& m = quads.Edit({});
             m.AddQuad({{60, 0, 0}, RgbaColor::White(), {}}, {{60, 1, 0}, RgbaColor::White(), {}},
                       {{61, 1, 0}, RgbaColor::White(), {}}, {{61, 0, 0}, RgbaColor::White(), {}});
         },
         4},
        {"every vertex made transparent",
         [&] {
             const auto count = uint32_t(quads.Mesh().vertices.size());
             UIMesh& m = quads.Edit({0, count, 0, 0});
             for (UIVertex& v : m.vertices)
                 v.color.a = 0;
         },
         all + 4},
        {"visible again",
         [&] {
             // One alpha changes, but the count is four: work is measured by the logged span, here
             // quad 4, and not by the values that differ.
             quads.Edit({16, 4, 0, 0}).vertices[17].color.a = 1;
         },
         4},
        {"the colours of two quads, only colours changed",
         [&] { quads.Recolour(24, 8, RgbaColor(0, 1, 0, 1)); }, 8},
        {"only colours: every vertex transparent",
         [&] { quads.Recolour(0, uint32_t(quads.Mesh().vertices.size()), RgbaColor(1, 1, 1, 0)); }, all + 4},
        {"only colours: one quad visible again", [&] { quads.Recolour(36, 4, RgbaColor(0, 0, 1, 1)); }, 4},
        {"a quad's triangles collapsed by the graphic's own fill",
         [&] { EXPECT_TRUE(quads.Fill(42, 6, 28)); }, 0},
        {"a quad's triangles written back by the graphic's own writer",
         [&] {
             EXPECT_TRUE(quads.Write(42, {0, 1, 2, 2, 3, 0}, 28));
         },
         0},
        {"the graphic's writer given an index past the vertices: the whole mesh again, the triangle dropped",
         [&] {
             // The writer accepts the index 5000 although the mesh has 204 vertices. It is the
             // renderer that has to leave the triangle out, so that no index in the draw list
             // points past the vertices.
             EXPECT_TRUE(quads.Write(48, {0, 1, 5000}, 0));
         },
         all + 4},
        {"written right again: the whole mesh again, as it held a bad triangle",
         [&] {
             EXPECT_TRUE(quads.Write(48, {0, 1, 2}, 0));
         },
         all + 4},
        {"the graphic's fill with an index past the vertices: the whole mesh again",
         [&] { EXPECT_TRUE(quads.Fill(54, 3, 9000)); }, all + 4},
        {"filled right again", [&] { EXPECT_TRUE(quads.Fill(54, 3, 56)); }, all + 4},
        {"an index past the vertices: the whole mesh again, the bad triangle dropped",
         [&] {
             quads.Edit({0, 0, 0, 3}).indices[1] = 5000;
         },
         all + 4},
    };
    for (const Case& c : cases) {
        c.edit();
        // The reset stands between the edit and the frame, so the count holds this frame's
        // conversions and nothing from the case before.
        cached.ResetStats();
        const Frame frame = FrameOf(cached, scene);
        EXPECT_EQ(cached.VerticesConverted(), c.converted) << c.what;
        // A new renderer has nothing to reuse and converts the whole mesh, which makes its frame
        // the reference for the cached one.
        UIRenderer fresh;
        EXPECT_EQ(frame, FrameOf(fresh, scene)) << c.what;
        cached.ResetStats();
        FrameOf(cached, scene);
        EXPECT_EQ(cached.VerticesConverted(), 0u) << c.what << ": a still frame converts nothing";
    }
}

TEST_F(Renderer, APreparedEditIsNotConvertedAgainByTheFrame) {
    GameObject& o = Box(canvas->Object(), {10, 10}, {50, 1});
    auto& quads = o.AddComponent<EditableQuads>();
    UIRenderer r;
    r.PrepareGraphic(quads); // never drawn: nothing to bring up to date
    EXPECT_EQ(r.VerticesConverted(), 0u);
    FrameOf(r, scene);
    quads.Edit({4, 4, 0, 0}).vertices[5].color = RgbaColor(0, 0, 1, 1);
    r.ResetStats();
    r.PrepareGraphic(quads);
    EXPECT_EQ(r.VerticesConverted(), 4u);
    const Frame frame = FrameOf(r, scene);
    // The statistics were not reset after preparing, so a total still at 4 means the frame added
    // no conversion of its own.
    EXPECT_EQ(r.VerticesConverted(), 4u);
    UIRenderer fresh;
    EXPECT_EQ(frame, FrameOf(fresh, scene));

    // The rect grew, then the mesh was edited: preparing leaves the new size to the frame, which
    // rebuilds the mesh for it and draws what a fresh renderer draws.
    UIObject::RectOf(o).SetSizeDelta({80, 1});
    // Nothing is written here; the logged span only gives PrepareGraphic an edit to bring up to
    // date after the size has changed.
    quads.Edit({0, 4, 0, 0});
    const uint64_t builds = Graphic::TotalRebuilds();
    r.PrepareGraphic(quads);
    EXPECT_EQ(Graphic::TotalRebuilds(), builds) << "the size is not checked while preparing";
    const Frame grown = FrameOf(r, scene);
    EXPECT_EQ(Graphic::TotalRebuilds(), builds + 1) << "the frame rebuilds for the new size";
    UIRenderer another;
    EXPECT_EQ(grown, FrameOf(another, scene));
}

// Hidden index groups are left out of every frame, and hiding or showing one converts nothing:
// the frame is what a fresh renderer draws, also when a bad index makes the renderer convert the
// mesh's indices, and in an outline's copies.
TEST_F(Renderer, HiddenIndexGroupsAreLeftOutAndHidingOneConvertsNothing) {
    GameObject& o = Box(canvas->Object(), {10, 10}, {50, 1});
    auto& quads = o.AddComponent<EditableQuads>();
    quads.Group();
    UIRenderer cached;
    EXPECT_EQ(FrameOf(cached, scene).indices.size(), 50u * 6u);
    struct Case {
        const char* what;
        std::function<void()> change;
        // How many quads the frame should draw and how many vertices it should convert. The cases
        // add up: after the second one quads 6, 7, 8 and 49 are hidden, which leaves 46.
        size_t drawnQuads, converted;
        size_t droppedIndices = 0; // of a bad triangle
    } cases[] = {
        {"one quad hidden", [&] { quads.Hide(7); }, 49, 0},
        {"its neighbours and the last hidden",
         [&] {
             for (int q : {6, 8, 49})
                 quads.Hide(q);
         },
         46, 0},
        {"one shown again", [&] { quads.Hide(8, false); }, 47, 0},
        {"a bad index in a drawn quad: its triangle dropped, the hidden still left out",
         [&] {
             // This spoils the first of quad 0's two triangles, so the frame has 47 x 6 - 3 = 279
             // indices. All 200 vertices are converted, those of the hidden quads included.
             EXPECT_TRUE(quads.Write(0, {0, 1, 5000}, 0));
         },
         47, 50 * 4, 3},
        {"hidden again with the bad index: the whole mesh again", [&] { quads.Hide(20); }, 46, 50 * 4, 3},
        {"the bad index mended",
         [&] {
             EXPECT_TRUE(quads.Write(0, {0, 1, 2}, 0));
         },
         46, 50 * 4},
        {"with an outline: its four copies leave them out too", [&] { o.AddComponent<Outline>(); }, 46 * 5,
         0},
    };
    for (const Case& c : cases) {
        c.change();
        cached.ResetStats();
        const Frame frame = FrameOf(cached, scene);
        EXPECT_EQ(frame.indices.size(), c.drawnQuads * 6 - c.droppedIndices) << c.what;
        EXPECT_EQ(cached.VerticesConverted(), c.converted) << c.what;
        UIRenderer fresh;
        EXPECT_EQ(frame, FrameOf(fresh, scene)) << c.what;
    }
    // The quads left out are the hidden ones: none of their vertices is named.
    const Frame last = FrameOf(cached, scene);
    // The outline makes five copies of the 200 vertices, so the remainder by 200 leads an index
    // back to its vertex in the mesh. Quad 7, for example, would show up as 28..31.
    for (uint32_t i : last.indices)
        for (int q : {6, 7, 20, 49})
            EXPECT_FALSE(i % 200 >= uint32_t(4 * q) && i % 200 < uint32_t(4 * q + 4)) << "quad " << q;
}
