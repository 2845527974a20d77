#pragma once
// The save file's text helpers: the JSON text writer and the character scrambling.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Cobaltine {

struct Utilities {
    // Writes data as compact JSON text with no white space: objects in member order, arrays in
    // order, strings as they are between quotes, booleans as true/false, integers in decimal.
    // Keys and strings are NOT escaped: callers only write ids that hold no quote, backslash or
    // control character. With addQuoteEscapes every quote is written as \" so the whole result can
    // sit inside a quoted string. Floating-point numbers (never in the save file) are written in
    // their shortest round-trip form; a null value, which no saveable produces, is written as null.
    static std::string ConvertToJsonString(const nlohmann::ordered_json& data, bool addQuoteEscapes);

    // XORs every UTF-16 code unit of the text with the low 16 bits of key; the same call undoes
    // it. Text comes in and goes out as UTF-8 (see Utf.h for invalid input and lone surrogates).
    // The output has as many UTF-16 code units as the input.
    //
    // Choosing the key: a key whose low 16 bits are below 0x400 and not 0 only flips the low ten
    // bits of each unit, so a unit that is not a surrogate never becomes one and a surrogate pair
    // stays a pair: scrambled valid text is still valid UTF-8. Other keys still round-trip through
    // this class, but their output may hold lone surrogates, which strict UTF-8 readers refuse.
    static std::string EncryptDecrypt(std::string_view utf8Text, int key);
    static constexpr bool KeyKeepsTextValid(int key) {
        const unsigned k = unsigned(key) & 0xFFFFu;
        return k != 0 && k < 0x400u;
    }
};

} // namespace Cobaltine
