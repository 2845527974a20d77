#pragma once
// The gameplay picture view: builds the picture objects inside the pan-and-zoom surface's content
// once, shows the active level fitted into the content, fills the uncoloured regions of the selected
// colour with the pattern texture, shows the colour numbers (more of them as the player zooms in),
// turns taps into picture pixels and zooms to a region for a hint. What a tapped pixel means is the
// caller's business (OnPixelClicked).
//
// A long-press drag of the surface is a sweep over the picture: the area reports every picture pixel
// the pointer passes over (OnPixelSwept), between OnSweepStarted and OnSweepEnded; what a swept pixel
// means is the caller's business too.
//
// The fit follows the content: when the content's size changes (a window resize, a rotation) the
// picture is fitted again and the zoom limits follow, the current zoom kept within them.
//
// Object tree inside the surface's content:
//   picture_container     centred; sized to the picture's pixel size and scaled to fit; its local
//                         units are picture pixels with the pivot at the picture's centre, so picture
//                         pixel (x, y) is container-local (x - width/2, y - height/2)
//     picture_creator     fills the container; the PictureCreator
//     picture_cache       fills the container; shown instead of picture_creator while a gesture
//                         moves the picture (PictureMotionCache, a component of this object)
//     picture_outline     fills the container; the high-contrast outlines (PictureOutline), shown
//                         only while high contrast is on
//     color_numbers_text  fills the container with its pivot at (0, 0); the ColorNumbersText
//
// Comfort: the number size (a scale of the drawn numbers) and high contrast (the outline stroke
// and darker numbers) start from the player's settings (GameSettings) and follow every change of
// them at once; without a settings component the defaults hold, which draw exactly the plain view.
#include "common/Callback.h"
#include "common/Types.h"
#include "engine/Component.h"

#include <functional>
#include <string>

namespace Engine {
class Camera;
class GameObject;
class RectTransform;
class Texture;
} // namespace Engine

namespace Cobaltine::Tintwork {

class ColorNumbersText;
class PictureCreator;
class PictureMotionCache;
class PictureOutline;
class PictureScrollArea;
struct Region;

class PictureArea : public Engine::Component {
public:
    using PixelClickedHandler = Callback<int, int>;

    // --- configuration (set before Initialize) ---
    PictureScrollArea* pictureScrollArea = nullptr; // observer: the surface whose content holds the picture
    float edgePadding = 0;                          // content units kept free on every side when fitting
    float maxScale = 1;                             // added to the fitting zoom to give the maximum zoom
    Engine::Texture* regionBackground = nullptr;    // observer: the selected-region pattern
    float borderSize = 1;                           // picture pixels; 0 or less: no border
    RgbaColor borderColor = RgbaColor::White();
    std::string numberTextFont = "fonts/Quicksand-Bold.ttf"; // resource path; must contain the ten digits
    RgbaColor numberTextColor = RgbaColor::White();
    float maxNumberSize = 100, minNumberSize = 10;
    float digitSpacing = 0, numberPadding = 0;
    float numberStartAppearing = 0, numberEndAppearing = 0;
    // The numbers' colour while high contrast is on.
    RgbaColor highContrastNumberColor = RgbaColor::FromBytes(24, 22, 30);

    // Receives tapped pixels (picture pixel space).
    PixelClickedHandler OnPixelClicked;
    // A sweep (the surface's long-press drag over the shown picture): OnSweepStarted, then the pixels
    // (picture pixel space) in the order the pointer passes them: every pixel that the straight
    // segment between two successive pointer positions crosses, so a fast sweep leaves no gap, and
    // never the same pixel twice in a row; then OnSweepEnded (the pointer lifted, a second finger
    // began a pinch, the level was completed or cleared).
    Callback<> OnSweepStarted;
    PixelClickedHandler OnPixelSwept;
    Callback<> OnSweepEnded;

    // Once: finds the canvas camera, builds the objects, subscribes to the surface.
    void Initialize();
    // Shows the active level with colorIndex selected; stays hidden when no level is active.
    void Setup(int selectedColorIndex);
    void Clear();
    void SetSelectedRegion(int colorIndex);
    // Animates the view to centre the region's number point at the maximum zoom.
    void ZoomInOnRegion(const Region& region);
    // The same for any picture pixel (x, y).
    void ZoomInOnPixel(int x, int y);
    void NotifyRegionColored();
    // The same for one known region (index in the level's region list): only that region's
    // vertices are painted and its number leaves the number mesh; no mesh is rebuilt.
    void NotifyRegionColored(int regionIndex);
    // Zooms back to the minimum zoom and switches touch off until the next Setup/Clear; a sweep in
    // progress ends (its pointer is let go: the surface would otherwise hold it while touch is off).
    void NotifyLevelCompleted();
    bool IsSweeping() const { return sweeping; }

