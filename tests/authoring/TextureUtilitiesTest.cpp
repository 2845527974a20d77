// Palette extraction and level export: colour conversion, nearest item, merging, coverage masks,
// trimming, fingerprints and the CSV export.
#include "authoring/TextureUtilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <unistd.h>

using Cobaltine::RgbaColor;
using Cobaltine::Vec3;

namespace {

// Opens the internal operations to the tests.
struct Probe : TextureUtilities {
    using TextureUtilities::AddColorToPalette;
    using TextureUtilities::ApplyPaletteToTexture;
    using TextureUtilities::PaletteIndexKey;
};

// SetUp leaves the folder absent, so an export has to create it itself, and the refusal tests can
// take its absence as proof that nothing was written.
struct ExportFixture : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = std::filesystem::temp_directory_path() / ("tw_export_" + std::to_string(::getpid()));
        // A run that died before TearDown may have left a folder under the same process id.
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Binary mode keeps line ends as written, which a byte-for-byte comparison needs. A file that
    // can't be opened reads as an empty string, so the comparison fails instead of throwing.
    std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

// Starts from the constructor that takes only a colour and so holds no pixels. The number of pairs
// is therefore the item's pixel count, which is its weight in a merge.
PaletteItem ItemWithPixels(RgbaColor color, std::vector<std::pair<int, int>> pixels) {
    PaletteItem item(color);
    for (auto [x, y] : pixels)
        item.AddCoords(x, y);
    return item;
}

} // namespace

TEST(LabColor, ReferenceColoursConvertToTheirLabValues) {
    struct Case {
        RgbaColor color;
        float l, a, b;
    };
    // The Lab figures are rounded to two decimals, hence the tolerance of 0.01 below.
    const Case cases[] = {
        {{1, 1, 1, 1}, 100.0f, 0.0f, 0.0f},
        {{0, 0, 0, 1}, 0.0f, 0.0f, 0.0f},
        {{1, 0, 0, 1}, 53.24f, 80.09f, 67.20f},
        {{1, 0, 0, 0}, 53.24f, 80.09f, 67.20f}, // alpha plays no part
    };
    for (const Case& c : cases) {
        const LABColor lab(c.color);
        EXPECT_NEAR(lab.l, c.l, 0.01f) << c.color.r << "," << c.color.g << "," << c.color.b;
        EXPECT_NEAR(lab.a, c.a, 0.01f);
        EXPECT_NEAR(lab.b, c.b, 0.01f);
    }
}

// The first measure works in Lab, where black to white spans lightness 0 to 100. The second is the
// plain distance over red, green and blue: alpha differs by 1 here too, and counting it would give
// 2 instead of the root of 3.
TEST(LabColor, BlackToWhiteIsAHundredDeltaE) {
    EXPECT_NEAR(TextureUtilities::GetColorDiff(RgbaColor::Black(), RgbaColor::White()), 100.0f, 0.01f);
    EXPECT_FLOAT_EQ(TextureUtilities::GetColorDiff2({0, 0, 0, 0}, {1, 1, 1, 1}), std::sqrt(3.0f));
}

TEST(ClosestPaletteItem, EmptyPaletteGivesNoneAndTheLargestFloat) {
    std::vector<PaletteItem> palette;
    // Starts at a value the call must overwrite, so the largest float can't be a leftover.
    float diff = 0;
    EXPECT_EQ(TextureUtilities::GetClosestPaletteItem({1, 0, 0, 1}, palette, diff), nullptr);
    EXPECT_EQ(diff, std::numeric_limits<float>::max());
    EXPECT_EQ(diff, 3.4028235e38f);
    // With no item to compare against, even a generous threshold can't merge: the colour becomes a
    // new item that holds pixel (4, 5).
    Probe::AddColorToPalette({1, 0, 0, 1}, 4, 5, palette, 10.0f);
    ASSERT_EQ(palette.size(), 1u);
    EXPECT_EQ(palette[0].XCoords(), std::vector<int>{4});
    EXPECT_EQ(palette[0].YCoords(), std::vector<int>{5});
}

