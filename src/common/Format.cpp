/*
 * Fills numbered placeholders in one left-to-right pass; inserted text is not scanned again, so an
 * argument containing {0} stays literal.
 */
#include "common/Format.h"

namespace Cobaltine {

std::string FormatArgs(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t j = i + 1;
            size_t index = 0;
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9')
                index = index * 10 + size_t(pattern[j++] - '0');
            // Needs at least one digit; otherwise the brace is copied as text, so {} stays {}, and
            // {7} with two arguments stays {7}.
            if (j > i + 1 && j < pattern.size() && pattern[j] == '}' && index < args.size()) {
                out += args[index];
                i = j;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

} // namespace Cobaltine
