#include "engine/gfx/Texture.h"
#include "common/Log.h"
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Engine;

TEST(Texture, ApplyIncreasesTheVersionAndRgbTexturesStayOpaque) {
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
    EXPECT_EQ(cap.Count(Cobaltine::LogLevel::Error), 2u);
    std::filesystem::remove_all(root);
}
