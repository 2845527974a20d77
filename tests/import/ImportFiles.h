#pragma once
// Files for the import tests: our own art in the forms people find it, and broken or hostile
// files. All generated, deterministic.
#include "CompilerTestPictures.h"
#include "TestPhoto.h"

#include <cstdint>
#include <cstdio>
#include <jpeglib.h>
#include <string>
#include <vector>

namespace ImportTest {

inline std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Outlined shapes, anti-aliased, as exported from a drawing program.
inline std::vector<uint8_t> OutlinedPng() {
    return CompilerTest::ShapesPicture().Draw(true).EncodePng();
}

// Clip art without outlines: touching flat shapes, one with a gradient, as an editor writes SVG.
inline std::vector<uint8_t> FlatSvg() {
    return Bytes(R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="400" height="300" viewBox="0 0 400 300">
  <defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#7ec8f0"/><stop offset="1" stop-color="#8fd0f2"/></linearGradient></defs>
  <rect width="400" height="300" fill="url(#sky)"/>
  <g id="layer1">
    <rect x="0" y="200" width="400" height="100" fill="#5dae4a"/>
    <circle cx="300" cy="80" r="45" fill="#f6d23c"/>
    <path d="M60 200 L140 110 L220 200 Z" fill="#b0553a"/>
    <rect x="90" y="200" width="100" height="70" fill="#e8dcc0"/>
  </g>
</svg>)svg");
}

// Art on transparency: a red disc and a blue box on nothing.
inline std::vector<uint8_t> TransparentPng() {
    Engine::Image image(240, 180, {0, 0, 0, 0});
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 240; ++x) {
            if (std::hypot(x - 70.0, y - 90.0) < 50)
                image.SetPixel(x, y, {210, 50, 50, 255});
            else if (x > 140 && x < 220 && y > 40 && y < 140)
                image.SetPixel(x, y, {50, 80, 200, 255});
        }
    return image.EncodePng();
}

inline std::vector<uint8_t> EncodeJpeg(const Engine::Image& image, int quality = 90) {
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(image.Width());
    info.image_height = JDIMENSION(image.Height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t(image.Width()) * 3);
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < image.Width(); ++x) {
            const Engine::Rgba8 p = image.GetPixel(x, int(info.next_scanline));
            row[size_t(x) * 3] = p.r, row[size_t(x) * 3 + 1] = p.g, row[size_t(x) * 3 + 2] = p.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

inline std::vector<uint8_t> PhotoPng() {
    return PhotoTest::GradientPhoto(640, 480).EncodePng(false);
}
inline std::vector<uint8_t> PhotoJpeg() {
    return EncodeJpeg(PhotoTest::GradientPhoto(640, 480));
}

// A real PNG cut in the middle of its pixel data.
inline std::vector<uint8_t> TruncatedPng() {
    std::vector<uint8_t> png = PhotoPng();
    png.resize(png.size() / 2);
    return png;
}

// A valid PNG whose header announces 100000 x 100000 pixels.
inline std::vector<uint8_t> HugeHeaderPng() {
    std::vector<uint8_t> png = Engine::Image(4, 4, {1, 2, 3, 255}).EncodePng();
    const uint32_t side = 100000;
    for (size_t at : {size_t(16), size_t(20)})
        for (int i = 0; i < 4; ++i)
            png[at + size_t(i)] = uint8_t(side >> (24 - 8 * i));
    return png; // the header's CRC no longer matches either: refused before it matters
}

// A JPEG whose frame header announces 65000 x 65000 pixels (the most 16 bits allow).
inline std::vector<uint8_t> HugeHeaderJpeg() {
    std::vector<uint8_t> jpeg = EncodeJpeg(Engine::Image(16, 16, {9, 90, 200, 255}));
    for (size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            const uint16_t side = 65000;
            jpeg[i + 5] = uint8_t(side >> 8), jpeg[i + 6] = uint8_t(side);
            jpeg[i + 7] = uint8_t(side >> 8), jpeg[i + 8] = uint8_t(side);
            break;
        }
    return jpeg;
}

inline std::vector<uint8_t> TruncatedJpeg() {
    std::vector<uint8_t> jpeg = PhotoJpeg();
    jpeg.resize(jpeg.size() / 3);
    return jpeg;
}

} // namespace ImportTest
