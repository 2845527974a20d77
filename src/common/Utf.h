#pragma once
// UTF-8 <-> UTF-16 conversion for text that must be handled as UTF-16 code units (the save file's
// scrambling works unit by unit).
//
// Both directions are total: nothing throws, every input gives an output.
//
// Surrogates: a UTF-16 string may hold lone surrogates (scrambling with an arbitrary key can make
// them). ToUtf8 writes a lone surrogate as its own three-byte sequence (ED A0..BF xx), the form
// known as WTF-8, and ToUtf16 reads such a sequence back as the same lone unit. So for every UTF-16
// string s, ToUtf16(ToUtf8(s)) == s, code unit for code unit; a proper pair is always written as
// one four-byte sequence. Valid text never contains these three-byte forms, so it is unaffected.
//
// Invalid UTF-8 (a stray continuation byte, a truncated or overlong sequence, a value above
// U+10FFFF, the bytes C0, C1 and F5..FF) is not text and cannot be kept: each maximal ill-formed subsequence
// (the lead byte and the continuation bytes accepted before the one that broke it) becomes one
// U+FFFD, the replacement character, and decoding resumes at the byte that broke it. Every
// well-formed character around it is kept.
#include <string>
#include <string_view>

namespace Cobaltine {

struct Utf {
    static constexpr char16_t ReplacementCharacter = 0xFFFD;

    static std::u16string ToUtf16(std::string_view utf8);
    static std::string ToUtf8(std::u16string_view utf16);

    static constexpr bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
    static constexpr bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
    static constexpr bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
    // True when the bytes are strict UTF-8: well formed, and no surrogate is encoded on its own.
    static bool IsValidUtf8(std::string_view utf8);
};

} // namespace Cobaltine