    // The drawn numbers' size over their configured size; the number mesh is rebuilt once.
    void SetNumberScale(float scale);
    float NumberScale() const { return numberScale; }
    // The number scale of a number size setting: small 0.8, normal 1, large 1.3.
    static float NumberScaleFor(int numberSizeSetting);
    // Dark, thick outlines and darker numbers; off draws the plain picture.
    void SetHighContrast(bool on);
    bool HighContrast() const { return highContrast; }

    PictureCreator* GetPictureCreator() const { return pictureCreator; }
    ColorNumbersText* GetColorNumbersText() const { return colorNumbersText; }
    PictureMotionCache* GetMotionCache() const { return motionCache; }
    PictureOutline* GetOutline() const { return outline; }
    Engine::RectTransform* PictureContainer() const { return pictureContainer; }
    // The screen point (y-up pixels) where the centre of picture pixel (x, y) is drawn now.
    Vec2 PixelToScreen(int x, int y) const;
    // The screen point (y-up pixels) in picture pixel units, fractional: pixel (x, y) covers
    // [x, x + 1) x [y, y + 1), as a tap counts it. The point may lie outside the picture; false when
    // no picture is shown or its drawn rect is collapsed.
    bool ScreenToPicture(Vec2 screen, Vec2& picture) const;

    // The fitting of a picture into a container: min(cw / iw, ch / ih, 1).
    static float Fit(float containerWidth, float containerHeight, float imageWidth, float imageHeight);
    // maxScale + (1 / fit when fit < 1, otherwise -fit). The surface raises a result below its
    // minimum zoom to that minimum.
    static float MaxZoomFor(float maxScale, float fit);
    // The picture pixel column (or row) of a position along the picture, given as a fraction of
    // its width (or height) from its left (or bottom) edge: [0, 1) is inside, so the left and
    // bottom edges belong to pixel 0 and the right and top edges to nothing; -1 outside.
    static int PixelAlong(float fraction, int pixels);
    // Every pixel of a width x height picture that the segment from `from` to `to` (fractional
    // picture pixel coordinates) passes through, in order from `from`, each once; the parts outside
    // the picture are skipped. A segment of length 0 visits the pixel under it. The visits are the
    // cells of a grid walk, so there are at most |dx| + |dy| + 2 of them, whatever the zoom.
    static void ForEachPixelAlong(Vec2 from, Vec2 to, int width, int height,
                                  const std::function<void(int, int)>& visit);

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    // Fits the shown picture into the content as it is now (container size and scale, zoom limits).
    void Fit();
    void CreatePictureObjects();
    Engine::GameObject& CreateContainerObj(const char* containerName, Engine::GameObject& parent);
    void ResetPictureContainer();
    void UpdateColorNumbersText();
    void OnPictureAreaClicked(Vec2 screenPosition);
    void OnPictureAreaZoomed(Vec2 scale);
    // Takes the comfort settings now and listens to their changes.
    void FollowSettings();
    // The picture's drawn corners on screen: (left, bottom) and (right, top); false when collapsed.
    bool PictureScreenEdges(Vec2& low, Vec2& high) const;
    void OnSweepStart(Vec2 screenPosition);
    void OnSweepMoved(Vec2 screenPosition);
    void EndSweep();

    bool initialized = false;
    Engine::RectTransform* pictureContainer = nullptr; // created, owned by the scene tree
    PictureCreator* pictureCreator = nullptr;
    ColorNumbersText* colorNumbersText = nullptr;
    PictureMotionCache* motionCache = nullptr;
    PictureOutline* outline = nullptr;
    const Engine::Camera* canvasCamera = nullptr;
    bool shown = false;
    int imageWidth = 0, imageHeight = 0; // of the shown level
    Vec2 fittedContentSize;              // the content size the picture was last fitted to
    float numberScale = 1;
    bool highContrast = false;
    uint64_t settingsListener = 0; // token on GameSettings::OnChanged; 0: none
    bool sweeping = false;
    Vec2 sweepLast;                       // the sweep's last pointer position, screen pixels
    int lastSweptX = -1, lastSweptY = -1; // the last pixel reported, so none is reported twice in a row
};

} // namespace Cobaltine::Tintwork
