#pragma once
// The level compiler: a flat-colour picture (PNG or SVG bytes, or a decoded image) becomes a
// level (Cobaltine::Tintwork::LevelFileData) in picture pixel space (origin bottom-left, y up).
// Stages, each a class of its own: decode (PictureDecoder), palette classes (ColorClassifier),
// regions (RegionSegmenter), tracing (RegionTracer), polygons (RegionShaper), triangles
// (RegionTriangulator), number placement (NumberPlacer) and ordering (LevelAssembler).
// Runs on the calling thread; an instance may compile many pictures, one at a time.
#include "authoring/CompileOptions.h"
#include "authoring/CompileProgress.h"
#include "authoring/CompiledLevel.h"
#include "engine/Image.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Authoring {

class LevelCompiler {
public:
    explicit LevelCompiler(CompileOptions options = {});

    const CompileOptions& Options() const { return options; }
    // Told how far each compile has come, and asked whether to go on (see CompileProgress). A
    // compile stopped that way returns none with StoppedMessage in error, and logs no error.
    void SetProgress(CompileProgress value) { progress = std::move(value); }
    static constexpr const char* StoppedMessage = "the compile was stopped";

    // On failure logs "[LevelCompiler] <reason>" and returns none with the reason in error.
    std::optional<CompiledLevel> Compile(const uint8_t* data, size_t size, std::string& error) const;
    // In photo mode (CompileOptions::photoColors) an image larger than the level size is scaled
    // down first; flat art is compiled at the size it has.
    std::optional<CompiledLevel> CompileImage(const Engine::Image& image, std::string& error) const;

private:
    std::optional<CompiledLevel> CompileFlat(const Engine::Image& image, const CompileOptions& settings,
                                             ProgressSpan span, std::string& error) const;
    std::optional<CompiledLevel> Fail(const std::string& reason, std::string& error) const;
    std::optional<CompiledLevel> Stopped(std::string& error) const;
    CompileOptions options;
    CompileProgress progress;
};

} // namespace Authoring