TEST(ClosestPaletteItem, EqualColourIsFoundAtDistanceZeroAndTiesKeepTheEarlierItem) {
    std::vector<PaletteItem> palette{PaletteItem({0, 0, 1, 1}), PaletteItem({1, 0, 0, 1}),
                                     PaletteItem({1, 0, 0, 1})};
    float diff = -1;
    // Compares addresses, because items 1 and 2 have equal colours and only the address tells
    // which was chosen. The result points into the vector, so it doesn't survive the vector's
    // growth.
    EXPECT_EQ(TextureUtilities::GetClosestPaletteItem({1, 0, 0, 1}, palette, diff), &palette[1]);
    EXPECT_EQ(diff, 0.0f);
    // Two items at the same distance from grey: the earlier one wins.
    std::vector<PaletteItem> twins{PaletteItem({0.2f, 0.2f, 0.2f, 1}), PaletteItem({0.2f, 0.2f, 0.2f, 1})};
    EXPECT_EQ(TextureUtilities::GetClosestPaletteItem({0.5f, 0.5f, 0.5f, 1}, twins, diff), &twins[0]);
    EXPECT_GT(diff, 0.0f);
}

TEST(AddColorToPalette, ADistanceEqualToTheThresholdMergesAndOneJustAboveAppends) {
    const RgbaColor base{0.5f, 0.2f, 0.1f, 1}, near{0.52f, 0.2f, 0.1f, 1};
    // The threshold is measured, not typed in, so that the first call below meets exact float
    // equality.
    const float d = TextureUtilities::GetColorDiff(near, base);
    std::vector<PaletteItem> palette{PaletteItem(base, 0, 0)};
    Probe::AddColorToPalette(near, 1, 0, palette, d);
    EXPECT_EQ(palette.size(), 1u);
    EXPECT_EQ(palette[0].PixelCount(), 2u);

    std::vector<PaletteItem> other{PaletteItem(base, 0, 0)};
    // The largest float below d: the smallest possible step that turns the merge into an append.
    Probe::AddColorToPalette(near, 1, 0, other, std::nextafter(d, 0.0f));
    EXPECT_EQ(other.size(), 2u);
}

// Three black pixels and one white give (3 * 0 + 1) / 4 = 0.25 per channel. Alpha is not averaged:
// it comes out as 1 although the pixel brought 0.2.
TEST(PaletteItemMerge, APixelJoinsTheMeanWeightedByThePixelCount) {
    PaletteItem item = ItemWithPixels({0, 0, 0, 1}, {{0, 0}, {1, 0}, {2, 0}});
    item.Merge({1, 1, 1, 0.2f}, 3, 0);
    EXPECT_EQ(item.Color(), RgbaColor(0.25f, 0.25f, 0.25f, 1.0f));
    EXPECT_EQ(item.PixelCount(), 4u);
    EXPECT_EQ(item.XCoords().back(), 3);
    // The stored Lab colour must follow the new mean, or later nearest-item searches would measure
    // from the old colour.
    EXPECT_NEAR(item.LabColor().l, LABColor({0.25f, 0.25f, 0.25f, 1}).l, 1e-5f);
    // An item without pixels takes the merged colour.
    PaletteItem empty({0.9f, 0.1f, 0.1f, 0.5f});
    // With a pixel count of zero the old colour has no weight, so nothing of 0.9, 0.1, 0.1
    // remains.
    empty.Merge({0.2f, 0.4f, 0.6f, 0.3f}, 7, 8);
    EXPECT_EQ(empty.Color(), RgbaColor(0.2f, 0.4f, 0.6f, 1.0f));
}

// One red pixel against three blue ones gives red 1/4 and blue 3/4. The two coordinate lists must
// grow in the same order, since entry i of both together names one pixel.
TEST(PaletteItemMerge, AnotherItemJoinsByBothPixelCountsAndKeepsOwnPixelsFirst) {
    PaletteItem red({1, 0, 0, 1}, 9, 9);
    const PaletteItem blue = ItemWithPixels({0, 0, 1, 1}, {{0, 1}, {0, 2}, {0, 3}});
    red.Merge(blue);
    EXPECT_EQ(red.Color(), RgbaColor(0.25f, 0.0f, 0.75f, 1.0f));
    EXPECT_EQ(red.XCoords(), (std::vector<int>{9, 0, 0, 0}));
    EXPECT_EQ(red.YCoords(), (std::vector<int>{9, 1, 2, 3}));
    EXPECT_EQ(blue.PixelCount(), 3u);
}

