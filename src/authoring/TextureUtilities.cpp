/*
 * Works on colours as floats from 0 to 1, converting to and from 8-bit pixels at the edges, and
 * keeps no state between calls. Palette extraction sends each non-transparent pixel through a
 * nearest-colour search in L*a*b* and then merges it into the item found or appends a new one, so
 * the result depends on scan order. Export goes the other way: the coordinates held by the palette
 * items are painted into an index grid, which is written as text together with the colours.
 * Distances in L*a*b* rest on a chain from gamma-coded RGB through linear light and XYZ.
 */
#include "authoring/TextureUtilities.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <openssl/evp.h>
#include <stdexcept>

using Cobaltine::RgbaColor;
using Cobaltine::Vec3;
using Engine::Image;
using Engine::Rgba8;

namespace {

// Dividing by 255 maps 255 to exactly 1; Byte undoes it by rounding, so an 8-bit value survives
// the round trip.
float Channel(uint8_t value) {
    return static_cast<float>(value) / 255.0f;
}

// Clamping comes first because a value such as 1.2 would give 306, which does not fit a byte.
// Halves round up, so 0.5 becomes 127.5 and then 128.
uint8_t Byte(float value) {
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    return static_cast<uint8_t>(std::lround(clamped * 255.0f));
}

// General decimal form with up to seven significant digits, independent of the locale.
std::string FormatComponent(float value) {
    // The longest output, such as -1.175494e-38, fits easily, so the error code needs no test. A
    // channel of 128 / 255 is written as 0.5019608.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    return std::string(buffer, result.ptr);
}

// Both kinds of slash are refused on every platform, and so is an embedded NUL, which would cut
// the path short in system calls.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

} // namespace

RgbaColor TextureUtilities::ToColor(Rgba8 pixel) {
    return {Channel(pixel.r), Channel(pixel.g), Channel(pixel.b), Channel(pixel.a)};
}

