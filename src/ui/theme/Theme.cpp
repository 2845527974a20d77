/*
 * Makes a readable name from an id in one pass over its characters.
 */
#include "ui/theme/Theme.h"

namespace Cobaltine::Theme {

std::string DisplayName(std::string_view id) {
    std::string out;
    out.reserve(id.size());
    bool space = false;
    for (char c : id) {
        if (c == '_' || c == '-' || c == ' ') {
            // Holds the space back until another character follows, so "_a__b_" gives "A b".
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ';
        space = false;
        out += c;
    }
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
        out[0] = char(out[0] - 'a' + 'A');
    return out;
}

} // namespace Cobaltine::Theme