// The result is opaque, while red keeps its own alpha of 0.5, its colour and its single pixel.
TEST(PaletteItemMerge, TheStaticMergeLeavesBothItemsUnchanged) {
    const PaletteItem red({1, 0, 0, 0.5f}, 9, 9);
    const PaletteItem blue = ItemWithPixels({0, 0, 1, 1}, {{0, 1}, {0, 2}, {0, 3}});
    const PaletteItem merged = PaletteItem::Merge(red, blue);
    EXPECT_EQ(merged.Color(), RgbaColor(0.25f, 0.0f, 0.75f, 1.0f));
    EXPECT_EQ(merged.PixelCount(), 4u);
    EXPECT_EQ(red.Color(), RgbaColor(1, 0, 0, 0.5f));
    EXPECT_EQ(red.PixelCount(), 1u);
    EXPECT_EQ(blue.PixelCount(), 3u);
}

TEST(PaletteItemCoords, ListsOfDifferentLengthsAreRefused) {
    PaletteItem item({1, 1, 1, 1});
    EXPECT_THROW(item.AddCoords(std::vector<int>{1, 2}, std::vector<int>{1}), std::invalid_argument);
    // The lengths are compared before anything is appended, so a refused call leaves no unpaired
    // coordinate behind.
    EXPECT_EQ(item.PixelCount(), 0u);
}

// The block edge is 5 / 2 = 2.5, which rounds to the even 2: two columns go left and three right.
// Rounding halves up would put the edge at 3 and change both means.
TEST(Scale, FiveColumnsToTwoSplitAtTwoAndAHalfRoundedToEven) {
    // Alpha per column 0.1, 0.3, 0.5, 0.7, 0.9 with colour channels that must not leak through.
    std::vector<RgbaColor> in;
    for (int x = 0; x < 5; ++x)
        in.push_back({1, 1, 1, 0.1f + 0.2f * float(x)});
    const auto out = TextureUtilities::Scale(in, 5, 1, 2, 1);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(out[0].a, (0.1f + 0.3f) / 2, 1e-6f);        // columns 0..1
    EXPECT_NEAR(out[1].a, (0.5f + 0.7f + 0.9f) / 3, 1e-6f); // columns 2..4
    // Every source channel is 1, so any colour carried over would make this sum positive: only
    // alpha is averaged.
    EXPECT_EQ(out[0].r + out[0].g + out[0].b + out[1].r + out[1].g + out[1].b, 0.0f);
}

TEST(Scale, FourByFourToTwoByTwoAveragesEachBlock) {
    std::vector<RgbaColor> in(16);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            in[size_t(y * 4 + x)] = {0.5f, 0.5f, 0.5f, float(y * 4 + x) / 16.0f};
    const auto out = TextureUtilities::Scale(in, 4, 4, 2, 2);
    // Each alpha is its index over 16 and a block has four pixels, so a mean is the index sum over
    // 64: 10 / 64 for the first block.
    const float expected[4] = {(0 + 1 + 4 + 5) / 64.0f, (2 + 3 + 6 + 7) / 64.0f, (8 + 9 + 12 + 13) / 64.0f,
                               (10 + 11 + 14 + 15) / 64.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(out[size_t(i)].a, expected[i], 1e-6f);
        EXPECT_EQ(out[size_t(i)].r, 0.0f);
    }
}

TEST(Scale, ABlockOutsideTheSourceIsAnIndexError) {
    std::vector<RgbaColor> in(3);
    // A 2 by 2 source needs four pixels and the array has three, so reading index 3 must throw.
    EXPECT_THROW(TextureUtilities::Scale(in, 2, 2, 1, 1), std::out_of_range);
    // Here the array fits its 3 by 1 size; the target width of zero is what gets refused.
    EXPECT_THROW(TextureUtilities::Scale(in, 3, 1, 0, 1), std::invalid_argument);
}

TEST(GetColorAverage, AveragesTheAlphaOfTheBlockAndRefusesBlocksOutsideTheArray) {
    std::vector<RgbaColor> in(6);
    for (int i = 0; i < 6; ++i)
        in[size_t(i)] = {1, 1, 1, float(i) / 10.0f};
    // The block starts at column 1 of row 0 and covers indices 1, 2, 4 and 5, whose alphas average
    // 0.3.
    const RgbaColor mean = TextureUtilities::GetColorAverage(in, 3, 2, 1, 0, 2, 2);
    EXPECT_NEAR(mean.a, (0.1f + 0.2f + 0.4f + 0.5f) / 4, 1e-6f);
    EXPECT_EQ(mean.r, 0.0f);
    // Column 2 of row 1 is index 5, the last pixel, so the block's second pixel falls outside.
    EXPECT_THROW(TextureUtilities::GetColorAverage(in, 3, 2, 2, 1, 2, 1), std::out_of_range);
}

