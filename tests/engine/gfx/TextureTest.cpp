/*
 * Checks textures through the ways they can come by their texels: kept pixels, a PNG decoded at
 * once or at the first read, rows made by a generator, and a render target. A read can itself
 * create the copy in memory, so the tests look at the size and the state flags first and read
 * texels afterwards. The PNG tests write their files to a temporary folder, make it the resource
 * root before loading, and remove it at the end.
 */
#include "engine/gfx/Texture.h"
#include "common/Log.h"
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Engine;

TEST(Texture, ApplyIncreasesTheVersionAndRgbTexturesStayOpaque) {
    // The fill colour has alpha 0, so reading 255 back shows that the format, not the caller,
    // decides the alpha.
    Texture t(2, 2, TextureFormat::Rgb24, Rgba8{10, 20, 30, 0});
    EXPECT_EQ(t.GetPixel(1, 1).a, 255);
    const auto v = t.ContentVersion();
    t.SetPixel(0, 0, Rgba8{1, 2, 3, 4});
    t.Apply();
    EXPECT_GT(t.ContentVersion(), v);
    EXPECT_EQ(t.GetPixel(0, 0), (Rgba8{1, 2, 3, 255}));
}

TEST(Texture, CopyFromDropsWhatFallsOutside) {
    Texture t(4, 4);
    Image src(3, 3, Rgba8{9, 9, 9, 255});
    // The source lands on x 2..4 and y -1..1. Only x 2..3 and y 0..1 lie inside the 4 x 4 texture,
    // so (2, 0) and (3, 1) are written while (1, 0) and (2, 2) keep their zeros.
    t.CopyFrom(src, 2, -1);
    EXPECT_EQ(t.GetPixel(2, 0), (Rgba8{9, 9, 9, 255}));
    EXPECT_EQ(t.GetPixel(3, 1), (Rgba8{9, 9, 9, 255}));
    EXPECT_EQ(t.GetPixel(1, 0), (Rgba8{0, 0, 0, 0}));
    EXPECT_EQ(t.GetPixel(2, 2), (Rgba8{0, 0, 0, 0}));
}

TEST(Texture, SizesBelowOneBecomeOne) {
    Texture t(0, -3);
    EXPECT_EQ(t.Width(), 1);
    EXPECT_EQ(t.Height(), 1);
}

