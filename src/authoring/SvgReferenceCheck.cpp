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

} // namespace

std::optional<std::string> SvgReferenceCheck::FindOutsideReference(std::string_view svgText) {
    const std::string lower = Lower(svgText);
    if (lower.find("@import") != std::string::npos)
        return "a CSS @import";
    if (lower.find("<?xml-stylesheet") != std::string::npos)
        return "an xml-stylesheet instruction";
    if (lower.find("<!entity") != std::string::npos)
        return "an entity declaration";
    for (size_t at = lower.find("<!doctype"); at != std::string::npos; at = lower.find("<!doctype", at + 9)) {
        const size_t end = lower.find('>', at);
        const std::string_view doctype =
            std::string_view(lower).substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (doctype.find("system") != std::string_view::npos ||
            doctype.find("public") != std::string_view::npos || doctype.find('[') != std::string_view::npos)
            return "an external or internal document type definition";
    }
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
