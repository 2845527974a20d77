/*
 * Builds the bytes of a level file by adding one field after another to the end of a vector,
 * lowest byte first. Append works out the size, reserves it once, then writes header, palette and
 * regions in the order the parser reads them; Write does the same into a new vector.
 */
#include "levels/LevelFileWriter.h"

#include <bit>
#include <cmath>

namespace Cobaltine::Tintwork {
namespace {
void PutInt(std::vector<uint8_t>& out, int32_t value) {
    uint32_t u = static_cast<uint32_t>(value);
    out.push_back(static_cast<uint8_t>(u));
    out.push_back(static_cast<uint8_t>(u >> 8));
    out.push_back(static_cast<uint8_t>(u >> 16));
    out.push_back(static_cast<uint8_t>(u >> 24));
}
void PutFloat(std::vector<uint8_t>& out, float value) {
    PutInt(out, static_cast<int32_t>(std::bit_cast<uint32_t>(value)));
}
// Undoes the parser's division by 255. The float product can land just beside the whole number, so
// it is rounded; truncating could lose one.
int32_t Channel(float c) {
    return static_cast<int32_t>(std::lround(static_cast<double>(c) * 255.0));
}
void PutCount(std::vector<uint8_t>& out, size_t n) {
    PutInt(out, static_cast<int32_t>(n));
}
} // namespace

std::vector<uint8_t> LevelFileWriter::Write(const LevelFileData& data) {
    std::vector<uint8_t> out;
    Append(data, out);
    return out;
}

void LevelFileWriter::Append(const LevelFileData& data, std::vector<uint8_t>& out) {
    // 16 bytes are the picture size and the two list counts. A region takes 40 for its eight
    // fields and two counts, so 3 points and 3 triangle entries make 40 + 24 + 12 = 76.
    size_t size = 16 + 12 * data.colors.size();
    for (const Region& r : data.regions)
        size += 40 + 8 * r.points.size() + 4 * r.triangles.size();
    out.reserve(out.size() + size);

    PutInt(out, data.imageWidth);
    PutInt(out, data.imageHeight);
    PutCount(out, data.colors.size());
    for (const RgbaColor& c : data.colors) {
        PutInt(out, Channel(c.r));
        PutInt(out, Channel(c.g));
        PutInt(out, Channel(c.b));
    }
    PutCount(out, data.regions.size());
    for (const Region& r : data.regions) {
        PutInt(out, r.colorIndex);
        PutInt(out, r.bounds.minX);
        PutInt(out, r.bounds.minY);
        PutInt(out, r.bounds.Width());
        PutInt(out, r.bounds.Height());
        PutInt(out, r.numberX);
        PutInt(out, r.numberY);
        PutInt(out, r.numberSize);
        PutCount(out, r.points.size());
        for (const Vec2& p : r.points) {
            PutFloat(out, p.x);
            PutFloat(out, p.y);
        }
        PutCount(out, r.triangles.size());
        for (int32_t t : r.triangles)
            PutInt(out, t);
    }
}

} // namespace Cobaltine::Tintwork
