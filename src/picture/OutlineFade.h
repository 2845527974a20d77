#pragma once
// The outlines of a finished picture fading away: a copy of the picture as drawn, with every outline
// texel filled in the colour of the nearest region, shown over the picture at a strength from 0
// (the outlines as drawn) to 1 (no outlines left). The completion reveal ramps it.
//
// Prepare draws the creator's images into a texture once (the renderer's, like the motion cache)
// and fills the outlines on the CPU; nothing is drawn per frame but one textured quad, whose
// strength is its tint (no mesh rebuild). It sits in the picture container over the picture and
// under the numbers, filling the container (picture pixels). Main thread only.
#include "engine/gfx/RawImage.h"

#include <memory>

namespace Engine {
class Image;
class Texture;
} // namespace Engine

namespace Cobaltine::Tintwork {

class PictureArea;
class PictureCreator;

class OutlineFade : public Engine::RawImage {
public:
    // The longest side of the texture, texels; the picture's own size when smaller.
    static constexpr int MaxTextureSide = 1024;
    // Texels farther than this from every region stay as drawn (the picture's background).
    static constexpr int MaxFillDistance = 32;
    // A texel is outline when none of its channels is above this (the outlines are the picture's
    // black background showing between the regions).
    static constexpr int OutlineLevel = 24;

    static OutlineFade* Attach(PictureArea& area);

    // Fills every outline texel of image (rows top first) with the colour of the nearest texel that
    // is not outline (4-neighbour steps, at most maxDistance); the number of texels filled.
    static size_t FillOutlines(Engine::Image& image, int maxDistance = MaxFillDistance);

    // Draws the picture as it is now and fills its outlines; false when there is no renderer or no
    // picture. Shown at strength 0 afterwards.
    bool Prepare();
    // 0: outlines as drawn, 1: no outlines.
    void SetStrength(float strength);
    float Strength() const { return strength; }
    bool Prepared() const { return texture != nullptr; }
    Engine::Texture* FilledTexture() const { return texture.get(); }
    // Hides it and lets the texture go.
    void Clear();

protected:
    void OnDestroy() override;

private:
    PictureCreator* creator = nullptr; // observer
    std::unique_ptr<Engine::Texture> texture;
    float strength = 0;
};

} // namespace Cobaltine::Tintwork
