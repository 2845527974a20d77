/*
 * Checks conversion between UTF-8 and UTF-16 in both directions. Valid text must come back
 * unchanged, and broken bytes become replacement characters. Lone surrogates are the exception:
 * they pass through as three-byte sequences that the validity check still rejects.
 */
#include "common/Utf.h"

#include <gtest/gtest.h>

using Cobaltine::Utf;

TEST(Utf, ValidTextConvertsBothWaysUnchanged) {
    // The cases sit on the borders where the sequence length changes: U+07FF is the last two-byte
    // character, U+0800 the first of three bytes, and U+10000 the first that needs a surrogate
    // pair.
    const struct {
        const char* utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"\x7F", u"\x7F"},
        {"é", u"\u00E9"},
        {"\u07FF\u0800", u"\u07FF\u0800"},
        {"€", u"\u20AC"},
        {"\uD7FF\uE000\uFFFF", u"\uD7FF\uE000\uFFFF"},
        {"🎨", u"\U0001F3A8"},
        {"\U00010000\U0010FFFF", std::u16string{0xD800, 0xDC00, 0xDBFF, 0xDFFF}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf::ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(Utf::ToUtf8(c.utf16), c.utf8) << c.utf8;
        EXPECT_TRUE(Utf::IsValidUtf8(c.utf8)) << c.utf8;
    }
}

TEST(Utf, InvalidBytesBecomeOneReplacementEachAndTheTextAroundIsKept) {
    const char16_t R = Utf::ReplacementCharacter;
    // A cut-off sequence counts once for as far as it was well formed, so E2 82 gives one
    // replacement. In E0 80 AF the 80 may not follow E0, so each of the three bytes gives its own.
    const struct {
        std::string utf8;
        std::u16string utf16;
        const char* why;
    } cases[] = {
        {"a\x80z", {u'a', R, u'z'}, "stray continuation byte"},
        {"a\xC3z", {u'a', R, u'z'}, "truncated two-byte sequence"},
        {"a\xE2\x82z", {u'a', R, u'z'}, "truncated three-byte sequence is one maximal subpart"},
        {"a\xE2\x82", {u'a', R}, "truncated at the end"},
        {"\xC0\xAF", {R, R}, "overlong: C0 never starts a sequence"},
        {"\xE0\x80\xAF", {R, R, R}, "overlong three-byte"},
        {"\xF4\x90\x80\x80", {R, R, R, R}, "above U+10FFFF"},
        {"\xFF\xFEok", {R, R, u'o', u'k'}, "bytes that never occur"},
        {"\xF0\x9F\x8E", {R}, "truncated four-byte sequence"},
        {"é\xE9é", {u'\u00E9', R, u'\u00E9'}, "Latin-1 byte among UTF-8"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf::ToUtf16(c.utf8), c.utf16) << c.why;
        EXPECT_FALSE(Utf::IsValidUtf8(c.utf8)) << c.why;
    }
}

TEST(Utf, LoneSurrogatesSurviveARoundTrip) {
    const std::u16string cases[] = {
        {0xD800},
        {0xDFFF},
        {u'a', 0xDC00, u'b'},
        {0xDC00, 0xD800},         // a low then a high: two lone units, not a pair
        {0xD83C, 0xD83C, 0xDFA8}, // a lone high, then a proper pair
    };
    for (const auto& units : cases) {
        const std::string bytes = Utf::ToUtf8(units);
        EXPECT_FALSE(Utf::IsValidUtf8(bytes));
        EXPECT_EQ(Utf::ToUtf16(bytes), units);
    }
    // 0xD800 splits into the bits 1101, 100000 and 000000, which gives ED A0 80.
    EXPECT_EQ(Utf::ToUtf8(std::u16string{0xD800}), "\xED\xA0\x80");
    // A pair is always written as one four-byte sequence.
    EXPECT_EQ(Utf::ToUtf8(std::u16string{0xD83C, 0xDFA8}), "🎨");
}
