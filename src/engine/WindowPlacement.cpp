#include "engine/WindowPlacement.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Engine {

std::optional<WindowPlacement> WindowPlacement::Parse(std::string_view text) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object())
        return std::nullopt;
    WindowPlacement p;
    for (auto [key, field] :
         {std::pair{"x", &p.x}, {"y", &p.y}, {"width", &p.width}, {"height", &p.height}}) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer())
            return std::nullopt;
        const auto v = it->get<int64_t>();
        if (v < -1000000 || v > 1000000)
            return std::nullopt;
        *field = int(v);
    }
    if (const auto it = j.find("maximized"); it != j.end()) {
        if (!it->is_boolean())
            return std::nullopt;
        p.maximized = it->get<bool>();
    }
    if (p.width < 1 || p.height < 1)
        return std::nullopt;
    return p;
}

std::string WindowPlacement::ToJson() const {
    nlohmann::ordered_json j;
    j["x"] = x;
    j["y"] = y;
    j["width"] = width;
    j["height"] = height;
    j["maximized"] = maximized;
    return j.dump();
}

namespace {
// Length of the overlap of [a, a + la) and [b, b + lb).
int Overlap(int a, int la, int b, int lb) {
    return std::max(0, std::min(a + la, b + lb) - std::max(a, b));
}

bool TitleBarOn(const WindowPlacement& p, const WindowPlacement::Rect& d) {
    const int visibleWidth = Overlap(p.x, p.width, d.x, d.width);
    const int visibleRows = Overlap(p.y, std::min(p.height, WindowPlacement::TitleBand), d.y, d.height);
    return visibleRows > 0 && visibleWidth >= std::min(p.width, WindowPlacement::MinVisibleWidth);
}
} // namespace

WindowPlacement WindowPlacement::Resolve(const std::optional<WindowPlacement>& saved, int width, int height,
                                         bool keepSize, const std::vector<Rect>& displays) {
    WindowPlacement p;
    p.width = std::max(1, keepSize || !saved ? width : saved->width);
    p.height = std::max(1, keepSize || !saved ? height : saved->height);
    p.maximized = saved && !keepSize && saved->maximized;
    const Rect* on = nullptr;
    if (saved) {
        p.x = saved->x;
        p.y = saved->y;
        for (const Rect& d : displays)
            if (TitleBarOn(p, d)) {
                on = &d;
                break;
            }
    }
    if (!on && !displays.empty()) {
        on = &displays.front();
        // A remembered size is fitted to the display; a size asked for is the caller's.
        if (saved && !keepSize) {
            p.width = std::min(p.width, on->width);
            p.height = std::min(p.height, on->height);
        }
        p.x = on->x + (on->width - p.width) / 2;
        p.y = on->y + (on->height - p.height) / 2;
        return p;
    }
    if (!on) {
        p.x = p.y = 0;
        return p;
    }
    // On a display smaller than the saved window (a monitor changed): shrunk to fit, and moved onto
    // it. A window that fits stays exactly where it was, across displays or partly off them.
    if (!keepSize && (p.width > on->width || p.height > on->height)) {
        p.width = std::min(p.width, on->width);
        p.height = std::min(p.height, on->height);
        p.x = std::clamp(p.x, on->x, on->x + on->width - p.width);
        p.y = std::clamp(p.y, on->y, on->y + on->height - p.height);
    }
    return p;
}

} // namespace Engine
