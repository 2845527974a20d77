#include "levels/PaletteSpacing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace Cobaltine::Tintwork {

namespace {
// Colours are pushed this far from white, so that rounding to whole channels keeps them past
// MinWhiteDistance.
constexpr float WhiteTarget = PaletteSpacing::MinWhiteDistance + 0.6f;
// The tint a white takes: a faint warm ivory, which still reads as white beside the pure white of
// uncoloured regions.
constexpr float WarmTint[3] = {0.0f, -0.02f, -0.07f};

struct Lab {
    float l, a, b;
};

float Linear(float v) {
    return v > 0.04045f ? std::pow((v + 0.055f) / 1.055f, 2.4f) : v / 12.92f;
}

float LabCurve(float v) {
    return v > 0.008856f ? std::cbrt(v) : 7.787f * v + 16.0f / 116.0f;
}

Lab ToLab(const RgbaColor& c) {
    const float r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
    const float x = (0.412453f * r + 0.357580f * g + 0.180423f * b) * 100.0f;
    const float y = (0.212671f * r + 0.715160f * g + 0.072169f * b) * 100.0f;
    const float z = (0.019334f * r + 0.119193f * g + 0.950227f * b) * 100.0f;
    const float fx = LabCurve(x / 95.047f), fy = LabCurve(y / 100.0f), fz = LabCurve(z / 108.883f);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

float Channel(float v) {
    return float(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)) / 255.0f;
}
} // namespace

RgbaColor PaletteSpacing::Stored(const RgbaColor& c) {
    return RgbaColor(Channel(c.r), Channel(c.g), Channel(c.b), 1.0f);
}

float PaletteSpacing::DeltaE(const RgbaColor& a, const RgbaColor& b) {
    const Lab p = ToLab(Stored(a)), q = ToLab(Stored(b));
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

std::vector<PaletteFinding> PaletteSpacing::Check(const std::vector<RgbaColor>& colors) {
    std::vector<PaletteFinding> out;
    for (size_t i = 0; i < colors.size(); ++i) {
        const float white = DeltaE(colors[i], RgbaColor::White());
        if (white < MinWhiteDistance)
            out.push_back({PaletteFinding::Kind::NearWhite, int(i), -1, white});
        for (size_t j = i + 1; j < colors.size(); ++j) {
            const float d = DeltaE(colors[i], colors[j]);
            if (d < MinDistance)
                out.push_back({PaletteFinding::Kind::TooClose, int(i), int(j), d});
        }
    }
    return out;
}

RgbaColor PaletteSpacing::AwayFromWhite(const RgbaColor& color) {
    const RgbaColor c = Stored(color);
    if (DeltaE(c, RgbaColor::White()) >= WhiteTarget - 0.6f)
        return c;
    // Direction from white in RGB; a colour within rounding of white takes the warm tint's.
    float dir[3] = {c.r - 1.0f, c.g - 1.0f, c.b - 1.0f};
    const float length = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    if (length < 2.5f / 255.0f)
        std::copy(std::begin(WarmTint), std::end(WarmTint), dir);
    const float norm = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    for (float& d : dir)
        d /= norm;
    // Walk out from white in steps of a quarter channel value until the stored colour is far enough.
    RgbaColor moved = c;
    for (int step = 1; step <= 4 * 255; ++step) {
        const float t = float(step) / (4.0f * 255.0f);
        moved = Stored(RgbaColor(1.0f + dir[0] * t, 1.0f + dir[1] * t, 1.0f + dir[2] * t, 1.0f));
        if (DeltaE(moved, RgbaColor::White()) >= WhiteTarget)
            break;
    }
    return moved;
}

std::string PaletteSpacing::Describe(const PaletteFinding& f) {
    char text[160];
    if (f.kind == PaletteFinding::Kind::NearWhite)
        std::snprintf(text, sizeof text,
                      "colour %d is delta E %.1f from the white of uncoloured regions (at least %.0f needed)",
                      f.a + 1, double(f.deltaE), double(MinWhiteDistance));
    else
        std::snprintf(text, sizeof text, "colours %d and %d are delta E %.1f apart (at least %.0f needed)",
                      f.a + 1, f.b + 1, double(f.deltaE), double(MinDistance));
    return text;
}

} // namespace Cobaltine::Tintwork
