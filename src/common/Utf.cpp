#include "common/Utf.h"

#include <cstdint>

namespace Cobaltine {
namespace {

struct Decoded {
    char32_t value; // a scalar value, a lone surrogate, or ReplacementCharacter
    size_t length;  // bytes consumed, at least 1
    bool wellFormed;
    bool surrogate; // a surrogate encoded on its own (accepted, but not strict UTF-8)
};

// Decodes the sequence starting at s[i]. Well-formed sequences follow the table of the Unicode
// standard, widened for ED so that the three-byte forms of surrogates (written by ToUtf8 for lone
// units) read back. An ill-formed sequence consumes its maximal subpart: the lead byte and the
// continuation bytes that were still acceptable before the first one that is not.
Decoded DecodeOne(std::string_view s, size_t i) {
    const uint8_t lead = uint8_t(s[i]);
    if (lead < 0x80)
        return {lead, 1, true, false};
    int count;   // continuation bytes
    uint8_t low; // allowed range of the first continuation byte
    uint8_t high;
    char32_t value;
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 1, low = 0x80, high = 0xBF, value = lead & 0x1F;
    } else if (lead == 0xE0) {
        count = 2, low = 0xA0, high = 0xBF, value = lead & 0x0F;
    } else if (lead >= 0xE1 && lead <= 0xEF) {
        count = 2, low = 0x80, high = 0xBF, value = lead & 0x0F;
    } else if (lead == 0xF0) {
        count = 3, low = 0x90, high = 0xBF, value = lead & 0x07;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
        count = 3, low = 0x80, high = 0xBF, value = lead & 0x07;
    } else if (lead == 0xF4) {
        count = 3, low = 0x80, high = 0x8F, value = lead & 0x07;
    } else {
        return {Utf::ReplacementCharacter, 1, false, false}; // 80..C1, F5..FF never start a sequence
    }
    size_t j = i + 1;
    for (int k = 0; k < count; ++k, ++j) {
        const uint8_t lo = k == 0 ? low : 0x80;
        const uint8_t hi = k == 0 ? high : 0xBF;
        if (j >= s.size() || uint8_t(s[j]) < lo || uint8_t(s[j]) > hi)
            return {Utf::ReplacementCharacter, j - i, false, false};
        value = (value << 6) | (uint8_t(s[j]) & 0x3F);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    return {value, j - i, true, surrogate};
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

std::u16string Utf::ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const Decoded d = DecodeOne(utf8, i);
        i += d.length;
        if (d.value >= 0x10000) {
            const char32_t v = d.value - 0x10000;
            out += char16_t(0xD800 + (v >> 10));
            out += char16_t(0xDC00 + (v & 0x3FF));
        } else {
            out += char16_t(d.value);
        }
    }
    return out;
}

std::string Utf::ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size() + utf16.size() / 2);
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (IsHighSurrogate(u) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
            AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, u); // a lone surrogate keeps its own three-byte form
        }
    }
    return out;
}

bool Utf::IsValidUtf8(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        const Decoded d = DecodeOne(utf8, i);
        if (!d.wellFormed || d.surrogate)
            return false;
        i += d.length;
    }
    return true;
}

} // namespace Cobaltine
