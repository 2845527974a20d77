/*
 * Checks the mesh that a graphic caches and the versions that tell a renderer what to upload
 * again. Reading the mesh builds it when it is dirty or its rect has changed size, while in-place
 * edits change it without a build and are logged as spans. A reader that remembers a version can
 * ask for the edits made since then, unless a rebuild or the limited log has cut that path. The
 * last test checks which index runs remain to be drawn when groups are hidden.
 */
#include "UITestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

using namespace Engine;
using Cobaltine::RgbaColor;
using Cobaltine::Vec2;
using Cobaltine::Vec3;
using UITest::UIScene;

TEST(Graphic, DefaultMeshIsTheRectInLocalSpace) {
    UIScene ui;
    auto& o = ui.Panel(ui.Root(), "g", {40, 20}, {100, 100});
    // With the pivot at the top-left corner, local x runs from 0 to 40 and local y from -20 to 0.
    UIScene::Rt(o).SetPivot({0, 1});
    auto& g = *o.GetComponent<Graphic>();
    g.SetColor({1, 0, 0, 0.5f});
    const UIMesh& m = g.Mesh();
    ASSERT_EQ(m.vertices.size(), 4u);
    ASSERT_EQ(m.indices.size(), 6u);
    EXPECT_EQ(m.vertices[0].position, Vec3(0, -20, 0)); // bottom-left, pivot at the top-left
    EXPECT_EQ(m.vertices[2].position, Vec3(40, 0, 0));  // top-right
    EXPECT_EQ(m.vertices[0].uv, Vec2(0, 0));
    EXPECT_EQ(m.vertices[2].uv, Vec2(1, 1));
    EXPECT_EQ(m.vertices[1].color, RgbaColor(1, 0, 0, 0.5f));
    // Mapped by the renderer's matrix, the mesh lands on the rect's screen corners.
    const auto corners = UIScene::Rt(o).ScreenCorners();
    // Vertices and screen corners use the same order, so they can be compared index by index.
    const Affine2D toScreen = UIScene::Rt(o).LocalToScreenMatrix();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(toScreen.Apply(m.vertices[i].position.XY()), corners[i]);
}

TEST(Graphic, RebuildsOnlyWhenDirtyOrResized) {
    UIScene ui;
    auto& o = ui.Panel(ui.Root(), "g", {40, 20});
    auto& g = *o.GetComponent<Graphic>();
    // The first read builds the mesh. The version is taken after it, so later changes are counted
    // from a settled state.
    g.Mesh();
    const auto v = g.MeshVersion();
    g.Mesh();
    UIScene::Rt(o).SetAnchoredPosition({5, 5}); // moving is the renderer's business
    g.Mesh();
    EXPECT_EQ(g.MeshVersion(), v);
    g.SetTint({0.5f, 0.5f, 0.5f, 1}); // tints are applied when drawing
    g.Mesh();
    EXPECT_EQ(g.MeshVersion(), v);
    UIScene::Rt(o).SetSizeDelta({50, 20});
    // The rect is centred on its pivot, so a width of 50 puts the right edge at x = 25. The resize
    // alone causes the rebuild.
    EXPECT_EQ(g.Mesh().vertices[2].position.x, 25);
    EXPECT_EQ(g.MeshVersion(), v + 1);
    g.SetColor({0, 1, 0, 1});
    // Setting the colour only marks the mesh dirty. The rebuild, and with it the new version,
    // waits for the next read.
    EXPECT_TRUE(g.VerticesDirty());
    g.Mesh();
    EXPECT_EQ(g.MeshVersion(), v + 2);
}

TEST(Graphic, RaycastRespectsACustomShape) {
    struct Circle : Graphic {
        // The point is relative to the pivot at the panel's centre. (545, 1045) becomes (45, 45),
        // and 2025 + 2025 = 4050 is more than 2500, so it is rejected.
        bool IsRaycastLocationValid(Vec2 p) const override { return p.x * p.x + p.y * p.y <= 50 * 50; }
    };
    UIScene ui;
    auto& o = ui.Box(ui.Root(), "circle", {100, 100});
    auto& c = o.AddComponent<Circle>();
    EXPECT_TRUE(c.Raycast({500, 1000}, nullptr));
    EXPECT_TRUE(c.Raycast({545, 1000}, nullptr));
    EXPECT_FALSE(c.Raycast({545, 1045}, nullptr)); // inside the rect, outside the circle
    EXPECT_FALSE(c.Raycast({560, 1000}, nullptr));
}

