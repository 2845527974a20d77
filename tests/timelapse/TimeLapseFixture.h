#pragma once
// Small pictures for time-lapse tests: a grid of rectangle regions with black gaps between them,
// one colour per region, and a GIF decoded with giflib and composed frame by frame as a viewer
// shows it.
#include "engine/Image.h"
#include "levels/LevelFileData.h"
#include "levels/RectRegion.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TimeLapseTest {

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

// cols x rows cells of `cell` picture pixels, each region inset by `gap` (the outline between),
// region i at column i % cols, row i / cols counted from the top, colour i % colors (colors 0: a
// colour per region).
inline LevelFileData GridLevel(int cols, int rows, int cell, int gap = 4, int colors = 0) {
    LevelFileData file;
    file.imageWidth = cols * cell;
    file.imageHeight = rows * cell;
    const int n = cols * rows, palette = colors > 0 ? colors : n;
    for (int i = 0; i < palette; ++i) {
        // Colours far apart: a hue wheel in bytes.
        const int h = (i * 37) % 256;
        file.colors.push_back(RgbaColor::FromBytes(uint8_t(h), uint8_t(255 - h), uint8_t((h * 3) % 256)));
    }
    for (int i = 0; i < n; ++i) {
        const int c = i % cols, r = i / cols;
        const int top = file.imageHeight - r * cell; // y-up picture pixels
        file.regions.push_back(
            RectRegion(i, i % palette, c * cell + gap, top - cell + gap, c * cell + cell - gap, top - gap));
    }
    return file;
}

inline Engine::Rgba8 Bytes(const RgbaColor& c) {
    auto b = [](float v) { return uint8_t(v * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), 255};
}

// The image pixel (rows from the top) at the centre of region i of a GridLevel drawn at scale s.
inline void CellCentre(int i, int cols, int cell, float s, int& x, int& y) {
    x = int((float((i % cols) * cell) + float(cell) / 2) * s);
    y = int((float((i / cols) * cell) + float(cell) / 2) * s);
}

struct DecodedGif {
    int width = 0, height = 0;
    std::vector<int> delays;          // hundredths of a second, per frame
    std::vector<Engine::Image> shown; // what a viewer shows after each frame
    bool loops = false;
};

// Decodes a GIF from memory and composes its frames (no disposal, transparency honoured).
inline std::optional<DecodedGif> Decode(const std::vector<uint8_t>& bytes, std::string& error) {
    struct Reader {
        const std::vector<uint8_t>* bytes;
        size_t at = 0;
    } reader{&bytes};
    auto read = [](GifFileType* gif, GifByteType* out, int n) {
        auto* r = static_cast<Reader*>(gif->UserData);
        const int left = int(r->bytes->size() - r->at);
        const int k = n < left ? n : left;
        std::copy_n(r->bytes->data() + r->at, size_t(k), out);
        r->at += size_t(k);
        return k;
    };
    int code = 0;
    GifFileType* gif = DGifOpen(&reader, read, &code);
    if (!gif) {
        error = GifErrorString(code);
        return std::nullopt;
    }
    if (DGifSlurp(gif) == GIF_ERROR) {
        error = GifErrorString(gif->Error);
        DGifCloseFile(gif, &code);
        return std::nullopt;
    }
    DecodedGif out;
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    Engine::Image canvas(gif->SWidth, gif->SHeight, {0, 0, 0, 0});
    for (int f = 0; f < gif->ImageCount; ++f) {
        const SavedImage& image = gif->SavedImages[f];
        GraphicsControlBlock control{};
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, f, &control);
        out.delays.push_back(control.DelayTime);
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                if (index == control.TransparentColor)
                    continue;
                const GifColorType c = map->Colors[index];
                canvas.SetPixel(d.Left + x, d.Top + y, {c.Red, c.Green, c.Blue, 255});
            }
        out.shown.push_back(canvas);
    }
    // The loop extension sits before the first frame, among its extension blocks.
    const SavedImage& first = gif->SavedImages[0];
    for (int e = 0; e < first.ExtensionBlockCount; ++e) {
        const ExtensionBlock& b = first.ExtensionBlocks[e];
        if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
            std::string(reinterpret_cast<const char*>(b.Bytes), 11) == "NETSCAPE2.0")
            out.loops = true;
    }
    DGifCloseFile(gif, &code);
    return out;
}

} // namespace TimeLapseTest
