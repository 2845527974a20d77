#pragma once
// What the benchmarks of play frames on the level preview share: the 540 x 960 portrait frame, a
// point inside the picture viewport (screenshot pixels, top-left origin), the two levels measured
// side by side and the one-finger pan they move through. The including program defines
// TW_BENCH_RESOURCES (the packaged resources) and links tw_bench_levelgen.
#include "LargeLevelGenerator.h"
#include "engine/Resources.h"
#include "engine/sdl/HeadlessApp.h"
#include "levels/LevelData.h"
#include "picture/PicturePreview.h"

#include <cstdio>
#include <memory>
#include <string>

namespace PreviewPlay {

constexpr int Width = 540, Height = 960;
constexpr float CentreX = Width / 2.0f, CentreY = 420; // inside the picture viewport

// which 0: the packaged fox; 1: a generated level of 5120 regions of 100 points (512,000 points).
// Also points the resources at the packaged ones (the preview's font and pattern).
inline std::unique_ptr<Cobaltine::Tintwork::LevelData> OpenLevel(int which) {
    using namespace Cobaltine::Tintwork;
    Engine::Resources::SetRoot(TW_BENCH_RESOURCES);
    if (which == 0) {
        std::string error;
        auto level = PicturePreview::OpenLevel(std::string(TW_BENCH_RESOURCES) + "/levels/fox_bytes", error);
        if (!level)
            std::fprintf(stderr, "%s\n", error.c_str());
        return level;
    }
    auto level = std::make_unique<LevelData>("big");
    level->SetDescriptorText("big\nlevels/big");
    LevelBench::LevelShape shape;
    level->SetLevelFileData(std::make_unique<LevelFileData>(LevelBench::GenerateLevel(shape)));
    return level;
}

inline const char* LevelName(int which) {
    return which == 0 ? "fox" : "5120 regions";
}

// Zoomed in 2.3x by the wheel, then one finger pressed and moved past the drag threshold: the
// state every pan frame starts from.
inline void StartPan(Engine::HeadlessApp& app) {
    app.Wheel(CentreX, CentreY, 6);
    app.Step(2);
    app.Press(CentreX, CentreY);
    app.Move(CentreX + 30, CentreY + 30);
    app.Move(CentreX + 36, CentreY + 36);
}

// Pan frame number frame (counted from 1): the finger moves 6 pixels a frame, eight frames one way,
// eight back.
inline void PanFrame(Engine::HeadlessApp& app, int frame) {
    const float dx = (frame / 8) % 2 ? -6.0f : 6.0f;
    app.Move(CentreX + 36 + dx * float(frame % 8), CentreY + 36);
}

} // namespace PreviewPlay