namespace {
// A mesh of `quads` unit quads in a row that tests edit in place.
struct EditableQuads : Graphic {
    // Gives 3 * 4 = 12 vertices and 18 indices. The spans and limits in the tests below are
    // written for this count.
    int quads = 3;
    void OnPopulateMesh(UIMesh& m) override {
        for (int q = 0; q < quads; ++q) {
            const float x = float(q);
            m.AddQuad({Vec3(x, 0, 0), Color(), {}}, {Vec3(x, 1, 0), Color(), {}},
                      {Vec3(x + 1, 1, 0), Color(), {}}, {Vec3(x + 1, 0, 0), Color(), {}});
        }
    }
    UIMesh& Edit(const MeshSpan& s) { return EditMeshInPlace(s); }
    // Each source index is raised by the added amount before it is stored, so a quad numbered from
    // 0 can be placed at any base vertex. Returns false if the range does not fit.
    bool Write(uint32_t first, std::vector<uint32_t> source, uint32_t add) {
        return WriteIndicesInPlace(first, uint32_t(source.size()), source.data(), add);
    }
    bool Fill(uint32_t first, uint32_t count, uint32_t value) {
        return FillIndicesInPlace(first, count, value);
    }
};
// Compares the ranges and their order only. The index limit stored in a span is left out and has
// its own test.
bool SameSpans(const std::vector<MeshSpan>& a, const std::vector<MeshSpan>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].firstVertex != b[i].firstVertex || a[i].vertexCount != b[i].vertexCount ||
            a[i].firstIndex != b[i].firstIndex || a[i].indexCount != b[i].indexCount)
            return false;
    return true;
}
} // namespace

TEST(Graphic, InPlaceEditsAreListedSinceAVersionOfTheSameBuild) {
    UIScene ui;
    auto& g = ui.Box(ui.Root(), "quads", {10, 10}).AddComponent<EditableQuads>();
    g.Mesh();
    const uint64_t built = g.MeshVersion();
    EXPECT_EQ(g.MeshBuildVersion(), built);
    std::vector<MeshSpan> spans;
    ASSERT_TRUE(g.MeshEditsSince(built, spans));
    EXPECT_TRUE(spans.empty());

    // The values are first vertex, vertex count, first index and index count. One span has only
    // vertices, one only indices and the last has both.
    const MeshSpan a{4, 4, 0, 0}, b{0, 0, 6, 6}, c{8, 4, 12, 6};
    g.Edit(a).vertices[4].color = RgbaColor::Black();
    const uint64_t afterA = g.MeshVersion();
    g.Edit(b);
    g.Edit(c);
    // Every edit raises the version by one, including the last two, which wrote nothing through
    // the returned mesh.
    EXPECT_EQ(g.MeshVersion(), built + 3);
    EXPECT_EQ(g.MeshBuildVersion(), built) << "an edit is not a build";
    EXPECT_EQ(g.Mesh().vertices[4].color, RgbaColor::Black()) << "reading the mesh keeps the edit";
    ASSERT_TRUE(g.MeshEditsSince(built, spans));
    EXPECT_TRUE(SameSpans(spans, {a, b, c}));
    ASSERT_TRUE(g.MeshEditsSince(afterA, spans));
    EXPECT_TRUE(SameSpans(spans, {b, c}));
    // False means that the logged edits do not lead from that version to the current one. It is
    // not the same as true with an empty list, which means that nothing has changed.
    EXPECT_FALSE(g.MeshEditsSince(g.MeshVersion() + 1, spans)) << "a version not reached yet";

    // A rebuild starts over: the edits of the old build are not a way to reach the new one.
    g.SetVerticesDirty();
    g.Mesh();
    // Right after a rebuild the two versions are equal, and only later edits move them apart.
    EXPECT_EQ(g.MeshBuildVersion(), g.MeshVersion());
    EXPECT_FALSE(g.MeshEditsSince(afterA, spans));
    EXPECT_FALSE(g.MeshEditsSince(built, spans));
    ASSERT_TRUE(g.MeshEditsSince(g.MeshVersion(), spans));
    EXPECT_TRUE(spans.empty());
}

TEST(Graphic, TheEditLogForgetsOnlyItsOldestEdits) {
    UIScene ui;
    auto& g = ui.Box(ui.Root(), "quads", {10, 10}).AddComponent<EditableQuads>();
    g.Mesh();
    const uint64_t built = g.MeshVersion();
    // Three times the log's capacity, so older entries must have been dropped whatever the
    // capacity is.
    const size_t edits = 3 * Graphic::MaxLoggedEdits;
    for (size_t i = 0; i < edits; ++i)
        g.Edit({uint32_t(i % 12), 1, 0, 0});
    std::vector<MeshSpan> spans;
    EXPECT_FALSE(g.MeshEditsSince(built, spans)) << "the first edits are forgotten";
    // The latest MaxLoggedEdits edits are always known, in order.
    ASSERT_TRUE(g.MeshEditsSince(g.MeshVersion() - Graphic::MaxLoggedEdits, spans));
    ASSERT_EQ(spans.size(), Graphic::MaxLoggedEdits);
    for (size_t k = 0; k < spans.size(); ++k)
        EXPECT_EQ(spans[k].firstVertex, uint32_t((edits - Graphic::MaxLoggedEdits + k) % 12)) << k;
}

