#pragma once
// Confetti falling over the finished picture: small rotating paper pieces in the palette's colours,
// dropped from above the rect's top edge, swaying as they fall, gone after Duration. One mesh of a
// quad per piece, rebuilt each frame while they fall (a few hundred vertices), nothing after.
//
// Spaces: the rect's local space (canvas units, y up, pivot origin). The pieces of one Start are
// the same for the same seed (a fixed-step clock replays them exactly). Main thread only.
#include "engine/gfx/RawImage.h"

#include <cstdint>
#include <vector>

namespace Cobaltine::Tintwork {

class Confetti : public Engine::RawImage {
public:
    static constexpr int Pieces = 140;
    static constexpr float Duration = 1.8f; // seconds from Start to the last piece gone

    struct Piece {
        Vec2 start;      // local position at time 0 (above the top edge)
        Vec2 velocity;   // units per second
        Vec2 size;       // width, height in units
        float spin = 0;  // radians per second
        float angle = 0; // radians at time 0
        float sway = 0;  // amplitude of the side-to-side drift, units
        float delay = 0; // seconds before it starts to fall
        RgbaColor color;
    };

    // Drops the pieces in these colours (none: nothing falls); the seed makes them reproducible.
    void Start(const std::vector<RgbaColor>& colors, uint32_t seed);
    void Stop();
    bool Falling() const { return falling; }
    float Elapsed() const { return elapsed; }
    const std::vector<Piece>& PiecesNow() const { return pieces; }
    // Where piece p is at time t (local units) and its angle.
    static Vec2 PositionAt(const Piece& p, float t);

protected:
    void OnUpdate() override;
    void OnPopulateMesh(Engine::UIMesh& mesh) override;

private:
    std::vector<Piece> pieces;
    float elapsed = 0;
    bool falling = false;
};

} // namespace Cobaltine::Tintwork
