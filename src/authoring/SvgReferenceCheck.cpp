#include "authoring/SvgReferenceCheck.h"

#include <algorithm>
#include <cctype>

namespace Authoring {

namespace {

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':';
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

std::string Shorten(std::string_view s) {
    std::string out(s.substr(0, 80));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return out;
}

bool IsLocal(std::string_view value) {
    value = Trim(value);
    return !value.empty() && value.front() == '#';
}

// Every attribute named href (with any namespace prefix) must hold a local fragment.
std::optional<std::string> CheckHrefs(std::string_view text) {
    for (size_t at = text.find("href"); at != std::string_view::npos; at = text.find("href", at + 4)) {
        const bool startsName = at == 0 || !IsNameChar(text[at - 1]) || text[at - 1] == ':';
        size_t p = at + 4;
        if (!startsName || (p < text.size() && IsNameChar(text[p])))
            continue;
        while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p])))
            ++p;
        if (p >= text.size() || text[p] != '=')
            continue;
        ++p;
        while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p])))
            ++p;
        if (p >= text.size() || (text[p] != '"' && text[p] != '\''))
            return "an href without a quoted value";
        const char quote = text[p];
        const size_t end = text.find(quote, p + 1);
        if (end == std::string_view::npos)
            return "an unterminated href";
        const std::string_view value = text.substr(p + 1, end - p - 1);
        if (!IsLocal(value))
            return "href \"" + Shorten(value) + "\"";
    }
    return std::nullopt;
}

// CSS url(...) in style attributes, presentation attributes and style sheets.
std::optional<std::string> CheckUrls(std::string_view text, std::string_view lower) {
    for (size_t at = lower.find("url("); at != std::string_view::npos; at = lower.find("url(", at + 4)) {
        const size_t end = text.find(')', at + 4);
        if (end == std::string_view::npos)
            return "an unterminated url(";
        std::string_view value = Trim(text.substr(at + 4, end - at - 4));
        if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
            if (value.size() < 2 || value.back() != value.front())
                return "url(" + Shorten(value) + ")";
            value = value.substr(1, value.size() - 2);
        }
        if (!IsLocal(value))
            return "url(" + Shorten(value) + ")";
    }
    return std::nullopt;
}

// Reads a quoted literal at text[p] (either quote), leaving p past its closing quote.
std::optional<std::string_view> Literal(std::string_view text, size_t& p) {
    if (p >= text.size() || (text[p] != '"' && text[p] != '\''))
        return std::nullopt;
    const size_t end = text.find(text[p], p + 1);
    if (end == std::string_view::npos)
        return std::nullopt;
    const std::string_view value = text.substr(p + 1, end - p - 1);
    p = end + 1;
    return value;
}

void SkipSpace(std::string_view text, size_t& p) {
    while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p])))
        ++p;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && Lower(text.substr(0, prefix.size())) == prefix;
}

// The W3C's own SVG document type definitions, as editors name them: a public identifier
// "-//W3C//DTD SVG ..." and a system literal naming a .dtd on www.w3.org.
bool IsW3cSvgDtd(std::string_view system) {
    return (StartsWith(system, "http://www.w3.org/") || StartsWith(system, "https://www.w3.org/")) &&
           system.size() > 4 && Lower(system.substr(system.size() - 4)) == ".dtd" &&
           system.find_first_of("?#\"") == std::string_view::npos;
}

// A document type declaration (the text after "<!DOCTYPE"). Its name and the W3C's SVG external
// identifier are harmless: the renderer parses without loading any external DTD and without
// network access, so nothing is fetched. An internal subset can declare entities and attribute
// defaults, and any other external identifier names a file or a host outside the picture: both
// are refused.
std::optional<std::string> CheckDoctype(std::string_view text) {
    size_t p = 0;
    SkipSpace(text, p);
    while (p < text.size() && IsNameChar(text[p]))
        ++p;
    SkipSpace(text, p);
    std::string_view system;
    bool external = false;
    if (StartsWith(text.substr(p), "public")) {
        p += 6;
        SkipSpace(text, p);
        const auto publicId = Literal(text, p);
        SkipSpace(text, p);
        const auto systemId = Literal(text, p);
        if (!publicId || !systemId)
            return "a document type declaration that cannot be read";
        if (!StartsWith(*publicId, "-//w3c//dtd svg "))
            return "a document type with the public identifier \"" + Shorten(*publicId) + "\"";
        system = *systemId;
        external = true;
    } else if (StartsWith(text.substr(p), "system")) {
        p += 6;
        SkipSpace(text, p);
        const auto systemId = Literal(text, p);
        if (!systemId)
            return "a document type declaration that cannot be read";
        system = *systemId;
        external = true;
    }
    if (external && !IsW3cSvgDtd(system))
        return "an external document type definition \"" + Shorten(system) + "\"";
    SkipSpace(text, p);
    if (p < text.size() && text[p] == '[')
        return "an internal document type subset (it can declare entities)";
    if (p >= text.size() || text[p] != '>')
        return "a document type declaration that cannot be read";
    return std::nullopt;
}

// A named entity reference other than the five that XML predefines could only be defined by a
// document type definition; character references (&#...;) are plain text.
std::optional<std::string> CheckEntityReferences(std::string_view text) {
    static const std::string_view predefined[] = {"amp", "lt", "gt", "quot", "apos"};
    for (size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
        size_t p = at + 1;
        if (p >= text.size() || text[p] == '#' ||
            !(std::isalpha(static_cast<unsigned char>(text[p])) || text[p] == '_' || text[p] == ':'))
            continue;
        while (p < text.size() && IsNameChar(text[p]))
            ++p;
        if (p >= text.size() || text[p] != ';')
            continue;
        const std::string_view name = text.substr(at + 1, p - at - 1);
        if (std::find(std::begin(predefined), std::end(predefined), name) == std::end(predefined))
            return "an entity reference &" + Shorten(name) + "; that only a document type definition defines";
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> SvgReferenceCheck::FindOutsideReference(std::string_view svgText) {
    const std::string lower = Lower(svgText);
    if (lower.find("@import") != std::string::npos)
        return "a CSS @import";
    if (lower.find("<?xml-stylesheet") != std::string::npos)
        return "an xml-stylesheet instruction";
    if (lower.find("<!entity") != std::string::npos)
        return "an entity declaration";
    for (size_t at = lower.find("<!doctype"); at != std::string::npos; at = lower.find("<!doctype", at + 9))
        if (auto refused = CheckDoctype(svgText.substr(at + 9)))
            return refused;
    if (auto entity = CheckEntityReferences(svgText))
        return entity;
    // XInclude elements, with or without a namespace prefix.
    for (size_t at = lower.find("include"); at != std::string::npos; at = lower.find("include", at + 7)) {
        size_t start = at;
        while (start > 0 && IsNameChar(lower[start - 1]) && lower[start - 1] != '<')
            --start;
        const bool endsName = at + 7 >= lower.size() || !IsNameChar(lower[at + 7]);
        if (start > 0 && lower[start - 1] == '<' && endsName && (start == at || lower[at - 1] == ':'))
            return "an XInclude element";
    }
    if (auto href = CheckHrefs(svgText))
        return href;
    return CheckUrls(svgText, lower);
}

} // namespace Authoring