// The graphic's own index writers log what they checked: a renderer may skip reading indices only
// when every one written names a vertex, and nobody else can claim that for a span.
TEST(Graphic, ItsIndexWritersLogTheirCheckAndRefuseARangeOutsideTheMesh) {
    UIScene ui;
    auto& g = ui.Box(ui.Root(), "quads", {10, 10}).AddComponent<EditableQuads>();
    const std::vector<uint32_t> before = g.Mesh().indices; // 3 quads: 12 vertices, 18 indices
    const uint64_t built = g.MeshVersion();
    std::vector<MeshSpan> spans;

    // Adding 8 to 0, 1, 2, 2, 3, 0 makes the second quad's indices draw the third quad, vertices 8
    // to 11.
    ASSERT_TRUE(g.Write(6, {0, 1, 2, 2, 3, 0}, 8));
    EXPECT_EQ(std::vector<uint32_t>(g.Mesh().indices.begin() + 6, g.Mesh().indices.begin() + 12),
              (std::vector<uint32_t>{8, 9, 10, 10, 11, 8}));
    ASSERT_TRUE(g.Fill(12, 6, 4));
    EXPECT_EQ(std::vector<uint32_t>(g.Mesh().indices.begin() + 12, g.Mesh().indices.end()),
              std::vector<uint32_t>(6, 4));
    // The last vertex is 11, so index 12 names none. The range itself fits, so the write succeeds,
    // but its span is logged with a limit of 0.
    ASSERT_TRUE(g.Write(0, {0, 1, 12}, 0)) << "written, but not vouched for";
    ASSERT_TRUE(g.Fill(3, 3, 12));
    MeshSpan claimed{0, 0, 0, 3};
    // A caller's own claim is not kept: the span comes back with 0, because a plain edit does not
    // check the indices.
    claimed.indicesBelow = 12;
    g.Edit(claimed);
    ASSERT_TRUE(g.MeshEditsSince(built, spans));
    ASSERT_EQ(spans.size(), 5u);
    const struct {
        // 12 is the vertex count and says that every index written is below it. 0 says that
        // nothing is claimed, so a reader has to look at the indices itself.
        uint32_t first, count, below;
    } expected[] = {{6, 6, 12}, {12, 6, 12}, {0, 3, 0}, {3, 3, 0}, {0, 3, 0}};
    for (size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(spans[i].firstIndex, expected[i].first) << i;
        EXPECT_EQ(spans[i].indexCount, expected[i].count) << i;
        EXPECT_EQ(spans[i].indicesBelow, expected[i].below) << i;
        EXPECT_EQ(spans[i].vertexCount, 0u) << i;
    }

    const uint64_t version = g.MeshVersion();
    const std::vector<uint32_t> now = g.Mesh().indices;
    // 16 + 3 = 19 is more than the 18 indices. The range is refused as a whole, with no partial
    // write.
    EXPECT_FALSE(g.Write(16, {0, 1, 2}, 0)) << "past the last index";
    EXPECT_FALSE(g.Fill(18, 1, 0));
    // In 32 bits UINT32_MAX + 2 wraps round to 1, which would look like a valid end if the sum
    // were simply compared with the count.
    EXPECT_FALSE(g.Fill(UINT32_MAX, 2, 0)) << "a range whose end overflows";
    // A refused call leaves no trace: no new version and no changed index.
    EXPECT_EQ(g.MeshVersion(), version);
    EXPECT_EQ(g.Mesh().indices, now);
    EXPECT_NE(now, before);
}