TEST(TrimAlpha, ASinglePixelWithAlphaGivesAOneByOneTexture) {
    Engine::Image texture(8, 8, {10, 20, 30, 0});
    // Alpha 7 is barely visible but not zero, so it counts as content. The box runs from 3 to 3
    // and 5 to 5, which is one pixel each way.
    texture.SetPixel(3, 5, {200, 100, 50, 7});
    const Engine::Image trimmed = TextureUtilities::TrimAlpha(texture);
    ASSERT_EQ(trimmed.Width(), 1);
    ASSERT_EQ(trimmed.Height(), 1);
    EXPECT_EQ(trimmed.GetPixel(0, 0), (Engine::Rgba8{200, 100, 50, 7}));
    // Without any alpha there is no box to cut out, and the call throws instead of returning an
    // empty image.
    EXPECT_THROW(TextureUtilities::TrimAlpha(Engine::Image(4, 4, {1, 2, 3, 0})), std::invalid_argument);
}

TEST(ScaleForTexture, FitsTheObjectToTheTextureAspect) {
    // ScaleForTexture needs nothing from the object but SetLocalScale, so this small recorder can
    // take a scene object's place.
    struct Shown {
        Vec3 scale;
        void SetLocalScale(Vec3 s) { scale = s; }
    } object;
    struct Case {
        int w, h;
        Vec3 expected;
    };
    // The longer side becomes 1 and the other its share of it: 100 / 200 = 0.5. Depth stays 1.
    for (const Case& c :
         {Case{200, 100, {1, 0.5f, 1}}, Case{100, 200, {0.5f, 1, 1}}, Case{64, 64, {1, 1, 1}}}) {
        TextureUtilities::ScaleForTexture(Engine::Image(c.w, c.h), object);
        EXPECT_EQ(object.scale, c.expected) << c.w << "x" << c.h;
    }
}

TEST(TextureHash, IsThirtyTwoLowerCaseHexDigitsThatFollowThePixels) {
    Engine::Image a = TextureUtilities::CreateTexture(4, 3, {1, 0, 0, 1});
    Engine::Image b = a;
    // A single changed pixel at equal size must be enough to change the fingerprint.
    b.SetPixel(1, 1, {0, 0, 255, 255});
    const std::string ha = TextureUtilities::TextureHash(a), hb = TextureUtilities::TextureHash(b);
    for (const std::string& h : {ha, hb}) {
        ASSERT_EQ(h.size(), 32u);
        for (char c : h)
            EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << h;
    }
    EXPECT_EQ(ha, TextureUtilities::TextureHash(a));
    EXPECT_NE(ha, hb);
}

TEST(CreateTexture, FillsEveryPixel) {
    // Alpha 0.5 * 255 is 127.5 and must round to 128; cutting off the fraction would give 127.
    const Engine::Image t = TextureUtilities::CreateTexture(3, 2, {0, 1, 0, 0.5f});
    ASSERT_EQ(t.Width(), 3);
    for (const auto& p : t.Pixels())
        EXPECT_EQ(p, (Engine::Rgba8{0, 255, 0, 128}));
}

