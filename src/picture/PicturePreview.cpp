/*
 * Opens a level from the packaged resources or from disk and runs it as a playable page with a
 * picture, a palette and a hint button. OpenLevel yields a parsed level, Build moves it into a new
 * component and BuildInterface creates the objects; the picture area is set up only on the first
 * frame. From then on a pixel click goes through the game manager's rules, and the result is
 * passed to the picture area and the palette. The component owns the level, while the game manager
 * and the area merely point at it, so OnDestroy detaches both.
 */
#include "picture/PicturePreview.h"

#include "common/Log.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/gfx/Outline.h"
#include "engine/gfx/Text.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/UIImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ClipMask.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "game/CurrencyManager.h"
#include "game/GameEventManager.h"
#include "game/GameManager.h"
#include "levels/LevelFileParser.h"
#include "picture/PictureArea.h"
#include "picture/PictureScrollArea.h"
#include "picture/SelectionPattern.h"

#include <algorithm>
#include <filesystem>

namespace Cobaltine::Tintwork {
namespace fs = std::filesystem;

namespace {
// Layout in canvas units of a 1080 x 1920 reference screen.
constexpr float TopBarHeight = 150;
constexpr float SwatchSize = 96;
// 96 + 8 + 8 = 112 units. The grid's cell size and spacing in BuildInterface must add up to the
// same step, or the row and column counts in Layout no longer match what is shown.
constexpr float CellStep = SwatchSize + 8 + 8; // a swatch's cell and the spacing after it
constexpr float PaletteMargin = 24;            // around the block of swatches
constexpr int MaxPaletteColumns = 9;           // of a palette below the picture
const RgbaColor PageColor = RgbaColor::FromBytes(246, 241, 234);
const RgbaColor InkColor = RgbaColor::FromBytes(58, 52, 72);
const RgbaColor AccentColor = RgbaColor::FromBytes(255, 143, 107);

// An unreadable file gives nullopt, while an empty one gives an empty vector, so callers can tell
// a missing file from one that fails to parse.
std::optional<std::vector<uint8_t>> ReadFileBytes(const fs::path& path) {
    auto text = Engine::Storage::ReadFile(path.string());
    if (!text)
        return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
}

// Makes the object follow its parent's size. The offsets are measured from the parent's lower-left
// and upper-right corners, so an inset needs a positive offsetMin and a negative offsetMax.
Engine::RectTransform& Stretch(Engine::GameObject& object, Vec2 offsetMin = {}, Vec2 offsetMax = {}) {
    Engine::RectTransform& rect = Engine::UIObject::RectOf(object);
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin(offsetMin);
    rect.SetOffsetMax(offsetMax);
    return rect;
}

Engine::Text& AddText(Engine::GameObject& parent, const char* name, const std::string& text, float size,
                      RgbaColor color) {
    Engine::GameObject& object = Engine::UIObject::Create(name, parent);
    Stretch(object);
    auto& label = object.AddComponent<Engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(Engine::TextAnchor::MiddleCenter);
    // The label covers its whole parent; as a raycast target it would lie over the button or
    // swatch it names.
    label.SetRaycastTarget(false);
    return label;
}

// The weights sum to 1, so white gives 1 and black 0. Green counts most: pure green gives 0.7152,
// pure blue 0.0722.
float Luminance(RgbaColor c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}
} // namespace

// Returns a level with its file data already set, or null with error filled in; on success error
// is left as it was. Three routes lead to the bytes: a packaged descriptor, a descriptor on disk,
// and a level file named directly. They join at the parse step, which each reaches only with bytes
// in hand.
std::unique_ptr<LevelData> PicturePreview::OpenLevel(const std::string& path, std::string& error) {
    // Every error names the level (its id once known, and the path it was asked for by) and the
    // file, and says what is wrong with it.
    std::unique_ptr<LevelData> level;
    std::optional<std::vector<uint8_t>> bytes;
    std::string levelFile; // where the level file was read from, or looked for
    const fs::path file(path);
    const std::string root = Engine::Resources::Root();
    // Dereferences level, so it may be called only once a branch has created it; failures before
    // that build their message from the path alone.
    auto named = [&](const std::string& what) {
        return "level \"" + level->Id() + "\" (" + path + "): " + what;
    };
    // A bare name such as "fox" becomes "levels/fox.txt"; anything with a slash or an extension is
    // looked up as given.
    const bool packagedId = path.find('/') == std::string::npos && !file.has_extension();
    const std::string packagedDescriptor = packagedId ? "levels/" + path + ".txt" : path;
    // A file on disk wins over a packaged resource of the same name, since the packaged branch is
    // taken only when nothing exists at the path.
    const bool onDisk = std::filesystem::exists(file);
    if (!onDisk && (packagedId || file.extension() == ".txt") &&
        Engine::Resources::Exists(packagedDescriptor)) {
        // A level of the packaged catalogue, by id ("fox") or by its descriptor ("levels/fox.txt").
        level = std::make_unique<LevelData>(packagedDescriptor);
        level->ReadDescriptor();
        if (!level->HasResourcesPath()) {
            error = "the level descriptor " + packagedDescriptor + " in the resources at " + root +
                    " has no second line (the level file's path)";
            return nullptr;
        }
        levelFile = level->ResourcesPath() + "_bytes";
        bytes = Engine::Resources::ReadBytes(levelFile);
        if (!bytes) {
            error = named("its level file " + levelFile + " is missing from the resources at " + root);
            return nullptr;
        }
    } else if (file.extension() == ".txt") {
        auto text = Engine::Storage::ReadFile(path);
        if (!text) {
            error = "cannot read the level descriptor " + path +
                    (onDisk ? " (the file cannot be read)"
                            : " (no such file, and no such resource in the resources at " + root + ")");
            return nullptr;
        }
        level = std::make_unique<LevelData>(path);
        level->SetDescriptorText(*text);
        if (!level->HasResourcesPath()) {
            error = "the level descriptor " + path + " has no second line (the level file's path)";
            return nullptr;
        }
        // The binary sits beside the descriptor in the packaged layout ("levels/<id>_bytes").
        const std::string resourcePath = level->ResourcesPath();
        const fs::path dir = file.parent_path();
        std::vector<std::string> looked;
        // For "out/text/fox.txt" with the resource path "levels/fox", this tries
        // "out/text/fox_bytes" and then "out/levels/fox_bytes". The first match ends the search,
        // and both names are at hand for the error message when neither can be read.
        for (const fs::path& candidate : {dir / (fs::path(resourcePath).filename().string() + "_bytes"),
                                          dir.parent_path() / (resourcePath + "_bytes")}) {
            looked.push_back(candidate.string());
            if ((bytes = ReadFileBytes(candidate))) {
                levelFile = candidate.string();
                break;
            }
        }
        // The resources come last, so a level file lying near the descriptor takes precedence over
        // a packaged one.
        if (!bytes && (bytes = Engine::Resources::ReadBytes(resourcePath + "_bytes")))
            levelFile = resourcePath + "_bytes";
        if (!bytes) {
            error = named("its level file is missing: looked for " + looked[0] + ", " + looked[1] +
                          " and the resource " + resourcePath + "_bytes in " + root);
            return nullptr;
        }
    } else {
        std::string id = file.filename().string();
        // "fox_bytes" gives the id "fox". The length test keeps a file named just "_bytes" from
        // ending up with an empty id.
        if (id.size() > 6 && id.ends_with("_bytes"))
            id.resize(id.size() - 6);
        level = std::make_unique<LevelData>(path);
        // A level file opened directly has no descriptor, so a two-line one is made up: "fox" and
        // "levels/fox", with the path on the second line as in the branches above.
        level->SetDescriptorText(id + "\nlevels/" + id);
        levelFile = path;
        bytes = ReadFileBytes(file);
        if (!bytes) {
            // A bare name could have meant a catalogue id or a file in the working directory, so
            // its message names both places that were tried.
            error = packagedId
                        ? "there is no level \"" + path + "\": no " + packagedDescriptor +
                              " in the resources at " + root + " and no level file " + path
                        : named("cannot read the level file " + path + (onDisk ? "" : " (no such file)"));
            return nullptr;
        }
    }
    LevelFileParseResult parsed = LevelFileParser::Parse(*bytes);
    if (!parsed.Ok()) {
        error = named("the level file " + levelFile + " does not parse: " + parsed.error);
        return nullptr;
    }
    level->SetLevelFileData(std::move(parsed.data));
    return level;
}

// The level must be non-null and carry its parsed file data, as one returned by OpenLevel does:
// BuildInterface dereferences both without checking.
PicturePreview& PicturePreview::Build(Engine::Scene& scene, std::unique_ptr<LevelData> level) {
    if (!Engine::EventSystem::Current())
        scene.CreateObject("events").AddComponent<Engine::EventSystem>();
    Engine::GameObject& root = scene.CreateObject("preview");
    // The configuring callback moves the level into the component. BuildInterface runs afterwards
    // because it reads the level's id, size and colours.
    auto& preview =
        root.AddConfigured<PicturePreview>([&](PicturePreview& p) { p.level = std::move(level); });
    preview.BuildInterface();
    return preview;
}

void PicturePreview::BuildInterface() {
    Engine::Scene& scene = GetScene();
    // The rules send events and give awards; the preview keeps both in memory (no save manager).
    if (!GameEventManager::Exists())
        scene.CreateObject("events_bus").AddComponent<GameEventManager>();
    if (!CurrencyManager::Exists())
        scene.CreateObject("currencies")
            .AddComponent<CurrencyManager>(std::vector<CurrencyInfo>{{"coins", 0, {}}, {"hints", 0, {}}});
    // An existing game manager is reused, so the preview can run in a scene that already has one.
    game = GameManager::Exists() ? GameManager::Instance()
                                 : &scene.CreateObject("game").AddComponent<GameManager>();
    // The manager gets a plain pointer while this component keeps ownership; OnDestroy takes the
    // pointer back.
    game->SetActiveLevelData(level.get());
    const LevelFileData& file = *level->LevelFileData();
    // Must come before the picture area is configured, which takes pattern.get() and would
    // otherwise miss the pattern prepared here.
    SelectionPattern::EnsureCovers(pattern, file.imageWidth, file.imageHeight);

    Engine::Canvas& canvas = Engine::UIObject::CreateCanvas(scene, "preview_canvas");
    canvas.SetMatchWidthOrHeight(0.5f);
    Engine::GameObject& pageObject = Engine::UIObject::Create("page", canvas.Object());
    page = &Stretch(pageObject);
    auto& pageImage = pageObject.AddComponent<Engine::UIImage>();
    pageImage.SetColor(PageColor);
    pageImage.SetRaycastTarget(false);

    // The picture: a clipped viewport beside the bars (placed by Layout), with a transparent
    // graphic to catch input.
    Engine::GameObject& viewportObject = Engine::UIObject::Create("picture_viewport", pageObject);
    viewport = &Stretch(viewportObject);
    viewportObject.AddComponent<Engine::Graphic>().SetColor(RgbaColor::Clear());
    viewportObject.AddComponent<Engine::ClipMask>();
    Engine::GameObject& content = Engine::UIObject::Create("picture_content", viewportObject);
    Stretch(content);
    surface = &viewportObject.AddComponent<PictureScrollArea>();
    surface->SetContent(&Engine::UIObject::RectOf(content));
    surface->SetDelayTillDrag(0);
    area = &viewportObject.AddConfigured<PictureArea>([&](PictureArea& a) {
        a.pictureScrollArea = surface;
        a.edgePadding = 24;
        a.maxScale = 7; // a picture that fits at its own size zooms to 6x
        a.regionBackground = pattern.get();
        a.borderSize = 3;
        a.borderColor = InkColor;
        a.numberTextColor = RgbaColor::FromBytes(92, 86, 108);
        a.maxNumberSize = 60;
        a.minNumberSize = 8;
        a.numberStartAppearing = 1;
        a.numberEndAppearing = 0.5f;
    });
    area->Initialize();
    area->OnPixelClicked.Add([this](int x, int y) { OnPixel(x, y); });

    // Top bar: the level's id, the finished banner and the hint button.
    Engine::GameObject& top = Engine::UIObject::Create("top_bar", pageObject);
    Engine::RectTransform& topRect = Engine::UIObject::RectOf(top);
    // Anchored along the page's top edge with the pivot on that edge: a width delta of 0 keeps the
    // full page width, and the bar hangs 150 units down.
    topRect.SetAnchors({0, 1}, {1, 1});
    topRect.SetPivot({0.5f, 1});
    topRect.SetSizeDelta({0, TopBarHeight});
    title = &AddText(top, "title", level->Id(), 54, InkColor);
    // Fills the same rect as the title, so only one of the two is active at a time; OnPixel swaps
    // them when the level is completed.
    banner = &AddText(top, "finished_banner", "Finished!", 64, AccentColor);
    banner->Object().SetActive(false);
    Engine::GameObject& hint = Engine::UIObject::Create("hint_button", top);
    Engine::RectTransform& hintRect = Engine::UIObject::RectOf(hint);
    hintRect.SetAnchors({1, 0.5f}, {1, 0.5f});
    hintRect.SetPivot({1, 0.5f});
    hintRect.SetAnchoredPosition({-30, 0});
    hintRect.SetSizeDelta({190, 96});
    auto& hintImage = hint.AddComponent<Engine::UIImage>();
    hintImage.SetColor(AccentColor);
    // Half the button's height of 96, which makes both ends semicircles.
    hintImage.SetCornerRadius(48);
    hint.AddComponent<Engine::Button>().OnClick().Add([this] { UseHint(); });
    AddText(hint, "label", "Hint", 44, RgbaColor::White());

    // Palette: one round swatch per colour, numbered as in the picture.
    Engine::GameObject& paletteObject = Engine::UIObject::Create("palette", pageObject);
    palette = &Engine::UIObject::RectOf(paletteObject);
    paletteGrid = &paletteObject.AddComponent<Engine::GridLayoutGroup>();
    paletteGrid->SetCellSize({SwatchSize + 8, SwatchSize + 8});
    paletteGrid->SetSpacing({8, 8});
    paletteGrid->SetChildAlignment({0.5f, 0.5f});
    // The loop index is the colour index used by the rules and by SelectColor; the number shown to
    // the player is one higher.
    for (size_t i = 0; i < file.colors.size(); ++i) {
        Engine::GameObject& cell = Engine::UIObject::Create("swatch_" + std::to_string(i + 1), paletteObject);
        Swatch swatch;
        swatch.ring = &cell.AddComponent<Engine::UIImage>();
        swatch.ring->SetShape(Engine::UIImage::Shape::Circle);
        swatch.ring->SetColor(InkColor);
        Engine::GameObject& dot = Engine::UIObject::Create("colour", cell);
        // The dot is a child drawn over the ring's full circle. Insetting it by 7 on each side
        // leaves a band of that width visible, which RefreshPalette recolours.
        Stretch(dot, {7, 7}, {-7, -7});
        auto& dotImage = dot.AddComponent<Engine::UIImage>();
        dotImage.SetShape(Engine::UIImage::Shape::Circle);
        dotImage.SetColor(file.colors[i]);
        swatch.button = &cell.AddComponent<Engine::Button>();
        // i is captured by value because the click comes long after the loop has ended.
        swatch.button->OnClick().Add([this, i] { SelectColor(int(i)); });
        // Keeps the number readable on its swatch: pure yellow has a luminance of about 0.93 and
        // gets dark ink, pure blue about 0.07 and gets white.
        swatch.label = &AddText(dot, "number", std::to_string(i + 1), 40,
                                Luminance(file.colors[i]) > 0.55f ? InkColor : RgbaColor::White());
        swatches.push_back(swatch);
    }
    // Comes last because it needs the page, viewport and grid, and derives the rows and columns
    // from the number of swatches.
    Layout();
}

// Splits the page between palette and viewport according to its current size. It can be called
// again at any time: both branches set the palette's anchors, pivot and offsets and the viewport's
// offsets in full, so nothing remains of the other arrangement after a rotation.
void PicturePreview::Layout() {
    const Vec2 size = page->Size();
    // Remembered so that OnUpdate runs the layout again only when the page size differs.
    laidOutSize = size;
    // At least 1, so that a level without colours does not lead to zero columns and a division by
    // zero in the row count below.
    const int colours = std::max(1, int(swatches.size()));
    paletteBeside = size.x > size.y;
    if (paletteBeside) {
        // A column (or a few) of swatches right of the picture, under the top bar: the picture gets
        // the full height, which is what a landscape screen is short of.
        const float height = std::max(CellStep, size.y - TopBarHeight - 2 * PaletteMargin);
        // On a 1920 x 1080 page the height left is 1080 - 150 - 48 = 882, which holds 7 rows of
        // 112. With 20 colours the rounded-up division gives 3 columns, and a palette 3 * 112 + 48
        // = 384 wide.
        const int rows = std::max(1, int(height / CellStep));
        const int columns = (colours + rows - 1) / rows;
        const float width = float(columns) * CellStep + 2 * PaletteMargin;
        paletteGrid->SetColumnCount(columns);
        palette->SetAnchors({1, 0}, {1, 1});
        palette->SetPivot({1, 0.5f});
        palette->SetAnchoredPosition({0, 0});
        palette->SetOffsetMin({-width, 0});
        // Palette and viewport both stop below the top bar, and the viewport's right edge is the
        // palette's left edge, so the two never overlap.
        palette->SetOffsetMax({0, -TopBarHeight});
        viewport->SetOffsetMin({0, 0});
        viewport->SetOffsetMax({-width, -TopBarHeight});
    } else {
        // Rows of swatches below the picture, as many columns as the width holds (at most nine).
        const int fit = std::max(1, int((size.x - 2 * PaletteMargin) / CellStep));
        // On a 1080 wide page, (1080 - 48) / 112 holds 9 columns. Having no more columns than
        // colours keeps a short palette centred instead of leaving empty cells.
        const int columns = std::min({colours, MaxPaletteColumns, fit});
        const int rows = (colours + columns - 1) / columns;
        // 20 colours in 9 columns need 3 rows and 384 units. A single row would need only 160, so
        // the minimum of 300 applies.
        const float height = std::max(300.0f, float(rows) * CellStep + 2 * PaletteMargin);
        paletteGrid->SetColumnCount(columns);
        palette->SetAnchors({0, 0}, {1, 0});
        palette->SetPivot({0.5f, 0});
        palette->SetAnchoredPosition({0, 0});
        palette->SetOffsetMin({0, 0});
        palette->SetOffsetMax({0, height});
        // The picture starts where the palette ends, so a taller palette takes its height from the
        // picture.
        viewport->SetOffsetMin({0, height});
        viewport->SetOffsetMax({0, -TopBarHeight});
    }
    paletteGrid->Rebuild();
}

void PicturePreview::OnUpdate() {
    // Before the picture area's own update refits the picture to the viewport's new size.
    if (page && !(page->Size() == laidOutSize))
        Layout();
}

void PicturePreview::OnFirstFrame() {
    // Passes on the colour selected by now, so a SelectColor call made before the first frame
    // still counts.
    area->Setup(selectedColor);
    RefreshPalette();
}

void PicturePreview::OnDestroy() {
    // The manager may already be gone, or may have been given another level since; only a pointer
    // to this component's own level is withdrawn.
    if (game && GameManager::Exists() && game->ActiveLevelData() == level.get())
        game->SetActiveLevelData(nullptr);
    if (area)
        area->Clear(); // the images reference the level, which goes with this component
}

// An index outside the palette is ignored. A finished colour can still be selected; its swatch
// then shows the accent ring without a number.
void PicturePreview::SelectColor(int colorIndex) {
    if (colorIndex < 0 || size_t(colorIndex) >= swatches.size())
        return;
    selectedColor = colorIndex;
    area->SetSelectedRegion(colorIndex);
    RefreshPalette();
}

void PicturePreview::UseHint() {
    if (finished)
        return;
    // The hint looks only at the selected colour and gives a negative index when nothing of it is
    // left to colour. No currency is spent in this method.
    const int index = level->GetSmallestUncoloredRegion(selectedColor);
    if (index >= 0)
        area->ZoomInOnRegion(level->LevelFileData()->regions[size_t(index)]);
}

// Handles a click in picture pixels. When the rules refuse it, for whatever reason, nothing on
// screen is touched; the hint and coins results are received but not used here.
void PicturePreview::OnPixel(int x, int y) {
    bool completed = false, hint = false, coins = false;
    if (!game->TryColorRegion(x, y, selectedColor, completed, hint, coins))
        return;
    // The region just coloured is the one under the pixel.
    if (const Region* region = game->GetRegionAt(x, y))
        area->NotifyRegionColored(region->id);
    else
        area->NotifyRegionColored();
    // Comes after the region's own notification, so the area hears of the last region before it
    // hears that the level is complete. Setting finished also turns the hint button's action off.
    if (completed) {
        finished = true;
        LogInfo("[PicturePreview] Finished " + level->Id());
        area->NotifyLevelCompleted();
        title->Object().SetActive(false); // the title gives way to the banner
        banner->Object().SetActive(true);
    }
    RefreshPalette();
}

// Derives each swatch from the level and the selection rather than tracking changes, so it can be
// called after either one changes.
void PicturePreview::RefreshPalette() {
    for (size_t i = 0; i < swatches.size(); ++i) {
        const bool complete = level->IsColorComplete(int(i));
        const bool selected = int(i) == selectedColor;
        // Selection takes precedence over completion. A completed, unselected colour gets a ring
        // in the page's own colour, which makes the ring disappear into the background.
        swatches[i].ring->SetColor(selected ? AccentColor : (complete ? PageColor : InkColor));
        swatches[i].label->SetText(complete ? "" : std::to_string(i + 1));
    }
}

// Works only after BuildInterface has created the area; the result depends on the current pan and
// zoom.
Vec2 PicturePreview::PictureToScreen(int x, int y) const {
    return area->PixelToScreen(x, y);
}

// The index counts from zero, so the swatch numbered 1 is index 0; an index outside the palette
// gives null.
Engine::Button* PicturePreview::PaletteButton(int colorIndex) const {
    return colorIndex >= 0 && size_t(colorIndex) < swatches.size() ? swatches[size_t(colorIndex)].button
                                                                   : nullptr;
}

} // namespace Cobaltine::Tintwork
