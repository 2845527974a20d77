// The shipped catalogue as a whole, read from the resources the content build wrote: enough
// pictures in enough categories, the detail tier of every picture matching its region count, the
// tiers mixed as the library promises, palettes whose colours a player can tell apart, and no two
// pictures with the same region layout (the same shapes under other colours).
#include "authoring/LABColor.h"
#include "levels/LevelFileParser.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

using Cobaltine::Tintwork::LevelFileData;
using Cobaltine::Tintwork::LevelFileParser;
using Cobaltine::Tintwork::Region;

namespace {

constexpr size_t MinPictures = 120;
constexpr size_t MinCategories = 10;
constexpr size_t MinPerCategory = 8;
// No two palette colours of one picture closer than this (CIE 1976 delta E).
constexpr double MinPaletteDeltaE = 8;
// Swatches next to each other in the palette bar (consecutive colour indices) differ at least
// this much, so neighbouring numbers never look alike.
constexpr double MinNeighbourDeltaE = 12;
// Share of the picture's area inside colourable regions. The dark lines take 5% of a simple
// picture and up to about 25% of a detailed one (measured over the catalogue); a dark sky taken for
// the line colour leaves under half.
constexpr double MinColourableShare = 0.65;

struct Tier {
    const char* name;
    size_t minRegions, maxRegions; // inclusive
};
// The region-count bands of the detail tiers; a count on a shared bound belongs to the lower tier.
constexpr Tier Tiers[] = {{"easy", 20, 80}, {"medium", 81, 250}, {"detailed", 251, 800}};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double DeltaE(const Cobaltine::RgbaColor& a, const Cobaltine::RgbaColor& b) {
    LABColor p(a), q(b);
    return std::sqrt(double(p.l - q.l) * (p.l - q.l) + double(p.a - q.a) * (p.a - q.a) +
                     double(p.b - q.b) * (p.b - q.b));
}

double RegionArea(const Region& region) {
    double sum = 0;
    for (size_t t = 0; t + 2 < region.triangles.size(); t += 3) {
        const auto& a = region.points[size_t(region.triangles[t])];
        const auto& b = region.points[size_t(region.triangles[t + 1])];
        const auto& c = region.points[size_t(region.triangles[t + 2])];
        sum += std::abs(double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y)) / 2;
    }
    return sum;
}

struct Picture {
    std::string id, category, detail;
    std::unique_ptr<LevelFileData> data;
    std::vector<double> areas; // per region, picture pixels squared
};

// Share of a's regions that have a region in b with (nearly) the same bounds and area. Pictures
// of different sizes are compared in units of their own width.
double SharedLayout(const Picture& a, const Picture& b) {
    const double scaleA = 1024.0 / std::max(1, a.data->imageWidth);
    const double scaleB = 1024.0 / std::max(1, b.data->imageWidth);
    auto key = [](double x, double y) {
        return int64_t(std::floor(x / 8)) * 1000 + int64_t(std::floor(y / 8));
    };
    std::multimap<int64_t, size_t> buckets;
    for (size_t i = 0; i < b.data->regions.size(); ++i) {
        const auto& r = b.data->regions[i].bounds;
        buckets.emplace(key(r.minX * scaleB, r.minY * scaleB), i);
    }
    size_t matched = 0;
    for (size_t i = 0; i < a.data->regions.size(); ++i) {
        const auto& r = a.data->regions[i].bounds;
        const double x = r.minX * scaleA, y = r.minY * scaleA;
        bool found = false;
        for (int dx = -1; dx <= 1 && !found; ++dx) {
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                auto range = buckets.equal_range(key(x + dx * 8, y + dy * 8));
                for (auto it = range.first; it != range.second && !found; ++it) {
                    const auto& s = b.data->regions[it->second].bounds;
                    const double areaA = a.areas[i] * scaleA * scaleA,
                                 areaB = b.areas[it->second] * scaleB * scaleB;
                    found = std::abs(s.minX * scaleB - x) <= 3 && std::abs(s.minY * scaleB - y) <= 3 &&
                            std::abs(s.maxX * scaleB - r.maxX * scaleA) <= 3 &&
                            std::abs(s.maxY * scaleB - r.maxY * scaleA) <= 3 &&
                            std::abs(areaA - areaB) <= 0.05 * std::max(areaA, areaB) + 20;
                }
            }
        }
        matched += found ? 1 : 0;
    }
    return a.data->regions.empty() ? 1.0 : double(matched) / double(a.data->regions.size());
}

class ContentCatalogue : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string resources = TW_RESOURCES_DIR;
        auto catalogue =
            nlohmann::ordered_json::parse(ReadFile(resources + "/catalogue.json"), nullptr, false);
        ASSERT_FALSE(catalogue.is_discarded()) << "catalogue.json is missing or not JSON";
        for (const auto& category : catalogue["categories"]) {
            const std::string name = category["displayName"].get<std::string>();
            categorySizes.emplace_back(name, category["levels"].size());
            for (const auto& level : category["levels"]) {
                Picture picture;
                picture.category = name;
                picture.detail = level.value("detail", "");
                const std::string descriptor =
                    ReadFile(resources + "/" + level["levelFile"].get<std::string>());
                const size_t lf = descriptor.find('\n');
                ASSERT_NE(lf, std::string::npos) << level["levelFile"];
                picture.id = descriptor.substr(0, lf);
                const std::string bytes = ReadFile(resources + "/" + descriptor.substr(lf + 1) + "_bytes");
                auto parsed = LevelFileParser::Parse(
                    std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
                ASSERT_TRUE(parsed.Ok()) << picture.id << ": " << parsed.error;
                picture.data = std::move(parsed.data);
                for (const Region& region : picture.data->regions)
                    picture.areas.push_back(RegionArea(region));
                pictures.push_back(std::move(picture));
            }
        }
    }
    static void TearDownTestSuite() {
        pictures.clear();
        categorySizes.clear();
    }

    static inline std::vector<Picture> pictures;
    static inline std::vector<std::pair<std::string, size_t>> categorySizes;
};

