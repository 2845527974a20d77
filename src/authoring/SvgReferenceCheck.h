#pragma once
// Refuses SVG text that points outside itself: an href that is not a local "#fragment", a CSS
// url() that is not local, @import, XInclude, xml-stylesheet, entity declarations and references,
// internal DTD subsets and external DTDs other than the W3C's SVG ones (the standard document
// type that editors write, which the renderer never fetches). Source
// art must be self-contained so that compiling it can never read a file of the machine. The scan
// is lexical and errs on the side of refusing; the renderer is also given no base location, so it
// has nothing to resolve a reference against.
#include <optional>
#include <string>
#include <string_view>

namespace Authoring {

class SvgReferenceCheck {
public:
    // The first outside reference found, described for an error message, or none.
    static std::optional<std::string> FindOutsideReference(std::string_view svgText);
};

} // namespace Authoring
