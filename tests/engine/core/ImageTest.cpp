/*
 * Small pictures are encoded to PNG in memory and decoded again, and damaged or too large input
 * must give no image and a reason in the error string.
 */
#include "engine/Image.h"

#include <gtest/gtest.h>

using Engine::Image;
using Engine::Rgba8;

TEST(Image, PngRoundTripKeepsEveryPixel) {
    Image img(7, 5);
    // Both coordinates go into the colour and alpha is never constant, so swapped axes or lost
    // alpha would show: pixel (6, 4) is 180, 200, 24, 249.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            img.SetPixel(x, y, Rgba8{uint8_t(x * 30), uint8_t(y * 50), uint8_t(x * y), uint8_t(255 - x)});
    auto bytes = img.EncodePng();
    ASSERT_FALSE(bytes.empty());
    std::string error;
    auto back = Image::DecodePng(bytes.data(), bytes.size(), &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->Width(), 7);
    ASSERT_EQ(back->Height(), 5);
    EXPECT_EQ(back->Pixels(), img.Pixels());
}

TEST(Image, DecodeRefusesDamagedAndOversizedInput) {
    Image img(4, 4, Rgba8{1, 2, 3, 255});
    auto bytes = img.EncodePng();
    std::string error;
    EXPECT_FALSE(Image::DecodePng(bytes.data(), 5, &error));
    EXPECT_EQ(error, "not a PNG image");
    EXPECT_FALSE(Image::DecodePng(bytes.data(), bytes.size() - 10, &error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    // The bytes are intact here; 4 by 4 is 16 pixels, one above the 15 given.
    EXPECT_FALSE(Image::DecodePng(bytes.data(), bytes.size(), &error, 15));
    EXPECT_NE(error.find("larger than allowed"), std::string::npos) << error;
}