// Indices copied from another mesh's triangles move by a wrapping add, so triangles based at a
// later vertex there land on an earlier one here; the copy is checked like any written index.
TEST(Graphic, IndicesCopiedFromAnotherMeshMoveToTheirVerticesHereAndAreChecked) {
    UIScene ui;
    auto& g = ui.Box(ui.Root(), "quads", {10, 10}).AddComponent<EditableQuads>();
    g.Mesh(); // 3 quads: 12 vertices, 18 indices
    const uint64_t built = g.MeshVersion();
    const std::vector<uint32_t> elsewhere{20, 21, 22, 22, 23, 20}; // a quad at vertex 20 of another mesh
    struct Case {
        uint32_t first;
        // Unsigned, so moving down relies on wrapping: 4 - 20 is stored as 2^32 - 16, and 20 plus
        // that wraps round to 4.
        uint32_t add;
        std::vector<uint32_t> written;
        // The check looks at the indices after the add. 20 - 10 = 10 is still a vertex, but 22 and
        // 23 become 12 and 13, so the whole span loses its limit.
        uint32_t below;
    } cases[] = {
        {6, uint32_t(4 - 20), {4, 5, 6, 6, 7, 4}, 12},    // down: the add wraps
        {0, uint32_t(-12), {8, 9, 10, 10, 11, 8}, 12},    // down to the last quad
        {12, uint32_t(-10), {10, 11, 12, 12, 13, 10}, 0}, // names vertices past the mesh: not vouched
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(g.Write(c.first, elsewhere, c.add)) << c.first;
        EXPECT_EQ(
            std::vector<uint32_t>(g.Mesh().indices.begin() + c.first, g.Mesh().indices.begin() + c.first + 6),
            c.written)
            << c.first;
    }
    std::vector<MeshSpan> spans;
    ASSERT_TRUE(g.MeshEditsSince(built, spans));
    ASSERT_EQ(spans.size(), std::size(cases));
    for (size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(spans[i].firstIndex, cases[i].first) << i;
        EXPECT_EQ(spans[i].indexCount, 6u) << i;
        EXPECT_EQ(spans[i].indicesBelow, cases[i].below) << i;
    }
    // 14 + 6 = 20 goes beyond the 18 indices.
    EXPECT_FALSE(g.Write(14, elsewhere, 0)) << "past the last index";
}

TEST(Graphic, DrawnRunsLeaveOutHiddenGroupsAndEverythingWhenTheGroupsDoNotFit) {
    using Runs = std::vector<std::pair<size_t, size_t>>;
    struct Case {
        const char* what;
        // Group g covers the indices from starts[g] up to starts[g + 1], so n groups need n + 1
        // entries. Indices before the first start belong to no group and are drawn.
        std::vector<uint32_t> starts;
        // One bit per group, lowest bit first, 64 groups to a word. Groups without a word count as
        // shown.
        std::vector<uint64_t> hidden;
        size_t indices;
        Runs drawn;
    } cases[] = {
        {"no groups", {}, {}, 12, {{0, 12}}},
        {"none hidden", {0, 6, 12}, {0}, 12, {{0, 12}}},
        {"the first hidden, after indices outside any group", {3, 6, 12}, {0b01}, 12, {{0, 3}, {6, 12}}},
        {"the last hidden", {0, 6, 12}, {0b10}, 12, {{0, 6}}},
        {"neighbours hidden: one gap", {0, 3, 6, 9, 12}, {0b0110}, 12, {{0, 3}, {9, 12}}},
        {"all hidden", {0, 6, 12}, {0b11}, 12, {}},
        {"an empty group hidden", {0, 6, 6, 12}, {0b010}, 12, {{0, 12}}},
        {"bits past the last group ignored", {0, 6, 12}, {~uint64_t(0) << 2}, 12, {{0, 12}}},
        {"a group in the second word",
         [] {
             // 71 starts make 70 groups of one triangle each. Bit 5 of the second word is group 64
             // + 5 = 69, which covers the indices 207 to 210, so the run stops at 207.
             std::vector<uint32_t> s;
             for (uint32_t g = 0; g <= 70; ++g)
                 s.push_back(3 * g);
             return s;
         }(),
         {0, uint64_t(1) << 5},
         210,
         {{0, 207}}},
        {"fewer words than groups: the rest shown", {0, 3, 6}, {}, 6, {{0, 6}}},
        {"a hidden group not of whole triangles", {0, 4, 12}, {0b01}, 12, {{0, 12}}},
        {"hidden groups out of order", {0, 9, 6, 12}, {0b011}, 12, {{0, 12}}},
        {"a hidden group past the indices", {0, 6, 18}, {0b10}, 12, {{0, 12}}},
        {"no indices", {0, 0}, {0b1}, 0, {}},
    };
    for (const Case& c : cases) {
        Runs drawn;
        // Runs are half-open and are split only where something is really left out: hidden
        // neighbours make one gap and an empty hidden group makes none. If a hidden group is not
        // made of whole triangles, runs backwards or ends past the indices, all hiding is dropped
        // and everything is drawn in one run.
        ForEachDrawnRun(IndexGroups{c.starts, c.hidden}, c.indices,
                        [&](size_t from, size_t to) { drawn.emplace_back(from, to); });
        EXPECT_EQ(drawn, c.drawn) << c.what;
    }
}
