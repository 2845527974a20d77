/*
 * Checks the save codec in both directions: text to scrambled bytes and back, bytes to a parsed
 * document or a reason for refusal, and a document to text. The tests share one compact JSON
 * sample, whose key order and spacing are those the document writer produces, so results can be
 * compared as exact strings.
 */
#include "save/SaveFileCodec.h"
#include "common/Utf.h"

#include <gtest/gtest.h>

using Cobaltine::SaveFileCodec;

namespace {
const std::string Example =
    R"({"game_manager":{"levels":[{"key":"a","data":{"colored_regions":"0;5;3","is_completed":false}}],)"
    R"("awarded":"","unlocked":""},"currency_manager":{"amounts":{"coins":20,"hints":3}}})";
}

TEST(SaveFileCodec, ScramblesEveryCodeUnitAndDecodesBack) {
    // Non-ASCII and a character beyond the basic plane pass through unchanged.
    const std::string text = Example + "\xC3\xA9\xF0\x9F\x8E\xA8";
    std::string bytes = SaveFileCodec::Encode(text);
    ASSERT_TRUE(Cobaltine::Utf::IsValidUtf8(bytes));
    // Compared in UTF-16 code units, not bytes: the last two characters take one and two units,
    // and scrambling must change each unit while keeping their number.
    std::u16string in = Cobaltine::Utf::ToUtf16(text), out = Cobaltine::Utf::ToUtf16(bytes);
    ASSERT_EQ(in.size(), out.size());
    for (size_t i = 0; i < in.size(); ++i)
        EXPECT_NE(in[i], out[i]) << "code unit " << i;
    EXPECT_EQ(SaveFileCodec::DecodeText(bytes), text);
}

TEST(SaveFileCodec, DecodeDocumentRefusesWhatIsNotASave) {
    struct Case {
        std::string bytes;
        std::string why;
    };
    // The cases follow the stages of decoding: valid UTF-8, then JSON, then an object at the top.
    // The second sample lacks only its closing brace.
    const Case cases[] = {
        {std::string("\xFF\xFE{}", 4), "the file is not UTF-8 text"},
        {SaveFileCodec::Encode(Example.substr(0, Example.size() - 1)), "the text is not JSON"},
        {SaveFileCodec::Encode("[1,2]"), "the JSON text is not an object"},
        {Example, "the text is not JSON"}, // a file that was never scrambled
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(SaveFileCodec::DecodeDocument(c.bytes, &why));
        EXPECT_EQ(why, c.why);
    }
    auto document = SaveFileCodec::DecodeDocument(SaveFileCodec::Encode(Example));
    ASSERT_TRUE(document);
    EXPECT_EQ((*document)["currency_manager"]["amounts"]["coins"], 20);
}

TEST(SaveFileCodec, DocumentTextIsTheWritersTextUnlessItCannotBeReadBack) {
    auto document = SaveFileCodec::ParseDocument(Example);
    ASSERT_TRUE(document);
    // Starts as true so that the false expected below proves the call sets the flag.
    bool escaped = true;
    EXPECT_EQ(SaveFileCodec::DocumentText(*document, &escaped), Example);
    EXPECT_FALSE(escaped);

    // Written raw, the quote inside the value would end the string early, so this text has to be
    // escaped to parse back to the same document.
    nlohmann::ordered_json quoted = {{"ids", "a\"b\\c"}};
    std::string text = SaveFileCodec::DocumentText(quoted, &escaped);
    EXPECT_TRUE(escaped);
    EXPECT_EQ(text, R"({"ids":"a\"b\\c"})");
    EXPECT_EQ(SaveFileCodec::ParseDocument(text), quoted);
}
