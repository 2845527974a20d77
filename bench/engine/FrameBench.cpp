// What one UI frame costs the CPU: 1000 widgets (rounded panels, labels, textured images) plus one
// mesh of 200,000 vertices, laid out and batched into a DrawList, and additionally handed to the
// software renderer over a tiny surface (so the numbers measure conversion and queueing, not pixel
// filling). Each is reported next to copying the same vertex and index bytes, measured in the same
// run: the ratio is what to watch on a noisy machine. Text layout is timed with the cache hit and
// with a string that changes every time.
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/MeshGraphic.h"
#include "engine/gfx/RawImage.h"
#include "engine/gfx/Text.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/UIImage.h"
#include "engine/gfx/UIRenderer.h"
#include "engine/sdl/HeadlessApp.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"

#include "support/MedianReporter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

using namespace Engine;
using Cobaltine::RgbaColor;
using Cobaltine::Vec2;

namespace {
constexpr int Widgets = 1000;
constexpr int MeshVertices = 200'000;

struct Frame {
    std::unique_ptr<HeadlessApp> app;
    std::unique_ptr<Texture> texture;
    RectTransform* page = nullptr;
    size_t vertexBytes = 0, indexBytes = 0;

    explicit Frame(int surface) {
        app = std::make_unique<HeadlessApp>(surface, surface);
        Resources::SetRoot(TW_BENCH_FONT);
        texture = std::make_unique<Texture>(64, 64, TextureFormat::Rgba32, Rgba8{200, 220, 240, 255});
        Canvas& canvas = UIObject::CreateCanvas(app->GetScene(), "canvas");
        canvas.SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
        GameObject& root = UIObject::Create("page", canvas.Object());
        page = &UIObject::RectOf(root);
        page->SetSizeDelta({540, 960});
        for (int i = 0; i < Widgets; ++i) {
            GameObject& o = UIObject::Create("w", root);
            auto& rt = UIObject::RectOf(o);
            rt.SetAnchoredPosition({float(i % 20) * 25 - 250, float(i / 20) * 18 - 450});
            rt.SetSizeDelta({24, 16});
            switch (i % 3) {
            case 0: {
                auto& img = o.AddComponent<UIImage>();
                img.SetColor(RgbaColor(0.9f, 0.5f, 0.4f, 1));
                img.SetCornerRadius(6);
                break;
            }
            case 1: {
                auto& t = o.AddComponent<Text>();
                t.SetFont("Quicksand-Bold.ttf");
                t.SetFontSize(12);
                t.SetText(std::to_string(i));
                break;
            }
            default:
                o.AddComponent<RawImage>().SetTexture(texture.get());
                break;
            }
        }
        GameObject& meshObject = UIObject::Create("mesh", root);
        UIObject::RectOf(meshObject).SetSizeDelta({500, 500});
        meshObject.AddComponent<MeshGraphic>().SetBuilder([](UIMesh& m, const RectTransform&) {
            // A grid of quads, two triangles each, with a colour per quad: a picture mesh's shape.
            const int side = 224; // 224 * 224 * 4 vertices is just over 200,000
            m.vertices.reserve(size_t(MeshVertices));
            for (int q = 0; q < MeshVertices / 4; ++q) {
                const float x = float(q % side) * 2 - 224, y = float(q / side) * 2 - 224;
                const RgbaColor c(float(q % 7) / 7, 0.6f, 0.8f, 1);
                const uint32_t b = m.AddVertex({x, y, 0}, c, {});
                m.AddVertex({x, y + 2, 0}, c, {});
                m.AddVertex({x + 2, y + 2, 0}, c, {});
                m.AddVertex({x + 2, y, 0}, c, {});
                m.AddTriangle(b, b + 1, b + 2);
                m.AddTriangle(b + 2, b + 3, b);
            }
        });
        app->Step(); // builds every mesh and the glyph atlas once
        DrawList list;
        UIRenderer().AppendScene(app->GetScene(), list);
        vertexBytes = list.Vertices().size() * sizeof(DrawVertex);
        indexBytes = list.Indices().size() * sizeof(uint32_t);
    }
    // The frame's draw list built again from the scene, as the renderer does every frame.
    void Batch(UIRenderer& r, DrawList& list) {
        list.Clear();
        r.AppendScene(app->GetScene(), list);
    }
    // The frame's bytes, counted once per iteration (the copy reference moves as many).
    void CountBytes(benchmark::State& state) const {
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(vertexBytes + indexBytes));
    }
};

