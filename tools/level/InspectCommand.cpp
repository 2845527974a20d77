// tintwork-level inspect FILE: the parsed level file as one JSON document on stdout.
// Field names follow the level model; palette channels are given back as 0..255 values, points
// relative to the region's lower bounds corner exactly as stored (shortest float form).
#include "LevelFileInput.h"
#include "Subcommand.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <ostream>

namespace LevelTool {
namespace {
// Floats kept as float, so the writer prints their shortest form ("0.1", not "0.10000000149...").
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

int Channel(float c) {
    return static_cast<int>(std::lround(static_cast<double>(c) * 255.0));
}

Json ToJson(const Cobaltine::Tintwork::LevelFileData& d, size_t fileBytes) {
    Json colors = Json::array();
    for (const auto& c : d.colors)
        colors.push_back({Channel(c.r), Channel(c.g), Channel(c.b)});
    Json regions = Json::array();
    for (const auto& r : d.regions) {
        Json points = Json::array();
        for (const auto& p : r.points)
            points.push_back({p.x, p.y});
        Json region;
        region["id"] = r.id;
        region["colorIndex"] = r.colorIndex;
        region["bounds"] = {{"minX", r.bounds.minX},     {"maxX", r.bounds.maxX},
                            {"minY", r.bounds.minY},     {"maxY", r.bounds.maxY},
                            {"width", r.bounds.Width()}, {"height", r.bounds.Height()}};
        region["numberX"] = r.numberX;
        region["numberY"] = r.numberY;
        region["numberSize"] = r.numberSize;
        region["points"] = std::move(points);
        region["triangles"] = r.triangles;
        regions.push_back(std::move(region));
    }
    Json out;
    out["fileBytes"] = fileBytes;
    out["imageWidth"] = d.imageWidth;
    out["imageHeight"] = d.imageHeight;
    out["colors"] = std::move(colors);
    out["regions"] = std::move(regions);
    return out;
}

int RunInspect(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "usage: tintwork-level inspect FILE\n";
        return ExitUnusable;
    }
    auto input = ReadLevelFile(args[0], err);
    if (!input)
        return ExitUnusable;
    // Non-finite point coordinates have no JSON form and print as null.
    out << ToJson(*input->data, input->bytes.size()).dump(-1, ' ', false, Json::error_handler_t::replace)
        << "\n";
    return ExitOk;
}

const Registrar registrar{
    {"inspect", "FILE", "parse a level file as the game does and print it as JSON", RunInspect}};
} // namespace
} // namespace LevelTool
