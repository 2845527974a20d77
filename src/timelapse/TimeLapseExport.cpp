/*
 * Turns a plan and a region map into the files of a replay, either one GIF or a folder of PNG
 * frames. WriteGif and WriteFrames draw the map through MapToReplay, then hand it to EncodeGif or
 * WritePngFrames, which can also be called directly with a map drawn earlier. Those two build a
 * TimeLapseFrames of their own and step it upwards from 1, since a frame is made by colouring more
 * regions into the one before. A failure comes back as false or an empty optional with the reason
 * in error.
 */
#include "timelapse/TimeLapseExport.h"

#include "engine/Storage.h"
#include "levels/LevelFileData.h"
#include "timelapse/GifWriter.h"
#include "timelapse/TimeLapseFrames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace fs = std::filesystem;

namespace Cobaltine::Tintwork {
namespace {
// Asked by EncodeGif and WritePngFrames as well as MapToReplay, because they can be called with a
// map drawn elsewhere; an empty plan gives the same error on either route.
bool NeedsRegions(const TimeLapsePlan& plan, std::string& error) {
    if (!plan.Empty())
        return true;
    error = "no region is coloured yet, so there is nothing to replay";
    return false;
}

// The region map of the picture at width x height for a plan with regions to replay, or none (error
// says why).
std::optional<RegionPixelMap> MapToReplay(const LevelFileData& file, const TimeLapsePlan& plan, int width,
                                          int height, std::string& error) {
    // Checked before Render, so an empty plan costs no drawing.
    if (!NeedsRegions(plan, error))
        return std::nullopt;
    return RegionPixelMap::Render(file, width, height, error);
}

// Decides which files WritePngFrames deletes, so the match is strict: the prefix, at least one
// digit, then a lower-case .png. A file named frame-0007.png matches, while frame-.png and
// frame-1a.png do not and stay in the folder.
bool IsFrameFile(const fs::path& p) {
    const std::string name = p.filename().string();
    const std::string_view prefix = TimeLapseExport::FramePrefix;
    // The length test has to come first: the prefix and ".png" take 10 characters, so a longer
    // name leaves at least one for the digit check. Without it all_of could get an empty range,
    // which it accepts, or one that runs backwards.
    return name.size() > prefix.size() + 4 && name.compare(0, prefix.size(), prefix) == 0 &&
           p.extension() == ".png" &&
           std::all_of(name.begin() + std::ptrdiff_t(prefix.size()), name.end() - 4,
                       [](char c) { return c >= '0' && c <= '9'; });
}
} // namespace

bool TimeLapseExport::FitSize(int iw, int ih, int boxW, int boxH, int& w, int& h, std::string& error) {
    if (iw < 1 || ih < 1) {
        error = "the picture has no pixels";
        return false;
    }
    // One missing side discards the other too: a box of 300 x 0 becomes 512 x 512.
    if (boxW <= 0 || boxH <= 0)
        boxW = boxH = DefaultLongSide;
    if (boxW > MaxLongSide || boxH > MaxLongSide) {
        error = "a time-lapse is at most " + std::to_string(MaxLongSide) + " pixels a side, not " +
                std::to_string(boxW) + " x " + std::to_string(boxH);
        return false;
    }
    // The smaller ratio keeps both sides inside the box, and a small picture is enlarged. In a 512
    // x 512 box, 1000 x 500 scales by 0.512 and 100 x 50 by 5.12, and both come out as 512 x 256.
    const double scale = std::min(double(boxW) / double(iw), double(boxH) / double(ih));
    // The lower limit matters for very thin pictures: 4000 x 2 in a 512 x 512 box has a scaled
    // height of 0.256, which rounds to 0 and is raised to 1.
    w = std::clamp(int(std::lround(double(iw) * scale)), 1, boxW);
    h = std::clamp(int(std::lround(double(ih) * scale)), 1, boxH);
    return true;
}

// The zero padding makes sorting by name match frame order up to frame 9999. IsFrameFile has to
// recognise these names, so change the two together.
std::string TimeLapseExport::FrameName(int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%04d.png", FramePrefix, frame);
    return name;
}

bool TimeLapseExport::EncodeGif(const LevelFileData& file, const RegionPixelMap& map,
                                const TimeLapsePlan& plan, std::vector<uint8_t>& out, std::string& error,
                                int* frameCount) {
    if (!NeedsRegions(plan, error))
        return false;
    TimeLapseFrames frames(file, map, plan);
    if (!frames.Ok()) {
        error = frames.Error();
        return false;
    }
    GifWriter gif;
    const int w = frames.Width(), h = frames.Height();
    if (!gif.Begin(w, h, frames.Palette(), frames.TransparentIndex(), error) ||
        !gif.AddFrame(0, 0, w, h, frames.Indices().data(), plan.FrameCentis(0), false, error))
        return false;
    std::vector<uint8_t> delta;
    // Consecutive steps that change no pixel (regions too small for this size) add their delay to the
    // last frame written, so the timing stays the plan's.
    int pendingCentis = 0;
    for (int k = 1; k <= plan.Steps(); ++k) {
        const RegionPixelMap::Box box = frames.Advance(k);
        // The last step is written even when it changes no pixel, because its frame carries the
        // plan's hold delay.
        if (box.Empty() && k < plan.Steps()) {
            pendingCentis += plan.FrameCentis(k);
            continue;
        }
        RegionPixelMap::Box draw = box;
        if (draw.Empty()) // the held last frame: one pixel that changes nothing
            draw.Add(0, 0);
        // Delta picks out the regions marked by the latest Advance, so it must run before the next
        // one. Steps skipped since the last written frame covered no pixels, so nothing of theirs
        // is missing from this delta.
        frames.Delta(draw, delta);
        if (!gif.AddFrame(draw.minX, draw.minY, draw.Width(), draw.Height(), delta.data(),
                          plan.FrameCentis(k) + pendingCentis, true, error))
            return false;
        pendingCentis = 0;
    }
    if (frameCount)
        *frameCount = gif.Frames();
    return gif.Finish(out, error);
}

std::optional<TimeLapseExport::Result>
TimeLapseExport::WritePngFrames(const LevelFileData& file, const RegionPixelMap& map,
                                const TimeLapsePlan& plan, const std::string& folder, std::string& error) {
    if (!NeedsRegions(plan, error))
        return std::nullopt;
    // Built before the folder is touched, so a level or map that TimeLapseFrames refuses leaves
    // the files of an earlier export in place.
    TimeLapseFrames frames(file, map, plan);
    if (!frames.Ok()) {
        error = frames.Error();
        return std::nullopt;
    }
    std::error_code ec;
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
        error = folder + " is a file, not a folder";
        return std::nullopt;
    }
    fs::create_directories(folder, ec);
    // create_directories also returns false for a folder that already exists, so success is judged
    // by ec and a second look at the path.
    if (ec || !fs::is_directory(folder)) {
        error = "cannot make the folder " + folder + (ec ? ": " + ec.message() : "");
        return std::nullopt;
    }
    // Frames of an earlier, longer export would read as part of this one.
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && IsFrameFile(e.path()))
            fs::remove(e.path(), ec);
    Result result{folder, frames.Width(), frames.Height(), 0, 0};
    for (int f = 0; f < plan.FrameCount(); ++f) {
        // Frame 0 is the uncoloured picture the constructor leaves behind; each later frame needs
        // its own step applied first.
        if (f > 0)
            frames.Advance(f);
        const std::vector<uint8_t> png = frames.ToImage().EncodePng(false);
        const std::string path = (fs::path(folder) / FrameName(f)).string();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        // Closing flushes the buffered bytes, so a write that fails only at that point still shows
        // in the stream state tested below.
        out.close();
        // An empty encoding needs its own test, since writing zero bytes leaves the stream good.
        if (png.empty() || !out) {
            error = "cannot write " + path;
            return std::nullopt;
        }
        result.bytes += png.size();
        ++result.frames;
    }
    return result;
}

