#pragma once
// Where the desktop window was, so the next run opens it there: its normal (not maximised) position
// and size, and whether it was maximised. Positions and sizes are the desktop's window coordinates
// (top-left origin, y down; a position may be negative left of or above the primary display).
//
// Stored as a small JSON object of its own, {"x":120,"y":80,"width":540,"height":960,
// "maximized":false}, beside the save file but not in it: it is read before the window opens,
// before any scene (and its save manager) exists; it describes this desktop, not the player's
// progress; and a damaged placement file can never harm the save. Pure: no window system here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct WindowPlacement {
    int x = 0, y = 0;
    int width = 0, height = 0;
    bool maximized = false;

    // A display's bounds in the same coordinates.
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
    };

    // None when the text is not such an object (a damaged or foreign file), or a size is below 1.
    static std::optional<WindowPlacement> Parse(std::string_view json);
    std::string ToJson() const;

    // The placement to open a window with. saved may be none (first run). The saved size wins
    // unless keepSize (the size asked for on the command line, which then also opens the window
    // unmaximised); a remembered size larger than the display it lands on is reduced to fit it
    // (a size asked for is kept, as on a first run). The saved
    // position counts only when the window's title bar (its top TitleBand rows, at least
    // MinVisibleWidth wide) lies on one of the displays; otherwise, as on a first run, the window
    // is centred on the primary display (displays[0]). With no displays the position is 0, 0.
    static WindowPlacement Resolve(const std::optional<WindowPlacement>& saved, int width, int height,
                                   bool keepSize, const std::vector<Rect>& displays);

    static constexpr int TitleBand = 32;
    static constexpr int MinVisibleWidth = 64;

    bool operator==(const WindowPlacement&) const = default;
};

} // namespace Engine