TEST(ApplyPaletteToTexture, PaintsItemsInOrderSoTheLaterItemWins) {
    Engine::Image t(2, 1, {0, 0, 0, 255});
    // Both items claim pixel (1, 0), so its final colour shows which was painted last.
    const std::vector<PaletteItem> palette{ItemWithPixels({1, 0, 0, 1}, {{0, 0}, {1, 0}}),
                                           ItemWithPixels({0, 0, 1, 1}, {{1, 0}})};
    Probe::ApplyPaletteToTexture(t, palette);
    EXPECT_EQ(t.GetPixel(0, 0), (Engine::Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(t.GetPixel(1, 0), (Engine::Rgba8{0, 0, 255, 255}));
    // The separator keeps keys apart: without it (1, 23) and (12, 3) would both read 123.
    EXPECT_EQ(Probe::PaletteIndexKey(12, -3), "12_-3");
}

TEST(ExtractPalette, GroupsThePixelsOfATextureByColour) {
    // Of the six pixels, three in row 0 and the near-red one form the first item, one is blue, and
    // the transparent one belongs to no item.
    Engine::Image t(3, 2, {255, 0, 0, 255});
    t.SetPixel(2, 1, {0, 0, 255, 255});
    t.SetPixel(1, 1, {250, 0, 0, 255}); // within the threshold of red
    t.SetPixel(0, 1, {9, 9, 9, 0});     // transparent: skipped
    const auto palette = TextureUtilities::ExtractPalette(t, 5.0f);
    ASSERT_EQ(palette.size(), 2u);
    EXPECT_EQ(palette[0].PixelCount(), 4u);
    EXPECT_EQ(palette[1].PixelCount(), 1u);
    EXPECT_EQ(palette[1].XCoords()[0], 2);
    EXPECT_EQ(palette[1].YCoords()[0], 1);
}

TEST_F(ExportFixture, TheWorkedExampleIsWrittenByteForByte) {
    const std::vector<PaletteItem> palette{ItemWithPixels({1, 0, 0, 1}, {{0, 0}, {1, 0}}),
                                           ItemWithPixels({1, 1, 1, 1}, {{0, 1}}),
                                           ItemWithPixels({0, 0, 1, 1}, {{1, 1}})};
    const std::string text =
        TextureUtilities::ExportTextureToFile("cat", 2, 2, palette, dir.string(), "", 1, true, 5, false, 10);
    // Item 1 is the blank one: its cell reads -1, its colour is not listed, and blue moves from
    // index 2 to 1 so that grid numbers match the colour lines. The second award is off, so its 10
    // is written as 0.
    const std::string expected = "1\ncat\nTrue,5\nFalse,0\n2,2\n0,0\n-1,1\n1,0,0\n0,0,1";
    EXPECT_EQ(text, expected);
    // The file name argument is empty, so the file takes the level's name.
    EXPECT_EQ(Read(dir / "cat.csv"), expected);
}

TEST_F(ExportFixture, WithoutABlankItemEveryItemIsNumberedAndListed) {
    const std::vector<PaletteItem> palette{ItemWithPixels({1, 0, 0, 1}, {{0, 0}}),
                                           ItemWithPixels({0.2745098f, 0.5f, 1, 1}, {{1, 0}})};
    const std::string text = TextureUtilities::ExportTextureToFile(
        "dog", 2, 1, palette, (dir / "a" / "b").string(), "named", -1, false, 7, true, 12);
    // Blank index -1 matches no item, so grid numbers equal palette indices. Colours are written
    // in short decimals, 1 rather than 1.0.
    EXPECT_EQ(text, "1\ndog\nFalse,0\nTrue,12\n2,1\n0,1\n1,0,0\n0.2745098,0.5,1");
    EXPECT_TRUE(std::filesystem::exists(dir / "a" / "b" / "named.csv"));
}

TEST_F(ExportFixture, OnlyTheBlankItemEndsWithTheLastGridLine) {
    const std::vector<PaletteItem> palette{ItemWithPixels({1, 1, 1, 1}, {{0, 0}})};
    // Pixel (0, 1) belongs to no item and is written as 0. No colour line follows the grid, so the
    // text ends with the line break of its last row.
    EXPECT_EQ(
        TextureUtilities::ExportTextureToFile("w", 1, 2, palette, dir.string(), "", 0, false, 0, false, 0),
        "1\nw\nFalse,0\nFalse,0\n1,2\n-1\n0\n");
    // No columns: one empty line per row.
    EXPECT_EQ(TextureUtilities::ExportTextureToFile("z", 0, 3, {}, dir.string(), "", -1, false, 0, false, 0),
              "1\nz\nFalse,0\nFalse,0\n0,3\n\n\n\n");
}

TEST_F(ExportFixture, APixelOutsideTheGridIsRefusedBeforeAnythingIsWritten) {
    // Columns of a grid 2 wide run from 0 to 1, so x = 2 is the first one outside.
    const std::vector<PaletteItem> palette{ItemWithPixels({1, 0, 0, 1}, {{2, 0}})};
    EXPECT_THROW(
        TextureUtilities::ExportTextureToFile("cat", 2, 2, palette, dir.string(), "", -1, false, 0, false, 0),
        std::invalid_argument);
    // The pixels are checked before the folder is created, so a refused export leaves no trace on
    // disk.
    EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST_F(ExportFixture, AFileNameThatLeavesTheFolderIsRefused) {
    // The file name argument is empty below, so these level names would become file names: a
    // parent folder, a subfolder and a bare parent reference.
    for (const char* name : {"../escape", "a/b", ".."})
        EXPECT_THROW(
            TextureUtilities::ExportTextureToFile(name, 0, 0, {}, dir.string(), "", -1, false, 0, false, 0),
            std::invalid_argument)
            << name;
    // One check after the loop covers all three names, because nothing removes the folder in
    // between.
    EXPECT_FALSE(std::filesystem::exists(dir));
}