TEST(Texture, LoadsAPngFromTheResourcesAndReportsWhatIsNot) {
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    const auto root = std::filesystem::temp_directory_path() / ("tw_tex_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    Image img(3, 2, Rgba8{1, 2, 3, 255});
    ASSERT_TRUE(img.SavePng((root / "a.png").string()));
    { std::ofstream((root / "b.png").string()) << "not a png"; }
    Resources::SetRoot(root.string());
    auto t = Texture::LoadPng("a.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Width(), 3);
    EXPECT_EQ(t->GetPixel(2, 1), (Rgba8{1, 2, 3, 255}));
    Cobaltine::LogCapture cap;
    EXPECT_FALSE(Texture::LoadPng("missing.png"));
    EXPECT_TRUE(cap.Contains(Cobaltine::LogLevel::Error, "[Texture] No such resource: missing.png"));
    EXPECT_FALSE(Texture::LoadPng("b.png"));
    // The capture has been open since before both failing loads, so the count is one error for the
    // missing file plus one for the damaged file.
    EXPECT_EQ(cap.Count(Cobaltine::LogLevel::Error), 2u);
    std::filesystem::remove_all(root);
}

// A PNG decoded on first use: its size at once, no texels held until they are read, then the same
// texels as the eager load (through a whole read or a band of rows); the failures of the file or
// its header at once, a damaged body at the first read, once, as transparent texels.
TEST(Texture, APngDecodedOnFirstUseHasItsSizeAtOnceAndTheSameTexelsWhenRead) {
    const auto root = std::filesystem::temp_directory_path() / ("tw_tex_lazy_" + std::to_string(getpid()));
    std::filesystem::create_directories(root);
    Image img(5, 3);
    // Red follows the column, green the row and alpha falls with x, so a swapped axis, a shifted
    // row or a lost alpha shows up. Texel (4, 2) is {160, 160, 9, 55}.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            img.SetPixel(x, y, Rgba8{uint8_t(40 * x), uint8_t(80 * y), 9, uint8_t(255 - 50 * x)});
    ASSERT_TRUE(img.SavePng((root / "a.png").string()));
    const std::vector<uint8_t> bytes = img.EncodePng();
    {
        // Dropping the last 20 bytes takes the 12-byte end chunk of the PNG and 8 bytes before it.
        // The header at the front stays whole, so the size can still be read.
        std::ofstream cut((root / "cut.png").string(), std::ios::binary);
        cut.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size() - 20));
    }
    { std::ofstream((root / "b.png").string()) << "not a png, but long enough for a header"; }
    Resources::SetRoot(root.string());
    const auto eager = Texture::LoadPng("a.png");
    ASSERT_TRUE(eager);

    // Each pass loads a new texture, because the first read ends the pending state and both kinds
    // of read have to be tried as the first one.
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "a read of the pixels" : "a band of rows");
        Cobaltine::LogCapture cap;
        auto t = Texture::LoadPngOnFirstUse("a.png");
        ASSERT_TRUE(t);
        EXPECT_EQ(t->Width(), 5);
        EXPECT_EQ(t->Height(), 3);
        EXPECT_TRUE(t->IsDecodePending());
        EXPECT_FALSE(t->HoldsPixels());
        Image band(5, 2);
        if (whole) {
            EXPECT_EQ(t->Pixels().Pixels(), eager->Pixels().Pixels());
        } else {
            // The band is two rows high and starts at row 1, so its row y is compared with row y +
            // 1 of the eager texture.
            t->ReadRows(1, band);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 5; ++x)
                    EXPECT_EQ(band.GetPixel(x, y), eager->GetPixel(x, y + 1));
        }
        EXPECT_FALSE(t->IsDecodePending());
        EXPECT_TRUE(t->HoldsPixels());
        EXPECT_EQ(cap.Count(Cobaltine::LogLevel::Error), 0u);
    }

    struct Case {
        const char* file;
        bool made;
        const char* error;
    };
    const Case cases[] = {
        {"missing.png", false, "[Texture] No such resource: missing.png"},
        {"b.png", false, "[Texture] Not a valid PNG: b.png (no image header)"},
        {"cut.png", true, "[Texture] Not a valid PNG: cut.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Cobaltine::LogCapture cap;
        auto t = Texture::LoadPngOnFirstUse(c.file);
        ASSERT_EQ(bool(t), c.made);
        if (t) {
            EXPECT_EQ(cap.Count(Cobaltine::LogLevel::Error), 0u) << "the header is whole";
            EXPECT_EQ(t->Width(), 5);
            // Two texels are read on purpose: the error count below must still be one, so the
            // second read may not report the damage again.
            EXPECT_EQ(t->GetPixel(4, 2), (Rgba8{0, 0, 0, 0}));
            EXPECT_EQ(t->GetPixel(0, 0), (Rgba8{0, 0, 0, 0}));
        }
        const auto errors = cap.Texts(Cobaltine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // Finding the text at position 0 means the message starts with it; whatever detail follows
        // is not compared.
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
    }
    std::filesystem::remove_all(root);
}

namespace {
// Rows of a generated texture that tell their position: red x, green the row.
void PositionRows(Image& rows, int firstRow) {
    // The image passed in may be only a band of the texture, so the row written is counted from
    // firstRow and not from the top of the band. Alpha is 0 so that a test can see whether the
    // texture's format makes it opaque.
    for (int y = 0; y < rows.Height(); ++y)
        for (int x = 0; x < rows.Width(); ++x)
            rows.SetPixel(x, y, Rgba8{uint8_t(x), uint8_t(firstRow + y), 7, 0});
}
} // namespace

TEST(Texture, AGeneratedTextureMakesACopyOnlyWhenReadAndNewRowsAfterApply) {
    int shift = 0;
    // The generator holds shift by reference, so a later change to it alters the rows made from
    // then on without the texture being told. It also replaces the blue of 7 set by PositionRows.
    Texture t(6, 9, TextureFormat::Rgb24, [&shift](Image& rows, int firstRow) {
        PositionRows(rows, firstRow);
        for (Rgba8& p : rows.Pixels())
            p.b = uint8_t(shift);
    });
    EXPECT_TRUE(t.IsGenerated());
    EXPECT_FALSE(t.HoldsPixels());
    EXPECT_EQ(t.Width(), 6);
    EXPECT_EQ(t.Height(), 9);
    // Rows 4..6 without a copy, opaque as every Rgb24 texel.
    Image band(6, 3);
    t.ReadRows(4, band);
    EXPECT_FALSE(t.HoldsPixels());
    // Row 2 of a band that starts at row 4 is texture row 6, hence green 6.
    EXPECT_EQ(band.GetPixel(5, 2), (Rgba8{5, 6, 0, 255}));
    // A read makes the whole copy; the backend lets it go once it holds the texels.
    EXPECT_EQ(t.GetPixel(3, 8), (Rgba8{3, 8, 0, 255}));
    EXPECT_TRUE(t.HoldsPixels());
    t.ReleaseGeneratedPixels();
    EXPECT_FALSE(t.HoldsPixels());
    // After Apply the generator's new rows are what reads see, even where a copy was made before.
    EXPECT_EQ(t.GetPixel(0, 0).b, 0);
    // Changing shift does not touch the copy made by the read just above; Apply is what has to
    // make the next read show 40 in place of 0.
    shift = 40;
    const uint64_t version = t.ContentVersion();
    t.Apply();
    EXPECT_GT(t.ContentVersion(), version);
    EXPECT_EQ(t.GetPixel(0, 0).b, 40);
    // A resize keeps it generated, at the new size.
    t.Resize(4, 12);
    EXPECT_TRUE(t.IsGenerated());
    EXPECT_FALSE(t.HoldsPixels());
    EXPECT_EQ(t.GetPixel(3, 11), (Rgba8{3, 11, 40, 255}));
}

TEST(Texture, WritingAGeneratedTexturesPixelsMakesItKeepThem) {
    struct Case {
        const char* name;
        void (*write)(Texture&);
    } cases[] = {
        {"SetPixel",
         [](Texture& t) {
             t.SetPixel(1, 1, {9, 9, 9, 255});
         }},
        {"CopyFrom",
         [](Texture& t) {
             t.CopyFrom(Image(1, 1, {9, 9, 9, 255}), 1, 1);
         }},
        {"MutablePixels",
         [](Texture& t) {
             t.MutablePixels().SetPixel(1, 1, {9, 9, 9, 255});
         }},
    };
    for (const Case& c : cases) {
        Texture t(3, 3, TextureFormat::Rgba32, PositionRows);
        // After the write, Apply and the release are the two calls that would bring back generated
        // rows or drop the copy. A texture that still counted as generated would lose the written
        // texel here.
        c.write(t);
        t.Apply();
        t.ReleaseGeneratedPixels();
        EXPECT_FALSE(t.IsGenerated()) << c.name;
        EXPECT_TRUE(t.HoldsPixels()) << c.name;
        EXPECT_EQ(t.GetPixel(1, 1), (Rgba8{9, 9, 9, 255})) << c.name;
        // Nobody read or wrote this texel before, so its generator value {2, 0, 7, 0} shows that
        // the first write filled in the whole copy and not just its own texel.
        EXPECT_EQ(t.GetPixel(2, 0), (Rgba8{2, 0, 7, 0})) << c.name << ": the other texels stay";
    }
}

TEST(Texture, ARenderTargetHoldsNoCopyUntilReadAndReadsAsItsClearColour) {
    struct Case {
        TextureFormat format;
        Rgba8 clear;
    } cases[] = {{TextureFormat::Rgba32, {0, 0, 0, 0}}, {TextureFormat::Rgb24, {0, 0, 0, 255}}};
    for (const Case& c : cases) {
        auto t = Texture::CreateRenderTarget(300, 200, c.format);
        EXPECT_FALSE(t->HoldsPixels());
        EXPECT_EQ(t->Width(), 300);
        EXPECT_EQ(t->Height(), 200);
        // The band starts with a colour unlike either clear colour, so a ReadRows that wrote
        // nothing would fail. Rows 198 and 199 are the last two of the 200.
        Image band(300, 2, {1, 2, 3, 4});
        t->ReadRows(198, band);
        EXPECT_EQ(band.GetPixel(299, 1), c.clear);
        EXPECT_EQ(t->GetPixel(10, 20), c.clear);
        EXPECT_TRUE(t->HoldsPixels());
        // A read-back result is kept; a render target is never generated, so it stays.
        Image result(300, 200, {5, 6, 7, 255});
        t->SetPixelsFromBackend(std::move(result));
        t->ReleaseGeneratedPixels();
        EXPECT_TRUE(t->HoldsPixels());
        EXPECT_EQ(t->GetPixel(299, 199), (Rgba8{5, 6, 7, 255}));
    }
}
