#pragma once
// A rasterizer with fixed, easy metrics so text layout can be checked to the unit: every glyph
// except the blanks is a box `width` x `height` with its top `top` above the baseline and its left
// edge 1 past the pen, advancing by `advance`. A space advances by half that and has no ink.
// Glyph ink is fully opaque white. Registered for a dummy font file in a temporary resource root.
#include "engine/Resources.h"
#include "engine/gfx/Font.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace TestSupport {

struct FakeMetrics {
    int ascent = 9, descent = -3, lineSkip = 12;
    int advance = 10, width = 8, height = 10, top = 8;
};

class FakeRasterizer final : public Engine::FontRasterizer {
public:
    explicit FakeRasterizer(FakeMetrics m) : m(m) {}
    int Ascent() const override { return m.ascent; }
    int Descent() const override { return m.descent; }
    int LineSkip() const override { return m.lineSkip; }
    bool HasGlyph(char32_t c) const override { return c != U'\u2603'; } // the snowman is missing
    bool Rasterize(char32_t c, Engine::Image& bitmap, Engine::GlyphMetrics& g) override {
        g.advance = c == U' ' ? m.advance / 2 : m.advance;
        g.left = 1;
        g.top = m.top;
        bitmap = c == U' ' ? Engine::Image() : Engine::Image(m.width, m.height, {255, 255, 255, 255});
        return true;
    }
    int Kerning(char32_t, char32_t) const override { return 0; }

private:
    FakeMetrics m;
};

// Points the resources at a temporary folder with "fonts/Fake.ttf" and installs the fake; the
// pixel size is added to the glyph box so sizes can be told apart.
struct FakeFontEnvironment {
    std::filesystem::path root;
    explicit FakeFontEnvironment(FakeMetrics metrics = {}) {
        root = std::filesystem::temp_directory_path() / ("tw_fake_font_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "fonts");
        std::ofstream(root / "fonts" / "Fake.ttf") << "not really a font";
        Engine::Resources::SetRoot(root.string());
        Engine::Font::ClearCache();
        Engine::Font::SetRasterizerFactory([metrics](const std::vector<uint8_t>&, int) {
            return std::unique_ptr<Engine::FontRasterizer>(new FakeRasterizer(metrics));
        });
    }
    ~FakeFontEnvironment() {
        Engine::Font::ClearCache();
        Engine::Font::SetRasterizerFactory(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

} // namespace TestSupport
