#pragma once
// The wrong-tap wobble of one colour number: a short, decaying side-to-side shake of the number of
// the region the player tapped with another colour selected, while every other number stays still.
//
// The shaking number is a label of its own over the picture's numbers, drawn from the same ten
// glyph quads at the same size as the number it stands for; the numbers' mesh leaves that number
// out while it shakes (ColorNumbersText::SetHiddenRegion). Its mesh is built once per shake; each
// frame only its rect moves, so a shake rebuilds no mesh per frame.
//
// Spaces: the label fills the picture container with its pivot at (0, 0), so its local units are
// picture pixels (y up) like the numbers'; the wobble moves its anchored position along x, in
// picture pixels. A number too small to be shown at the present zoom has nothing to shake.
// Main thread only.
#include "engine/gfx/Text.h"

namespace Cobaltine::Tintwork {

class ColorNumbersText;
class PictureArea;

class NumberShake : public Engine::Text {
public:
    static constexpr float Duration = 0.42f;  // seconds
    static constexpr float Frequency = 9.0f;  // side-to-side swings per second
    static constexpr float Amplitude = 0.18f; // of the number's size, at the start

    // The shake for the numbers of area, a new label over them; none when the area has no
    // numbers yet (Initialize not run).
    static NumberShake* Attach(PictureArea& area);

    // The horizontal offset t seconds into a shake of a number of the given size (picture pixels):
    // a sine that decays to rest at Duration, 0 before and after.
    static float Offset(float t, float numberSize);

    // Shakes the number of the region (index in the level's region list); a shake already running
    // ends first. Nothing for a region without a number (no colour, coloured, out of range).
    void Shake(int regionIndex);
    // Ends the shake at once: the number is back in the numbers' mesh.
    void Stop();
    bool Shaking() const { return region >= 0; }
    int ShakingRegion() const { return region; }
    // Seconds into the current shake.
    float Elapsed() const { return elapsed; }

protected:
    void OnUpdate() override;
    void OnPopulateMesh(Engine::UIMesh& mesh) override;

private:
    ColorNumbersText* numbers = nullptr; // observer: the picture's numbers, a sibling
    int region = -1;
    float elapsed = 0;
    float size = 0; // the number's size in picture pixels
};

} // namespace Cobaltine::Tintwork
