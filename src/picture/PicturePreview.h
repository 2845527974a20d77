#pragma once
// A level played on its own, for content authors and tests: the picture area over the whole
// screen but a top bar with a hint button and the finished banner, and the palette: below the
// picture on a portrait screen, beside it on a landscape one (the layout follows every size
// change). Taps colour through the game manager's rules exactly as in the game; nothing is saved.
//
//   auto level = PicturePreview::OpenLevel("build/release/resources/levels/fox.txt", error);
//   PicturePreview::Build(scene, std::move(level));
#include "engine/Component.h"
#include "levels/LevelData.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class GridLayoutGroup;
class RectTransform;
class Scene;
class Text;
class Texture;
class UIImage;
} // namespace Engine

namespace Cobaltine::Tintwork {

class GameManager;
class PictureArea;
class PictureScrollArea;

class PicturePreview : public Engine::Component {
public:
    // A level from a path: a level descriptor (two lines: id, binary resource path), a binary
    // level file ("<id>_bytes"), or a level id of the packaged catalogue ("fox" opens
    // "levels/fox.txt" of the resources). None, with the reason in error, when it cannot be read or
    // does not parse.
    static std::unique_ptr<LevelData> OpenLevel(const std::string& path, std::string& error);
    // Builds the preview scene (canvas, event system, game manager, picture area, palette) for the
    // level, which the preview then owns.
    static PicturePreview& Build(Engine::Scene& scene, std::unique_ptr<LevelData> level);

    LevelData& Level() { return *level; }
    PictureArea& Area() { return *area; }
    int SelectedColor() const { return selectedColor; }
    void SelectColor(int colorIndex);
    // Zooms to the smallest uncoloured region of the selected colour.
    void UseHint();
    bool Finished() const { return finished; }
    // The screen point (y-up pixels) where picture pixel (x, y) is drawn now.
    Cobaltine::Vec2 PictureToScreen(int x, int y) const;
    // Palette button of a colour (for scripts and tests).
    Engine::Button* PaletteButton(int colorIndex) const;

    // Where the palette is now: beside the picture (landscape) or below it.
    bool PaletteBeside() const { return paletteBeside; }

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    struct Swatch {
        Engine::Button* button = nullptr;
        Engine::UIImage* ring = nullptr;
        Engine::Text* label = nullptr;
    };
    void BuildInterface();
    // Places the picture viewport and the palette for the page's size now (canvas units).
    void Layout();
    void OnPixel(int x, int y);
    void RefreshPalette();

    std::unique_ptr<LevelData> level;
    std::unique_ptr<Engine::Texture> pattern;
    GameManager* game = nullptr;
    PictureArea* area = nullptr;
    PictureScrollArea* surface = nullptr;
    Engine::Text* title = nullptr;
    Engine::Text* banner = nullptr;
    Engine::RectTransform* page = nullptr;
    Engine::RectTransform* viewport = nullptr;
    Engine::RectTransform* palette = nullptr;
    Engine::GridLayoutGroup* paletteGrid = nullptr;
    Cobaltine::Vec2 laidOutSize; // the page size of the last Layout
    bool paletteBeside = false;
    std::vector<Swatch> swatches;
    int selectedColor = 0;
    bool finished = false;
};

} // namespace Cobaltine::Tintwork