Rgba8 TextureUtilities::ToPixel(const RgbaColor& color) {
    return {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
}

Image TextureUtilities::TrimAlpha(const Image& texture) {
    // The bounds start inside out, so the first visible pixel sets all four, and maxX still being
    // -1 afterwards means that none was found.
    int minX = texture.Width(), minY = texture.Height(), maxX = -1, maxY = -1;
    for (int y = 0; y < texture.Height(); ++y)
        for (int x = 0; x < texture.Width(); ++x)
            if (texture.GetPixel(x, y).a != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0)
        throw std::invalid_argument(
            "TextureUtilities::TrimAlpha: the texture has no pixel with alpha above 0");
    // Both bounds are inclusive, hence the 1: visible columns 3 to 5 give a width of 3.
    Image result(maxX - minX + 1, maxY - minY + 1);
    for (int y = 0; y < result.Height(); ++y)
        for (int x = 0; x < result.Width(); ++x)
            result.SetPixel(x, y, texture.GetPixel(minX + x, minY + y));
    return result;
}

std::vector<RgbaColor> TextureUtilities::Scale(const std::vector<RgbaColor>& inPixels, int width, int height,
                                               int scaleToWidth, int scaleToHeight) {
    if (scaleToWidth <= 0 || scaleToHeight <= 0)
        throw std::invalid_argument("TextureUtilities::Scale: the target size must be positive");
    // Source pixels per target entry. Reducing 5 columns to 2 gives 2.5, so the block edges fall
    // at 0, 2 and 5 and the blocks are 2 and 3 columns wide.
    const float rx = static_cast<float>(width) / static_cast<float>(scaleToWidth);
    const float ry = static_cast<float>(height) / static_cast<float>(scaleToHeight);
    std::vector<RgbaColor> result(size_t(scaleToWidth) * size_t(scaleToHeight));
    for (int y = 0; y < scaleToHeight; ++y) {
        // lrint rounds halves to the even neighbour in the default rounding mode.
        const long y0 = std::lrint(ry * static_cast<float>(y));
        // The end of a block uses the same formula as the start of the next one, so neighbouring
        // blocks neither overlap nor leave a gap.
        const long y1 = std::lrint(ry * static_cast<float>(y + 1));
        for (int x = 0; x < scaleToWidth; ++x) {
            const long x0 = std::lrint(rx * static_cast<float>(x));
            const long x1 = std::lrint(rx * static_cast<float>(x + 1));
            float sum = 0;
            // Enlarging can leave blocks empty: 2 columns spread over 4 have edges 0, 0, 1, 2, 2,
            // so the first and last entries cover nothing. The count guards the division for them.
            long count = 0;
            for (long sy = y0; sy < y1; ++sy)
                for (long sx = x0; sx < x1; ++sx) {
                    // Computed in 64 bits so that a large row times the width cannot overflow
                    // before the range test.
                    const long long index = static_cast<long long>(sy) * width + sx;
                    if (index < 0 || index >= static_cast<long long>(inPixels.size()))
                        throw std::out_of_range("TextureUtilities::Scale: block outside the source pixels");
                    sum += inPixels[size_t(index)].a;
                    ++count;
                }
            result[size_t(y) * size_t(scaleToWidth) + size_t(x)] =
                RgbaColor(0, 0, 0, count > 0 ? sum / static_cast<float>(count) : 0.0f);
        }
    }
    return result;
}

// The pointer leads into the palette vector, so it is valid only until an item is added or
// removed.
PaletteItem* TextureUtilities::GetClosestPaletteItem(const RgbaColor& color,
                                                     std::vector<PaletteItem>& palette, float& diff) {
    PaletteItem* best = nullptr;
    diff = std::numeric_limits<float>::max();
    for (PaletteItem& item : palette) {
        const RgbaColor& c = item.Color();
        const float dr = c.r - color.r, dg = c.g - color.g, db = c.b - color.b, da = c.a - color.a;
        // A squared distance of 1e-10 is 0.00001 per channel at most, far below the 8-bit step of
        // about 0.0039, so this catches equal colours only. Alpha counts here too. Returning
        // exactly 0 lets an equal colour match even at a threshold of 0, and skips the L*a*b*
        // conversion.
        if (dr * dr + dg * dg + db * db + da * da < 1e-10f) {
            diff = 0;
            return &item;
        }
        const float d = GetColorDiff(color, c);
        // The strict comparison keeps the earliest item when two are equally near.
        if (d < diff) {
            diff = d;
            best = &item;
        }
    }
    return best;
}

RgbaColor TextureUtilities::GetColorAverage(const std::vector<RgbaColor>& colors, int width, int /*height*/,
                                            int xStart, int yStart, int blockWidth, int blockHeight) {
    float sum = 0;
    long count = 0;
    for (int j = 0; j < blockHeight; ++j)
        for (int i = 0; i < blockWidth; ++i) {
            // The width is the length of a whole row of the array, not of the block; it turns the
            // block's row and column into a flat index.
            const long long index = (static_cast<long long>(yStart) + j) * width + xStart + i;
            if (index < 0 || index >= static_cast<long long>(colors.size()))
                throw std::out_of_range("TextureUtilities::GetColorAverage: block outside the colours");
            sum += colors[size_t(index)].a;
            ++count;
        }
    return {0, 0, 0, count > 0 ? sum / static_cast<float>(count) : 0.0f};
}

// L*a*b* is used because equal distances in it look roughly equally different, which does not hold
// for plain RGB.
float TextureUtilities::GetColorDiff(const RgbaColor& color1, const RgbaColor& color2) {
    const LABColor a(color1), b(color2);
    const float dl = a.l - b.l, da = a.a - b.a, db = a.b - b.b;
    return std::sqrt(dl * dl + da * da + db * db);
}

// Black to white is about 1.73 here but about 100 in GetColorDiff, so a threshold chosen for one
// does not suit the other.
float TextureUtilities::GetColorDiff2(const RgbaColor& color1, const RgbaColor& color2) {
    const float dr = color1.r - color2.r, dg = color1.g - color2.g, db = color1.b - color2.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

void TextureUtilities::RGBToLAB(const RgbaColor& color, float& l, float& a, float& b) {
    float x, y, z;
    RGBToXYZ(color, x, y, z);
    XYZToLAB(x, y, z, l, a, b);
}

// Undoes the sRGB gamma. Dark values lie on a straight segment and the rest on a power curve, and
// the two pieces meet at 0.04045.
float TextureUtilities::RGBToXYZHelper(float value) {
    return value > 0.04045f ? std::pow((value + 0.055f) / 1.055f, 2.4f) : value / 12.92f;
}

// The matrix applies to linear light only, so each channel is decoded first. The factors of y add
// up to 1, which puts white at y = 100, the scale XYZToLAB expects.
void TextureUtilities::RGBToXYZ(const RgbaColor& color, float& x, float& y, float& z) {
    const float r = RGBToXYZHelper(color.r), g = RGBToXYZHelper(color.g), b = RGBToXYZHelper(color.b);
    x = (0.412453f * r + 0.357580f * g + 0.180423f * b) * 100.0f;
    y = (0.212671f * r + 0.715160f * g + 0.072169f * b) * 100.0f;
    z = (0.019334f * r + 0.119193f * g + 0.950227f * b) * 100.0f;
}

// Near zero the cube root becomes infinitely steep, so a straight line replaces it. Both branches
// give about 0.207 at the switch point.
float TextureUtilities::XYZToLABHelper(float value) {
    return value > 0.008856f ? std::cbrt(value) : 7.787f * value + 16.0f / 116.0f;
}

void TextureUtilities::XYZToLAB(float x, float y, float z, float& l, float& a, float& b) {
    // Dividing by the D65 reference white makes all three values about 1 for white, which yields l
    // = 100 with a and b near 0. Black gives 16/116 for each, so l, a and b are all 0.
    const float fx = XYZToLABHelper(x / 95.047f);
    const float fy = XYZToLABHelper(y / 100.0f);
    const float fz = XYZToLABHelper(z / 108.883f);
    l = 116.0f * fy - 16.0f;
    a = 500.0f * (fx - fy);
    b = 200.0f * (fy - fz);
}

Image TextureUtilities::CreateTexture(int width, int height, const RgbaColor& color) {
    if (width < 0 || height < 0)
        throw std::invalid_argument("TextureUtilities::CreateTexture: negative size");
    return Image(width, height, ToPixel(color));
}

Vec3 TextureUtilities::AspectFitScale(const Image& texture) {
    const float w = static_cast<float>(texture.Width()), h = static_cast<float>(texture.Height());
    // The longer side gets scale 1: 200 x 100 gives (1, 0.5, 1) and 100 x 200 gives (0.5, 1, 1).
    // Height is zero in the second branch only when both sides are, and then the scale stays 1.
    if (w > h)
        return {1.0f, h / w, 1.0f};
    return {h > 0 ? w / h : 1.0f, 1.0f, 1.0f};
}

std::string TextureUtilities::TextureHash(const Image& texture) {
    // The hash covers the encoded bytes, not the raw pixels, so a change in how the encoder
    // compresses would change the fingerprint of an unchanged picture.
    const std::vector<uint8_t> png = texture.EncodePng();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(png.data(), png.size(), digest, &length, EVP_md5(), nullptr) != 1 || length != 16)
        throw std::runtime_error("TextureUtilities::TextureHash: MD5 digest failed");
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of each byte goes first, so 0xa3 becomes "a3".
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0x0f]);
    }
    return out;
}