TEST_F(ContentCatalogue, HasEnoughPicturesInEnoughCategories) {
    EXPECT_GE(pictures.size(), MinPictures);
    EXPECT_GE(categorySizes.size(), MinCategories);
    for (const auto& [name, size] : categorySizes)
        EXPECT_GE(size, MinPerCategory) << "category " << name;
}

TEST_F(ContentCatalogue, EveryPictureCarriesTheTierOfItsRegionCount) {
    std::map<std::string, size_t> perTier;
    for (const Picture& p : pictures) {
        const size_t regions = p.data->regions.size();
        const Tier* tier = nullptr;
        for (const Tier& t : Tiers)
            if (regions >= t.minRegions && regions <= t.maxRegions)
                tier = &t;
        ASSERT_NE(tier, nullptr) << p.id << " has " << regions << " regions, outside every tier";
        EXPECT_EQ(p.detail, tier->name) << p.id << " has " << regions << " regions";
        ++perTier[tier->name];
    }
    // At least a third of the pictures medium and a fifth detailed.
    EXPECT_GE(perTier["medium"] * 3, pictures.size()) << perTier["medium"] << " medium";
    EXPECT_GE(perTier["detailed"] * 5, pictures.size()) << perTier["detailed"] << " detailed";
}

TEST_F(ContentCatalogue, PaletteColoursAreFarApartAndNeighboursDifferVisibly) {
    for (const Picture& p : pictures) {
        const auto& colors = p.data->colors;
        for (size_t i = 0; i < colors.size(); ++i) {
            for (size_t j = i + 1; j < colors.size(); ++j) {
                const double d = DeltaE(colors[i], colors[j]);
                EXPECT_GE(d, MinPaletteDeltaE) << p.id << ": colours " << i + 1 << " and " << j + 1;
                if (j == i + 1) {
                    EXPECT_GE(d, MinNeighbourDeltaE)
                        << p.id << ": neighbouring swatches " << i + 1 << " and " << j + 1;
                }
            }
        }
    }
}

TEST_F(ContentCatalogue, RegionsCoverMostOfEveryPicture) {
    // Much more line than usual means a dark fill was taken for the line colour and a whole area
    // of the picture cannot be coloured.
    for (const Picture& p : pictures) {
        double colourable = 0;
        for (size_t i = 0; i < p.areas.size(); ++i)
            if (p.data->regions[i].colorIndex >= 0)
                colourable += p.areas[i];
        const double share = colourable / (double(p.data->imageWidth) * p.data->imageHeight);
        EXPECT_GE(share, MinColourableShare)
            << p.id << ": regions cover " << share * 100 << "% of the picture";
    }
}

TEST_F(ContentCatalogue, NoTwoPicturesShareARegionLayout) {
    for (size_t i = 0; i < pictures.size(); ++i) {
        for (size_t j = i + 1; j < pictures.size(); ++j) {
            const Picture& a = pictures[i];
            const Picture& b = pictures[j];
            const size_t na = a.data->regions.size(), nb = b.data->regions.size();
            // Layouts with region counts more than a tenth apart cannot be the same.
            if (std::max(na, nb) * 10 > std::min(na, nb) * 11)
                continue;
            EXPECT_LT(std::min(SharedLayout(a, b), SharedLayout(b, a)), 0.9)
                << a.id << " and " << b.id << " have the same regions (" << na << " and " << nb << ")";
        }
    }
}

TEST(ContentLayoutComparison, FindsTheSameShapesUnderOtherColoursAndTellsMovedShapesApart) {
    // The comparison itself: one square region, the same square, the square moved by 20 px, and
    // the square in a picture twice the size (the same layout at another resolution).
    auto picture = [](int width, int minX, int size) {
        Picture p;
        p.id = "p";
        p.data = std::make_unique<LevelFileData>();
        p.data->imageWidth = p.data->imageHeight = width;
        Region r;
        r.bounds = {minX, 10, minX + size, 10 + size};
        r.points = {{0, 0}, {float(size), 0}, {float(size), float(size)}, {0, float(size)}};
        r.triangles = {0, 1, 2, 0, 2, 3};
        p.data->regions.push_back(r);
        p.areas.push_back(RegionArea(p.data->regions[0]));
        return p;
    };
    Picture a = picture(1024, 100, 50), same = picture(1024, 100, 50), moved = picture(1024, 120, 50);
    Picture doubled = picture(2048, 200, 100);
    doubled.data->regions[0].bounds = {200, 20, 300, 120};
    EXPECT_DOUBLE_EQ(SharedLayout(a, same), 1.0);
    EXPECT_DOUBLE_EQ(SharedLayout(a, moved), 0.0);
    EXPECT_DOUBLE_EQ(SharedLayout(a, doubled), 1.0);
}

} // namespace
