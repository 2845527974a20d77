#include "picture/PreviewScript.h"

#include "game/GameManager.h"

#include <algorithm>
#include <sstream>

namespace Cobaltine::Tintwork {
namespace {
// The region a tap on (x, y) colours: the first in list order that holds the pixel.
int RegionAt(const LevelFileData& file, int x, int y) {
    for (size_t i = 0; i < file.regions.size(); ++i)
        if (GameManager::IsPixelInRegion(file.regions[i], x, y))
            return int(i);
    return -1;
}

bool Owns(const LevelFileData& file, int region, int x, int y, int margin) {
    for (int dy = -margin; dy <= margin; ++dy)
        for (int dx = -margin; dx <= margin; ++dx)
            if (RegionAt(file, x + dx, y + dy) != region)
                return false;
    return true;
}
} // namespace

std::vector<TapTarget> PreviewScript::Targets(const LevelFileData& file) {
    std::vector<TapTarget> targets;
    for (size_t i = 0; i < file.regions.size(); ++i) {
        const Region& r = file.regions[i];
        if (r.colorIndex < 0)
            continue;
        // The margin a pixel has: how far around it (Chebyshev) every pixel still lands in r, up to
        // the wanted margin; -1 when the pixel itself does not.
        auto marginAt = [&](int x, int y) {
            int m = -1;
            while (m < WantedMargin && Owns(file, int(i), x, y, m + 1))
                ++m;
            return m;
        };
        TapTarget best{int(i), 0, 0, -1};
        // Square rings around the number point, nearest first, until a pixel has the full margin;
        // past ring 8 a pixel with some margin near the number beats a perfect one far away.
        const int reach = std::min(std::max(r.bounds.Width(), r.bounds.Height()), 64);
        for (int ring = 0; ring <= reach && best.margin < WantedMargin && !(ring > 9 && best.margin >= 1);
             ++ring) {
            for (int dy = -ring; dy <= ring && best.margin < WantedMargin; ++dy) {
                for (int dx = -ring; dx <= ring && best.margin < WantedMargin; ++dx) {
                    const int x = r.numberX + dx, y = r.numberY + dy;
                    if (std::max(std::abs(dx), std::abs(dy)) != ring || x < r.bounds.minX ||
                        x > r.bounds.maxX || y < r.bounds.minY || y > r.bounds.maxY)
                        continue;
                    if (const int m = marginAt(x, y); m > best.margin)
                        best = {int(i), x, y, m};
                }
            }
        }
        if (best.margin >= 0)
            targets.push_back(best);
    }
    return targets;
}

std::string PreviewScript::ColourEveryRegion(const LevelFileData& file, const std::string& shots) {
    std::vector<TapTarget> targets = Targets(file);
    std::stable_sort(targets.begin(), targets.end(), [&](const TapTarget& a, const TapTarget& b) {
        return file.regions[size_t(a.region)].colorIndex < file.regions[size_t(b.region)].colorIndex;
    });
    std::ostringstream s;
    s << "# Colours every region: " << targets.size() << " taps over " << file.colors.size() << " colours.\n";
    s << "frames 3\n";
    if (!shots.empty())
        s << "screenshot " << shots << "-start.png\n";
    int colour = -1;
    for (size_t k = 0; k < targets.size(); ++k) {
        const int c = file.regions[size_t(targets[k].region)].colorIndex;
        if (c != colour) {
            colour = c;
            s << "tap-colour " << c + 1 << "\nframes 2\n";
        }
        s << "tap-picture " << targets[k].x << " " << targets[k].y << "\n";
        if (!shots.empty() && k + 1 == targets.size() / 2)
            s << "frames 2\nscreenshot " << shots << "-half.png\n";
    }
    s << "wait 1\n";
    if (!shots.empty())
        s << "screenshot " << shots << "-end.png\n";
    s << "expect-finished\nquit\n";
    return s.str();
}

} // namespace Cobaltine::Tintwork