std::string TextureUtilities::ExportTextureToFile(const std::string& id, int xPixels, int yPixels,
                                                  const std::vector<PaletteItem>& palette,
                                                  const std::string& outputFolderPath,
                                                  const std::string& filename, int blankItemIndex,
                                                  bool isLevelLocked, int unlockAmount,
                                                  bool awardOnCompletion, int awardAmount) {
    if (xPixels < 0 || yPixels < 0)
        throw std::invalid_argument("TextureUtilities::ExportTextureToFile: negative grid size");
    if (blankItemIndex < -1)
        throw std::invalid_argument("TextureUtilities::ExportTextureToFile: blankItemIndex below -1");
    const std::string& name = filename.empty() ? id : filename;
    // The name comes from the author's command line; it must not lead the file out of the folder.
    if (!IsPlainFileName(name))
        throw std::invalid_argument("TextureUtilities::ExportTextureToFile: file name \"" + name +
                                    "\" is not a plain file name");
    if (outputFolderPath.empty())
        throw std::invalid_argument("TextureUtilities::ExportTextureToFile: empty output folder");
    // Runs before the grid is filled, because the fill below indexes by these coordinates without
    // another check.
    for (const PaletteItem& item : palette)
        for (size_t j = 0; j < item.PixelCount(); ++j) {
            const int x = item.XCoords()[j], y = item.YCoords()[j];
            if (x < 0 || y < 0 || x >= xPixels || y >= yPixels)
                throw std::invalid_argument("TextureUtilities::ExportTextureToFile: pixel " +
                                            PaletteIndexKey(x, y) + " outside the grid");
        }

    std::vector<int> grid(size_t(xPixels) * size_t(yPixels), 0);
    for (size_t i = 0; i < palette.size(); ++i) {
        // Removing the blank item closes the gap in the numbering: with four items and blank index
        // 2 the grid values are 0, 1, -1 and 2. With -1 there is no blank item and positions are
        // used as they are.
        const int index = blankItemIndex == -1       ? int(i)
                          : int(i) < blankItemIndex  ? int(i)
                          : int(i) == blankItemIndex ? -1
                                                     : int(i) - 1;
        const PaletteItem& item = palette[i];
        // A cell listed by more than one item keeps the index of the last one.
        for (size_t j = 0; j < item.PixelCount(); ++j)
            grid[size_t(item.YCoords()[j]) * size_t(xPixels) + size_t(item.XCoords()[j])] = index;
    }

    std::string text = "1\n" + id + "\n";
    // The amount is written as 0 when its flag is off, whatever the caller passed; the award line
    // follows the same rule.
    text += std::string(isLevelLocked ? "True" : "False") + "," +
            std::to_string(isLevelLocked ? unlockAmount : 0) + "\n";
    text += std::string(awardOnCompletion ? "True" : "False") + "," +
            std::to_string(awardOnCompletion ? awardAmount : 0) + "\n";
    text += std::to_string(xPixels) + "," + std::to_string(yPixels) + "\n";
    for (int y = 0; y < yPixels; ++y) {
        for (int x = 0; x < xPixels; ++x) {
            if (x > 0)
                text += ',';
            text += std::to_string(grid[size_t(y) * size_t(xPixels) + size_t(x)]);
        }
        text += '\n';
    }
    // A flag is needed rather than a test on i, since the blank item may be the first one. The
    // line break goes before each later colour, so the text ends without one.
    bool first = true;
    for (size_t i = 0; i < palette.size(); ++i) {
        // Must skip the same item that the grid numbered -1, so that the nth colour line belongs
        // to grid value n, counting from 0.
        if (int(i) == blankItemIndex)
            continue;
        if (!first)
            text += '\n';
        first = false;
        const RgbaColor& c = palette[i].Color();
        text += FormatComponent(c.r) + "," + FormatComponent(c.g) + "," + FormatComponent(c.b);
    }

    // An existing folder is accepted; a failure throws before the file is opened.
    std::filesystem::create_directories(outputFolderPath);
    const std::string path = outputFolderPath + "/" + name + ".csv";
    // Binary mode keeps line ends as a single line feed on every platform, so the file matches the
    // returned text byte for byte.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::ios_base::failure("TextureUtilities::ExportTextureToFile: cannot open " + path);
    out.write(text.data(), std::streamsize(text.size()));
    // Closing flushes the buffer, so a late failure such as a full disk is seen by the test below.
    out.close();
    if (!out)
        throw std::ios_base::failure("TextureUtilities::ExportTextureToFile: cannot write " + path);
    return text;
}

