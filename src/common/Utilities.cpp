/*
 * Writes JSON as text by recursing into one growing string, and scrambles text by XOR on its
 * UTF-16 units. The two jobs share no state and neither calls the other.
 */
#include "common/Utilities.h"

#include "common/Utf.h"

namespace Cobaltine {
namespace {

// The same quote text is passed down to every level, so nested keys and strings are quoted alike.
void Write(const nlohmann::ordered_json& data, std::string_view quote, std::string& out) {
    switch (data.type()) {
    case nlohmann::ordered_json::value_t::object: {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : data.items()) {
            if (!first)
                out += ',';
            first = false;
            out += quote;
            out += key;
            out += quote;
            out += ':';
            Write(value, quote, out);
        }
        out += '}';
        return;
    }
    case nlohmann::ordered_json::value_t::array: {
        out += '[';
        bool first = true;
        for (const auto& item : data) {
            if (!first)
                out += ',';
            first = false;
            Write(item, quote, out);
        }
        out += ']';
        return;
    }
    case nlohmann::ordered_json::value_t::string:
        out += quote;
        out += data.get_ref<const std::string&>();
        out += quote;
        return;
    case nlohmann::ordered_json::value_t::boolean:
        out += data.get<bool>() ? "true" : "false";
        return;
    default:
        // Integers in decimal with a leading '-', floats shortest round-trip, null as null.
        out += data.dump();
        return;
    }
}

} // namespace

std::string Utilities::ConvertToJsonString(const nlohmann::ordered_json& data, bool addQuoteEscapes) {
    std::string out;
    // The escaped quote is two characters, a backslash and a quote, so {"a":1} comes out as
    // {\"a\":1}.
    Write(data, addQuoteEscapes ? std::string_view("\\\"") : std::string_view("\""), out);
    return out;
}

std::string Utilities::EncryptDecrypt(std::string_view utf8Text, int key) {
    // Going through unsigned keeps negative keys well defined: -1 gives 0xFFFF.
    const char16_t k = char16_t(unsigned(key) & 0xFFFFu);
    std::u16string units = Utf::ToUtf16(utf8Text);
    // A second XOR with the same k restores the unit: with key 3, 0x41 becomes 0x42, and 0x42
    // becomes 0x41 again.
    for (char16_t& u : units)
        u = char16_t(u ^ k);
    return Utf::ToUtf8(units);
}

} // namespace Cobaltine
