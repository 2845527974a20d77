#pragma once
// Static tools for turning a source picture into colour-by-number data while levels are authored:
// trimming, coverage masks, L*a*b* palettes, painting a palette back, fingerprints and the CSV
// level export. Textures are CPU images (Engine::Image, 8-bit RGBA); a texture's pixel addressing
// is the image's own (x right, y counted from the top row). Every texture returned is new and
// owned by the caller. Argument and file errors are thrown to the caller (std::invalid_argument,
// std::out_of_range, std::filesystem::filesystem_error, std::ios_base::failure), never logged.
#include "authoring/PaletteItem.h"
#include "common/Types.h"
#include "engine/Image.h"

#include <string>
#include <vector>

class TextureUtilities {
public:
    // Crop to the pixels whose alpha is not 0. Throws std::invalid_argument when there is none.
    static Engine::Image TrimAlpha(const Engine::Image& texture);

    // Coverage mask: entry (x, y) at y * scaleToWidth + x is (0, 0, 0, mean alpha of the source
    // block). Throws std::invalid_argument for a non-positive target size and std::out_of_range
    // for a block outside inPixels. A block that covers no source pixel reads alpha 0.
    static std::vector<Cobaltine::RgbaColor> Scale(const std::vector<Cobaltine::RgbaColor>& inPixels,
                                                   int width, int height, int scaleToWidth,
                                                   int scaleToHeight);

    // The item nearest to color in L*a*b*, or nullptr for an empty palette; diff receives the
    // distance (0 for an equal colour, the largest float when there is no item).
    static PaletteItem* GetClosestPaletteItem(const Cobaltine::RgbaColor& color,
                                              std::vector<PaletteItem>& palette, float& diff);

    // (0, 0, 0, mean alpha) of a block of a row-major array whose rows are width entries long.
    // height is not consulted. Throws std::out_of_range for a block outside colors.
    static Cobaltine::RgbaColor GetColorAverage(const std::vector<Cobaltine::RgbaColor>& colors, int width,
                                                int height, int xStart, int yStart, int blockWidth,
                                                int blockHeight);

    // CIE 1976 delta E of the two colours' L*a*b* forms.
    static float GetColorDiff(const Cobaltine::RgbaColor& color1, const Cobaltine::RgbaColor& color2);
    // Euclidean distance of r, g, b (alpha ignored).
    static float GetColorDiff2(const Cobaltine::RgbaColor& color1, const Cobaltine::RgbaColor& color2);
    static void RGBToLAB(const Cobaltine::RgbaColor& color, float& l, float& a, float& b);

    static Engine::Image CreateTexture(int width, int height, const Cobaltine::RgbaColor& color);

    // Aspect fit of a shown texture: (1, h/w, 1) for a texture wider than tall, else (w/h, 1, 1).
    static Cobaltine::Vec3 AspectFitScale(const Engine::Image& texture);
    // Sets the local scale of the scene object that shows the texture (any object with SetLocalScale).
    template <class SceneObject>
    static void ScaleForTexture(const Engine::Image& texture, SceneObject& object) {
        object.SetLocalScale(AspectFitScale(texture));
    }

    // MD5 of the texture's PNG encoding as 32 lower-case hexadecimal digits.
    static std::string TextureHash(const Engine::Image& texture);

    // Writes the level CSV to "{outputFolderPath}/{filename or id}.csv" and returns its text.
    // Throws std::invalid_argument (before touching any file) for a pixel outside the
    // xPixels x yPixels grid, a negative grid size or a blankItemIndex below -1.
    static std::string ExportTextureToFile(const std::string& id, int xPixels, int yPixels,
                                           const std::vector<PaletteItem>& palette,
                                           const std::string& outputFolderPath, const std::string& filename,
                                           int blankItemIndex, bool isLevelLocked, int unlockAmount,
                                           bool awardOnCompletion, int awardAmount);

    // Palette extraction: every pixel whose alpha is not 0, row by row from (0, 0), goes through
    // AddColorToPalette with the given L*a*b* threshold. The palette keeps creation order.
    static std::vector<PaletteItem> ExtractPalette(const Engine::Image& texture, float threshold);

    static Cobaltine::RgbaColor ToColor(Engine::Rgba8 pixel);
    static Engine::Rgba8 ToPixel(const Cobaltine::RgbaColor& color);

protected:
    static void AddColorToPalette(const Cobaltine::RgbaColor& color, int xPixel, int yPixel,
                                  std::vector<PaletteItem>& palette, float threshold);
    static void ApplyPaletteToTexture(Engine::Image& texture, const std::vector<PaletteItem>& palette);
    static void RGBToXYZ(const Cobaltine::RgbaColor& color, float& x, float& y, float& z);
    static float RGBToXYZHelper(float value);
    static void XYZToLAB(float x, float y, float z, float& l, float& a, float& b);
    static float XYZToLABHelper(float value);
    static std::string PaletteIndexKey(int x, int y);
};
