/*
 * Checks the JSON text written for a save and the scrambling that XORs its UTF-16 code units with
 * a key. The writer must reproduce a known document byte for byte, both plain and with its quotes
 * escaped. Scrambling is its own inverse, so the tests apply it twice and expect the first text
 * again. They also pin down which keys keep the result valid UTF-8.
 */
#include "common/Utilities.h"
#include "common/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>

using Cobaltine::Utf;
using Cobaltine::Utilities;
using nlohmann::ordered_json;

namespace {

// The pieces join into one line without whitespace. Member order counts, because the writer's
// output is compared as text; a change here needs the same change in ExampleSave.
const char* const ExampleSaveText =
    R"({"game_manager":{"levels":[{"key":"a","data":{"colored_regions":"0;5;3","is_completed":false}},)"
    R"({"key":"b","data":{"colored_regions":"1;0;2","is_completed":true}}],"awarded":"b","unlocked":""},)"
    R"("currency_manager":{"amounts":{"coins":20,"hints":3}},)"
    R"("sound_manager":{"is_music_on":true,"is_sound_effects_on":false},)"
    R"("mobile_ads_manager":{"ads_removed":false,"consent_status":0}})";

// Built the way the saveables build their sections: member by member, in order.
ordered_json ExampleSave() {
    auto level = [](const char* key, const char* regions, bool completed) {
        ordered_json data = ordered_json::object();
        data["colored_regions"] = regions;
        data["is_completed"] = completed;
        ordered_json entry = ordered_json::object();
        entry["key"] = key;
        entry["data"] = data;
        return entry;
    };
    ordered_json game = ordered_json::object();
    game["levels"] = ordered_json::array({level("a", "0;5;3", false), level("b", "1;0;2", true)});
    game["awarded"] = "b";
    game["unlocked"] = "";
    ordered_json amounts = ordered_json::object();
    amounts["coins"] = 20;
    amounts["hints"] = 3;
    ordered_json currency = ordered_json::object();
    currency["amounts"] = amounts;
    ordered_json sound = ordered_json::object();
    sound["is_music_on"] = true;
    sound["is_sound_effects_on"] = false;
    ordered_json ads = ordered_json::object();
    ads["ads_removed"] = false;
    ads["consent_status"] = 0;
    ordered_json save = ordered_json::object();
    save["game_manager"] = game;
    save["currency_manager"] = currency;
    save["sound_manager"] = sound;
    save["mobile_ads_manager"] = ads;
    return save;
}

// Puts a backslash before each double quote and changes nothing else, so "a":1 becomes \"a\":1.
// That is enough for the example, which holds no backslash of its own.
std::string WithQuoteEscapes(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '"')
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace

TEST(JsonWriter, ExampleSaveDocumentByteForByte) {
    EXPECT_EQ(Utilities::ConvertToJsonString(ExampleSave(), false), ExampleSaveText);
}

TEST(JsonWriter, ExampleSaveDocumentWithQuoteEscapes) {
    const std::string escaped = Utilities::ConvertToJsonString(ExampleSave(), true);
    EXPECT_EQ(escaped, WithQuoteEscapes(ExampleSaveText));
    // Compared with a literal written by hand, so this check does not depend on WithQuoteEscapes.
    EXPECT_TRUE(escaped.starts_with(R"({\"game_manager\":{\"levels\":[{\"key\":\"a\")")) << escaped;
    // The escaped text is a valid JSON string literal whose value is the plain text.
    EXPECT_EQ(ordered_json::parse("\"" + escaped + "\"").get<std::string>(), ExampleSaveText);
}

TEST(JsonWriter, SmallMapAndEdgeValues) {
    struct Case {
        ordered_json data;
        const char* plain;
        const char* escaped;
    };
    ordered_json xy = ordered_json::object();
    xy["x"] = true;
    xy["y"] = ordered_json::array({1, 2});
    ordered_json order = ordered_json::object(); // member order is insertion order, not sorted
    order["z"] = 1;
    order["a"] = 2;
    const Case cases[] = {
        {xy, R"({"x":true,"y":[1,2]})", R"({\"x\":true,\"y\":[1,2]})"},
        {order, R"({"z":1,"a":2})", R"({\"z\":1,\"a\":2})"},
        {ordered_json::object(), "{}", "{}"},
        {ordered_json::array(), "[]", "[]"},
        {ordered_json::array({ordered_json::object(), ordered_json::array()}), "[{},[]]", "[{},[]]"},
        {-2147483647 - 1, "-2147483648", "-2147483648"},
        {2147483647, "2147483647", "2147483647"},
        {"", R"("")", R"(\"\")"},
        {"x", R"("x")", R"(\"x\")"},
        {"é✓", "\"é✓\"", "\\\"é✓\\\""},
        {false, "false", "false"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utilities::ConvertToJsonString(c.data, false), c.plain);
        EXPECT_EQ(Utilities::ConvertToJsonString(c.data, true), c.escaped);
    }
}

// The library's own dump() would double the backslash, so it cannot stand in for this writer.
TEST(JsonWriter, StringsAreWrittenAsTheyAreWithoutEscaping) {
    // The writer's contract: ids reach it unescaped. A backslash stays one backslash.
    EXPECT_EQ(Utilities::ConvertToJsonString(ordered_json("a\\b"), false), "\"a\\b\"");
}

namespace {
// Text of every kind a player's data can carry: ASCII, Latin, CJK, and characters outside the BMP.
const char* const MixedTexts[] = {
    "",
    "plain ascii {\"key\":1}",
    "Größe, été, ñandú",
    "色を塗る",
    "emoji 🎨🖌️ and 𝄞 (U+1D11E)",
    "\U0010FFFF\U00010000\uE000\uD7FF\uFFFD",
    ExampleSaveText,
};
} // namespace

TEST(Scrambling, RoundTripsWithTheSameKey) {
    // The keys lie on both sides of 0x400, where surrogates start to change kind, and include
    // values with bits above the low 16: 0x12345 acts as 0x2345 and -1 as 0xFFFF.
    for (int key : {1, 0x2A, 0x155, 0x3FF, 0x400, 0x1234, 0x7FFF, 0xFFFF, -1, 0x12345}) {
        for (const char* text : MixedTexts) {
            const std::string scrambled = Utilities::EncryptDecrypt(text, key);
            EXPECT_EQ(Utilities::EncryptDecrypt(scrambled, key), text) << "key " << key << ": " << text;
            // The number of code units stays the same, but the number of bytes may not: 'a'
            // (U+0061) XOR 0x1234 is U+1255, which takes three bytes instead of one.
            EXPECT_EQ(Utf::ToUtf16(scrambled).size(), Utf::ToUtf16(text).size()) << "key " << key;
        }
    }
}

TEST(Scrambling, ChangesEveryCodeUnitWhenTheLowBitsAreNotZero) {
    // The emoji text, which mixes ASCII with surrogate pairs. It is compared unit by unit, since a
    // single character can span two units.
    const std::u16string plain = Utf::ToUtf16(MixedTexts[4]);
    for (int key : {1, 0x3FF, 0x10001}) {
        const std::u16string scrambled = Utf::ToUtf16(Utilities::EncryptDecrypt(MixedTexts[4], key));
        // The loop indexes both strings by the length of one, so a difference in length has to end
        // the test here.
        ASSERT_EQ(scrambled.size(), plain.size());
        for (size_t i = 0; i < plain.size(); ++i)
            EXPECT_NE(scrambled[i], plain[i]) << "key " << key << " unit " << i;
    }
}

TEST(Scrambling, OnlyTheLow16BitsOfTheKeyCount) {
    EXPECT_EQ(Utilities::EncryptDecrypt(ExampleSaveText, 0x10041),
              Utilities::EncryptDecrypt(ExampleSaveText, 0x41));
    // The low 16 bits of 0x30000 are zero, so the text comes back unscrambled.
    EXPECT_EQ(Utilities::EncryptDecrypt(ExampleSaveText, 0x30000), ExampleSaveText);
    // 0x41 XOR 3 is 0x42.
    EXPECT_EQ(Utilities::EncryptDecrypt("A", 3), "B");
}

TEST(Scrambling, KeyBelow0x400NeverMakesASurrogate) {
    // Every BMP character that is not a surrogate, then a few pairs.
    std::u16string all;
    // The counter is wider than 16 bits; a char16_t would wrap from 0xFFFF to 0 and the loop would
    // not end.
    for (char32_t c = 1; c <= 0xFFFF; ++c)
        if (!Utf::IsSurrogate(char16_t(c)))
            all += char16_t(c);
    all += u"\U0001F3A8\U0010FFFF\U00010000";
    const std::string text = Utf::ToUtf8(all);
    ASSERT_TRUE(Utf::IsValidUtf8(text));
    // Such keys change only the low ten bits, while the top six decide whether a unit is a high
    // surrogate, a low one or neither. 0xD83C XOR 0x3FF is 0xDBC3, still a high surrogate, so each
    // pair stays a pair.
    for (int key : {1, 0x155, 0x2AA, 0x3FF}) {
        ASSERT_TRUE(Utilities::KeyKeepsTextValid(key));
        const std::string scrambled = Utilities::EncryptDecrypt(text, key);
        EXPECT_TRUE(Utf::IsValidUtf8(scrambled)) << "key " << key;
        const std::u16string units = Utf::ToUtf16(scrambled);
        const size_t surrogates = size_t(std::count_if(units.begin(), units.end(), Utf::IsSurrogate));
        EXPECT_EQ(surrogates, 6u) << "only the three pairs, still pairs; key " << key;
        EXPECT_EQ(Utilities::EncryptDecrypt(scrambled, key), text);
    }
}

TEST(Scrambling, KeysOutsideTheSafeRangeMayMakeLoneSurrogatesYetStillRoundTrip) {
    // Zero would leave the text as it is. 0x400 is the first key that flips a bit above the low
    // ten: it turns the high surrogate 0xD800 into the low one 0xDC00. 0x10000 has nothing in its
    // low 16 bits.
    EXPECT_FALSE(Utilities::KeyKeepsTextValid(0));
    EXPECT_FALSE(Utilities::KeyKeepsTextValid(0x400));
    EXPECT_FALSE(Utilities::KeyKeepsTextValid(0x10000));
    // 'a' (U+0061) XOR 0xD800 is U+D861, a lone high surrogate.
    const std::string scrambled = Utilities::EncryptDecrypt("a", 0xD800);
    EXPECT_FALSE(Utf::IsValidUtf8(scrambled));
    EXPECT_EQ(Utf::ToUtf16(scrambled), std::u16string(1, char16_t(0xD861)));
    // This works because the lone surrogate is kept as the bytes ED A1 A1; a replacement character
    // in its place would lose the letter.
    EXPECT_EQ(Utilities::EncryptDecrypt(scrambled, 0xD800), "a");
}
