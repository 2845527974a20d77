#pragma once
// Numbered-placeholder formatting: Format("{0} of {1}", a, b). Arguments are turned into text with
// ToText (decimal integers, shortest round-trip floats, strings as they are). A placeholder with no
// argument is left as written.
#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Cobaltine {

inline std::string ToText(std::string_view s) { return std::string(s); }
inline std::string ToText(const std::string& s) { return s; }
inline std::string ToText(const char* s) { return s ? std::string(s) : std::string(); }
inline std::string ToText(bool b) { return b ? "True" : "False"; }
template <class T>
    requires std::is_arithmetic_v<T>
std::string ToText(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string FormatArgs(std::string_view pattern, const std::vector<std::string>& args);

template <class... A> std::string Format(std::string_view pattern, const A&... args) {
    return FormatArgs(pattern, std::vector<std::string>{ToText(args)...});
}

} // namespace Cobaltine
