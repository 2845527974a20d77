#include "authoring/LevelCompiler.h"

#include "authoring/ColorClassifier.h"
#include "authoring/LevelAssembler.h"
#include "authoring/NumberPlacer.h"
#include "authoring/PhotoQuantizer.h"
#include "authoring/PictureDecoder.h"
#include "authoring/RegionSegmenter.h"
#include "authoring/RegionShaper.h"
#include "authoring/RegionTracer.h"
#include "authoring/RegionTriangulator.h"
#include "common/Log.h"

#include <chrono>

namespace Authoring {

namespace {

// Tracing and simplifying round a region's corners off; regions are cut with this much extra
// radius so that their polygons still reach the tappable size.
constexpr float RadiusMargin = 0.5f;
// Gap opened between regions of art without outlines when no gap is given.
constexpr float DefaultGap = 1.5f;
// Transparent areas smaller than this (pixels) get no region of their own.
constexpr int64_t MinTransparentArea = 16;
// Shares of the work for the progress report, from the stage times of typical pictures: in photo
// mode the quantiser takes the first PhotoShare; of the rest (flat art) the palette and the regions
// are quick, and tracing, shaping, triangulating and placing numbers region by region is most of it.
constexpr float PhotoShare = 0.45f;
constexpr float PaletteDone = 0.15f;
constexpr float RegionsDone = 0.3f;
constexpr float ShapesDone = 0.95f;

class StageClock {
public:
    explicit StageClock(std::vector<StageTime>& times) : times(times) {}
    // Adds the time since the last call to the stage of that name.
    void Lap(const std::string& name) {
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - last).count();
        last = now;
        for (StageTime& t : times)
            if (t.name == name) {
                t.seconds += seconds;
                return;
            }
        times.push_back({name, seconds});
    }

private:
    std::vector<StageTime>& times;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

// Transparent areas of the art (art drawn on no background) become regions not to be coloured:
// colour index -1, drawn white like an uncoloured region, never numbered and never counted for
// completion. Without them the black field behind the picture would show through. They follow
// the colourable regions in the list, so that where a traced edge overlaps a neighbour a tap
// still finds the region to colour first.
void AddTransparentRegions(CompiledLevel& out, const ShapeSettings& shape, RegionTracer& tracer,
                           GeosContext& geos) {
    const ColorClasses& classes = out.classes;
    RegionMap transparent;
    transparent.width = classes.width;
    transparent.height = classes.height;
    std::vector<int32_t> classMap(classes.classOf.size());
    bool any = false;
    for (size_t i = 0; i < classMap.size(); ++i) {
        classMap[i] = classes.classOf[i] == VoidClass ? 0 : -1;
        any = any || classMap[i] == 0;
    }
    if (!any)
        return;
    transparent.labelOf =
        RegionSegmenter::Label(classMap, transparent.width, transparent.height, transparent.segments);
    for (size_t s = 0; s < transparent.segments.size(); ++s) {
        // Specks of a few pixels (edges of anti-aliased art) stay black like the outline.
        if (transparent.segments[s].area < MinTransparentArea)
            continue;
        GeometryPtr traced = tracer.Trace(transparent, int32_t(s), geos);
        GeometryPtr polygon = traced ? RegionShaper::Shape(traced.get(), shape, geos) : nullptr;
        Triangulation triangulation;
        if (!polygon || !RegionTriangulator::Triangulate(polygon.get(), geos, triangulation))
            continue;
        Cobaltine::Tintwork::Region region =
            LevelAssembler::MakeRegion(triangulation, transparent.width, transparent.height);
        if (region.triangles.empty())
            continue;
        region.id = int32_t(out.level.regions.size());
        region.colorIndex = -1;
        region.numberX = (region.bounds.minX + region.bounds.maxX) / 2;
        region.numberY = (region.bounds.minY + region.bounds.maxY) / 2;
        region.numberSize = 0;
        out.level.regions.push_back(std::move(region));
        CompiledRegionInfo info;
        info.segment = -1;
        info.classIndex = VoidClass;
        out.regionInfo.push_back(info);
        ++out.transparentRegions;
    }
}

} // namespace

LevelCompiler::LevelCompiler(CompileOptions options_) : options(options_) {}

std::optional<CompiledLevel> LevelCompiler::Fail(const std::string& reason, std::string& error) const {
    error = reason;
    Cobaltine::LogError("[LevelCompiler] " + reason);
    return std::nullopt;
}

std::optional<CompiledLevel> LevelCompiler::Stopped(std::string& error) const {
    error = StoppedMessage;
    Cobaltine::LogInfo(std::string("[LevelCompiler] ") + StoppedMessage);
    return std::nullopt;
}

std::optional<CompiledLevel> LevelCompiler::Compile(const uint8_t* data, size_t size,
                                                    std::string& error) const {
    const auto start = std::chrono::steady_clock::now();
    auto image = PictureDecoder::Decode(data, size, options.size, error);
    if (!image)
        return Fail(error, error);
    const double decodeSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto level = CompileImage(*image, error);
    if (level)
        level->stageTimes.insert(level->stageTimes.begin(), {"decode", decodeSeconds});
    return level;
}

std::optional<CompiledLevel> LevelCompiler::CompileImage(const Engine::Image& image,
                                                         std::string& error) const {
    const ProgressSpan whole(&progress, 0, 1);
    if (options.photoColors <= 0 || image.Empty())
        return CompileFlat(image, options, whole, error);
    const auto start = std::chrono::steady_clock::now();
    PhotoSettings photo;
    photo.colors = options.photoColors;
    photo.longestSide = options.size;
    // The quantiser takes about as long as cutting its result into regions.
    ProgressSpan quantizing = whole.Part(0, PhotoShare);
    PhotoResult flat = PhotoQuantizer::Quantize(image, photo, quantizing);
    if (quantizing.Stopped())
        return Stopped(error);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The quantised photo is flat art with a known line colour and no edge blends.
    CompileOptions settings = options;
    settings.outline = OutlineMode::Given;
    settings.outlineColor = flat.outlineColor;
    auto level = CompileFlat(flat.image, settings, whole.Part(PhotoShare, 1), error);
    if (level) {
        level->stageTimes.insert(level->stageTimes.begin(), {"photo", seconds});
        level->flatPicture = std::move(flat.image);
    }
    return level;
}

std::optional<CompiledLevel> LevelCompiler::CompileFlat(const Engine::Image& image,
                                                        const CompileOptions& settings, ProgressSpan span,
                                                        std::string& error) const {
    if (image.Empty())
        return Fail("the picture is empty", error);
    if (image.Width() > InputLimits::MaxLevelSize || image.Height() > InputLimits::MaxLevelSize ||
        uint64_t(image.Width()) * uint64_t(image.Height()) > InputLimits::MaxLevelPixels)
        return Fail("a level of " + std::to_string(image.Width()) + " x " + std::to_string(image.Height()) +
                        " pixels is larger than allowed (" + std::to_string(InputLimits::MaxLevelSize) +
                        " pixels a side, " + std::to_string(InputLimits::MaxLevelPixels / 1'000'000) +
                        " megapixels); give a smaller --size",
                    error);
    CompiledLevel out;
    out.minRadius = settings.minRadius;
    StageClock clock(out.stageTimes);
    if (!span(0))
        return Stopped(error);

    auto classes = ColorClassifier::Classify(image, settings, error);
    if (!classes)
        return Fail(error, error);
    out.classes = std::move(*classes);
    clock.Lap("palette");
    if (!span(PaletteDone))
        return Stopped(error);

    out.regions =
        RegionSegmenter::Build(out.classes, settings.minRadius + RadiusMargin, settings.keepSlivers);
    if (out.regions.segments.empty())
        return Fail("the picture has no region large enough to colour", error);
    clock.Lap("regions");
    if (!span(RegionsDone))
        return Stopped(error);

    const bool outlined = out.classes.outlineColor.has_value();
    ShapeSettings shape;
    shape.inset = settings.gap.value_or(outlined ? 0.0f : DefaultGap) * 0.5;
    shape.simplifyTolerance = settings.simplifyTolerance;
    shape.pictureWidth = image.Width();
    shape.pictureHeight = image.Height();

    GeosContext geos;
    RegionTracer tracer;
    std::vector<BuiltRegion> built;
    const size_t segments = out.regions.segments.size();
    for (size_t s = 0; s < segments; ++s) {
        if (!span(RegionsDone + (ShapesDone - RegionsDone) * float(s) / float(segments)))
            return Stopped(error);
        GeometryPtr traced = tracer.Trace(out.regions, int32_t(s), geos);
        clock.Lap("trace");
        GeometryPtr polygon = traced ? RegionShaper::Shape(traced.get(), shape, geos) : nullptr;
        clock.Lap("polygons");
        Triangulation triangulation;
        if (!polygon || !RegionTriangulator::Triangulate(polygon.get(), geos, triangulation)) {
            clock.Lap("triangulate");
            ++out.droppedRegions;
            continue;
        }
        BuiltRegion b;
        b.region = LevelAssembler::MakeRegion(triangulation, image.Width(), image.Height());
        clock.Lap("triangulate");
        if (b.region.triangles.empty()) {
            ++out.droppedRegions;
            continue;
        }
        const NumberPlacement number = NumberPlacer::Place(polygon.get(), b.region, geos);
        clock.Lap("numbers");
        if (number.radius < settings.minRadius || !number.inside) {
            ++out.droppedRegions;
            continue;
        }
        b.region.numberX = number.x;
        b.region.numberY = number.y;
        b.region.numberSize = number.size;
        b.info.segment = int32_t(s);
        b.info.classIndex = out.regions.segments[s].classIndex;
        b.info.radius = number.radius;
        built.push_back(std::move(b));
    }
    if (built.empty())
        return Fail("no region of the picture is large enough to colour", error);
    if (!span(ShapesDone))
        return Stopped(error);
    LevelAssembler::Assemble(std::move(built), out);
    clock.Lap("assemble");
    AddTransparentRegions(out, shape, tracer, geos);
    clock.Lap("transparent");
    out.droppedRegions += LevelAssembler::KeepTappable(out);
    if (out.level.regions.empty())
        return Fail("no region of the picture can be tapped", error);
    clock.Lap("assemble");
    span(1);
    return out;
}

} // namespace Authoring
