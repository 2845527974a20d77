/*
 * Simulates falling paper pieces without storing their motion: Start draws random parameters once,
 * and each frame computes every position afresh from the elapsed time. OnUpdate advances the clock
 * and marks the mesh dirty, and OnPopulateMesh then turns the pieces into quads. Stop empties the
 * list and requests one more rebuild, which adds no quads.
 */
#include "ui/game/Confetti.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <random>

namespace Cobaltine::Tintwork {

namespace {
constexpr float Gravity = 900;        // units per second squared
constexpr float SwayFrequency = 2.3f; // swings per second
} // namespace

void Confetti::Start(const std::vector<RgbaColor>& colors, uint32_t seed) {
    pieces.clear();
    elapsed = 0;
    Engine::RectTransform* rect = GetRectTransform();
    // An empty palette must end here, since the colour choice below divides by its size.
    if (colors.empty() || !rect) {
        Stop();
        return;
    }
    const RectF r = rect->Rect();
    std::mt19937 random(seed);
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    pieces.reserve(Pieces);
    for (int i = 0; i < Pieces; ++i) {
        Piece p;
        // A 900 by 600 view gives a unit of 15, so pieces are 12 to 21 wide.
        const float unit = std::max(r.width, r.height) / 60.0f; // pieces scale with the view
        // The order of the random draws is part of the result: adding or moving one changes the
        // pieces a seed produces.
        p.size = {uniform(0.8f, 1.4f) * unit, uniform(0.45f, 0.8f) * unit};
        p.start = {uniform(r.x, r.x + r.width), r.y + r.height + uniform(0.5f, 8.0f) * unit};
        // Fast enough that every piece leaves the bottom edge before Duration.
        p.velocity = {uniform(-0.15f, 0.15f) * r.width, -uniform(0.35f, 0.6f) * r.height};
        p.spin = uniform(-9, 9);
        p.angle = uniform(0, 6.2832f);
        p.sway = uniform(0.5f, 2.0f) * unit;
        p.delay = uniform(0, 0.35f);
        p.color = colors[size_t(i) % colors.size()];
        pieces.push_back(p);
    }
    falling = true;
    SetVerticesDirty();
}

void Confetti::Stop() {
    falling = false;
    pieces.clear();
    SetVerticesDirty();
}

Vec2 Confetti::PositionAt(const Piece& p, float t) {
    // Until its delay has passed a piece stays at its start, above the top edge.
    const float s = std::max(0.0f, t - p.delay);
    return {p.start.x + p.velocity.x * s + p.sway * std::sin(6.2832f * SwayFrequency * s),
            p.start.y + p.velocity.y * s - 0.5f * Gravity * s * s};
}

void Confetti::OnUpdate() {
    if (!falling)
        return;
    elapsed += GetScene().DeltaTime();
    if (elapsed >= Duration) {
        Stop();
        return;
    }
    SetVerticesDirty();
}

void Confetti::OnPopulateMesh(Engine::UIMesh& mesh) {
    if (!falling)
        return;
    for (const Piece& p : pieces) {
        const Vec2 c = PositionAt(p, elapsed);
        const float s = std::max(0.0f, elapsed - p.delay);
        const float a = p.angle + p.spin * s;
        // A flutter: the piece's width turns as it tumbles.
        const float w = p.size.x * 0.5f * (0.35f + 0.65f * std::fabs(std::cos(a * 0.7f)));
        const float h = p.size.y * 0.5f;
        const float ca = std::cos(a), sa = std::sin(a);
        auto corner = [&](float x, float y) {
            // Rotates the corner by the piece's angle about its centre, then moves it to the
            // current position.
            return Engine::UIVertex{{c.x + x * ca - y * sa, c.y + x * sa + y * ca, 0}, p.color, {0, 0}};
        };
        mesh.AddQuad(corner(-w, -h), corner(-w, h), corner(w, h), corner(w, -h));
    }
}

} // namespace Cobaltine::Tintwork
