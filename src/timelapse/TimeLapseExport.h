#pragma once
// A time-lapse written out: an animated GIF (the uncoloured picture, one frame per step of the
// plan, the last one held) or a folder of numbered PNG frames ("frame-0000.png" is the uncoloured
// picture, one more per step; the same frames as the GIF's, each a whole picture).
//
// The size: the picture's long side DefaultLongSide pixels, or the picture fitted into a box the
// caller gives, never above MaxLongSide. The region map is drawn through the renderer, so these
// run on the main thread with a renderer; EncodeGif and WritePngFrames over a map already drawn run
// on any thread.
#include "timelapse/RegionPixelMap.h"
#include "timelapse/TimeLapsePlan.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Cobaltine::Tintwork {

struct LevelFileData;

struct TimeLapseExport {
    // Asked before each frame; true stops the export (any thread: it is called on the exporting one).
    using CancelCheck = std::function<bool()>;
    static constexpr const char* CancelledText = "cancelled";

    static constexpr int DefaultLongSide = 512;
    static constexpr int MaxLongSide = 2048;
    static constexpr const char* FramePrefix = "frame-";

    struct Result {
        std::string path; // the file or folder written
        int width = 0, height = 0;
        int frames = 0;
        size_t bytes = 0; // of the GIF, or of every frame together
    };

    // The export size of a picture of imageWidth x imageHeight: fitted into boxWidth x boxHeight
    // (the long side DefaultLongSide when the box is 0 x 0), at least 1 pixel a side. False with
    // the reason in error when the box or the result is larger than MaxLongSide or the picture
    // has no pixels.
    static bool FitSize(int imageWidth, int imageHeight, int boxWidth, int boxHeight, int& width, int& height,
                        std::string& error);
    // The name of export frame f in a folder ("frame-0007.png").
    static std::string FrameName(int frame);

    // The GIF of a plan over a drawn map; frameCount receives its frames: plan.FrameCount(), less
    // the steps whose regions cover no pixel at this size (their delay goes to the frame before).
    // cancelled (when set) is asked before every frame: once it answers true the encoding stops,
    // out is left empty and error is CancelledText.
    static bool EncodeGif(const LevelFileData& file, const RegionPixelMap& map, const TimeLapsePlan& plan,
                          std::vector<uint8_t>& out, std::string& error, int* frameCount = nullptr,
                          const CancelCheck& cancelled = {});
    // The frames over a drawn map as PNG files in folder (made when missing; earlier frame files
    // in it are removed first, so the folder holds this sequence only). A cancel (cancelled asked
    // before every frame) removes the frames this call wrote, so no part of a sequence stays
    // behind, and answers none with error CancelledText.
    static std::optional<Result> WritePngFrames(const LevelFileData& file, const RegionPixelMap& map,
                                                const TimeLapsePlan& plan, const std::string& folder,
                                                std::string& error, const CancelCheck& cancelled = {});

    // Draws the map at width x height and writes the GIF to path (through a temporary file and a
    // rename). None, with the reason in error, when the plan is empty or anything fails.
    static std::optional<Result> WriteGif(const LevelFileData& file, const TimeLapsePlan& plan, int width,
                                          int height, const std::string& path, std::string& error);
    // Draws the map and writes the PNG frames into folder.
    static std::optional<Result> WriteFrames(const LevelFileData& file, const TimeLapsePlan& plan, int width,
                                             int height, const std::string& folder, std::string& error);
};

} // namespace Cobaltine::Tintwork
