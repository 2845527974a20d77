/*
 * Checks how a draw list sorts triangles into batches by texture and clip rectangle, and how pixel
 * rectangles intersect. The vertices are all zero, since only the batch records and the index
 * numbers are compared.
 */
#include "engine/gfx/DrawList.h"
#include "engine/gfx/Texture.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(DrawList, BatchesBreakOnlyWhenTextureOrClipChanges) {
    Texture a(4, 4), b(4, 4);
    const PixelRect clip{0, 0, 10, 10};
    DrawList list;
    DrawVertex v[3] = {};
    auto tri = [&] {
        uint32_t base = list.AddVertices(v, 3);
        list.AddTriangle(base, base + 1, base + 2);
    };
    list.SetState(&a, nullptr);
    tri();
    list.SetState(&a, nullptr); // same state: same batch
    tri();
    list.SetState(&b, nullptr);
    tri();
    list.SetState(&b, &clip);
    tri();
    list.SetState(&a, nullptr);      // an unused state change ...
    list.SetState(nullptr, nullptr); // ... is retargeted, not left as an empty batch
    tri();
    ASSERT_EQ(list.Batches().size(), 4u);
    EXPECT_EQ(list.Batches()[0].texture, &a);
    EXPECT_EQ(list.Batches()[0].indexCount, 6u);
    EXPECT_EQ(list.Batches()[1].texture, &b);
    EXPECT_FALSE(list.Batches()[1].clipped);
    EXPECT_TRUE(list.Batches()[2].clipped);
    EXPECT_EQ(list.Batches()[2].clip, clip);
    EXPECT_EQ(list.Batches()[3].texture, nullptr);
    // Batch 0 holds two triangles and batches 1 and 2 one each, so the fourth starts at index 6 +
    // 3 + 3 = 12.
    EXPECT_EQ(list.Batches()[3].firstIndex, 12u);
    EXPECT_EQ(list.Indices().size(), 15u);
    EXPECT_EQ(list.Indices()[14], 14u);
}

TEST(DrawList, TrianglesWithoutAStateGoToAPlainBatch) {
    DrawList list;
    DrawVertex v[3] = {};
    list.AddTriangle(list.AddVertices(v, 3), 1, 2);
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].texture, nullptr);
    EXPECT_FALSE(list.Batches()[0].clipped);
}

TEST(PixelRect, IntersectionOfDisjointRectsIsEmpty) {
    // The first rect ends where the second begins, at x = 5, and a shared edge holds no pixel.
    EXPECT_TRUE((PixelRect{0, 0, 5, 5}.Intersect({5, 0, 5, 5})).Empty());
    // The second rect covers y -5..5, of which 0..5 is shared; x shares 5..10.
    EXPECT_EQ((PixelRect{0, 0, 10, 10}.Intersect({5, -5, 10, 10})), (PixelRect{5, 0, 5, 5}));
}