Frame& Shared() {
    static Frame frame(16);
    return frame;
}

void BM_CopyFrameBytes(benchmark::State& state) {
    Frame& f = Shared();
    std::vector<uint8_t> src(f.vertexBytes + f.indexBytes, 1), dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()));
}
BENCHMARK(BM_CopyFrameBytes)->Unit(benchmark::kMicrosecond);

// A still frame: every placement and mesh cached; transform, tint and batch.
void BM_LayOutAndBatchStillFrame(benchmark::State& state) {
    Frame& f = Shared();
    DrawList list;
    UIRenderer r;
    for (auto _ : state) {
        f.Batch(r, list);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    f.CountBytes(state);
    state.counters["vertices"] = double(list.Vertices().size());
    state.counters["batches"] = double(list.Batches().size());
}
BENCHMARK(BM_LayOutAndBatchStillFrame)->Unit(benchmark::kMicrosecond);

// A moving frame: the page moves, so every rect's placement is computed again.
void BM_LayOutAndBatchMovingFrame(benchmark::State& state) {
    Frame& f = Shared();
    DrawList list;
    UIRenderer r;
    float x = 0;
    for (auto _ : state) {
        f.page->SetAnchoredPosition({x += 0.25f, 0});
        f.Batch(r, list);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    f.CountBytes(state);
}
BENCHMARK(BM_LayOutAndBatchMovingFrame)->Unit(benchmark::kMicrosecond);

// The still frame handed on to SDL's software renderer (a 16 x 16 surface: almost no pixels).
void BM_LayOutBatchAndSubmit(benchmark::State& state) {
    Frame& f = Shared();
    DrawList list;
    UIRenderer r;
    for (auto _ : state) {
        f.Batch(r, list);
        f.app->GetApp().GetRenderer().DrawToFrame(list, RgbaColor::White());
    }
    f.CountBytes(state);
}
BENCHMARK(BM_LayOutBatchAndSubmit)->Unit(benchmark::kMicrosecond);

// Text: a label whose string stays the same (cached) and one whose string changes every time.
void BM_TextLayoutCached(benchmark::State& state) {
    Frame& f = Shared();
    Text* t = f.app->GetScene().FindComponent<Text>();
    t->SetText("Colour by number");
    for (auto _ : state) {
        t->SetText("Colour by number");
        benchmark::DoNotOptimize(t->Mesh().vertices.data());
    }
}
BENCHMARK(BM_TextLayoutCached);

void BM_TextLayoutChanging(benchmark::State& state) {
    Frame& f = Shared();
    Text* t = f.app->GetScene().FindComponent<Text>();
    int i = 0;
    for (auto _ : state) {
        t->SetText((++i & 1) ? "Colour by number" : "Colour by numbers");
        benchmark::DoNotOptimize(t->Mesh().vertices.data());
    }
}
BENCHMARK(BM_TextLayoutChanging);
} // namespace

int main(int argc, char** argv) {
    BenchMedian::Reporter reporter;
    BenchMedian::Run(argc, argv, reporter);
    reporter.PrintRatio("still frame / copying its bytes", "BM_LayOutAndBatchStillFrame",
                        "BM_CopyFrameBytes");
    reporter.PrintRatio("moving frame / copying its bytes", "BM_LayOutAndBatchMovingFrame",
                        "BM_CopyFrameBytes");
    reporter.PrintRatio("still frame submitted / copying its bytes", "BM_LayOutBatchAndSubmit",
                        "BM_CopyFrameBytes");
    return 0;
}