std::optional<TimeLapseExport::Result> TimeLapseExport::WriteGif(const LevelFileData& file,
                                                                 const TimeLapsePlan& plan, int width,
                                                                 int height, const std::string& path,
                                                                 std::string& error) {
    std::optional<RegionPixelMap> map = MapToReplay(file, plan, width, height, error);
    if (!map)
        return std::nullopt;
    // The whole GIF is built in memory first, so a failed encoding never touches an existing file
    // at path.
    std::vector<uint8_t> bytes;
    int frames = 0;
    if (!EncodeGif(file, *map, plan, bytes, error, &frames))
        return std::nullopt;
    if (!Engine::Storage::WriteFileAtomic(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        error = "cannot write " + path;
        return std::nullopt;
    }
    return Result{path, width, height, frames, bytes.size()};
}

std::optional<TimeLapseExport::Result> TimeLapseExport::WriteFrames(const LevelFileData& file,
                                                                    const TimeLapsePlan& plan, int width,
                                                                    int height, const std::string& folder,
                                                                    std::string& error) {
    std::optional<RegionPixelMap> map = MapToReplay(file, plan, width, height, error);
    if (!map)
        return std::nullopt;
    return WritePngFrames(file, *map, plan, folder, error);
}

} // namespace Cobaltine::Tintwork