std::vector<PaletteItem> TextureUtilities::ExtractPalette(const Image& texture, float threshold) {
    std::vector<PaletteItem> palette;
    for (int y = 0; y < texture.Height(); ++y)
        for (int x = 0; x < texture.Width(); ++x) {
            const Rgba8 pixel = texture.GetPixel(x, y);
            if (pixel.a != 0)
                AddColorToPalette(ToColor(pixel), x, y, palette, threshold);
        }
    return palette;
}

void TextureUtilities::AddColorToPalette(const RgbaColor& color, int xPixel, int yPixel,
                                         std::vector<PaletteItem>& palette, float threshold) {
    float diff;
    // An empty palette gives a null pointer, which leads to the first item being created. The
    // pointer is used before the vector can grow, so it is still valid for the merge.
    PaletteItem* closest = GetClosestPaletteItem(color, palette, diff);
    if (closest && diff <= threshold)
        closest->Merge(color, xPixel, yPixel);
    else
        palette.emplace_back(color, xPixel, yPixel);
}

void TextureUtilities::ApplyPaletteToTexture(Image& texture, const std::vector<PaletteItem>& palette) {
    for (const PaletteItem& item : palette) {
        const Rgba8 pixel = ToPixel(item.Color());
        for (size_t j = 0; j < item.PixelCount(); ++j) {
            const int x = item.XCoords()[j], y = item.YCoords()[j];
            if (x < 0 || y < 0 || x >= texture.Width() || y >= texture.Height())
                throw std::out_of_range("TextureUtilities::ApplyPaletteToTexture: pixel outside the texture");
            // Painting is done as the items are walked, so when a later coordinate throws, the
            // pixels painted before it stay changed.
            texture.SetPixel(x, y, pixel);
        }
    }
}

std::string TextureUtilities::PaletteIndexKey(int x, int y) {
    // The separator keeps pairs apart: (1, 23) gives "1_23" and (12, 3) gives "12_3".
    return std::to_string(x) + "_" + std::to_string(y);
}
