#pragma once
// The bytes of the save file and back.
//
// File = UTF-8 of the scrambled text, no byte-order mark; scrambled text = the JSON text with
// every UTF-16 code unit XORed with Key (Utilities::EncryptDecrypt). Key is below 0x400 and not 0,
// so scrambling only flips the low ten bits of a unit: no character becomes a surrogate, and the
// scrambled form of valid text is always valid UTF-8.
//
// Used by the save manager and the tintwork-save support tool. Pure functions, any thread.
#include "common/Utilities.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Cobaltine {

class SaveFileCodec {
public:
    static constexpr int32_t Key = 0x2C7;
    static_assert(Utilities::KeyKeepsTextValid(Key));

    // The file bytes of a JSON text.
    static std::string Encode(std::string_view jsonText);
    // The JSON text held by file bytes: none (with the reason in error) when the bytes are not
    // strict UTF-8, which a file written by Encode always is.
    static std::optional<std::string> DecodeText(std::string_view fileBytes, std::string* error = nullptr);
    // The document held by file bytes: a JSON object, or none (with the reason in error) when the
    // bytes are not UTF-8, the text is not JSON, or the JSON is not an object.
    static std::optional<nlohmann::ordered_json> DecodeDocument(std::string_view fileBytes,
                                                                std::string* error = nullptr);
    // Parses a JSON text that must hold one object (white space around it allowed).
    static std::optional<nlohmann::ordered_json> ParseDocument(std::string_view jsonText,
                                                               std::string* error = nullptr);
    // The text the save manager writes for a document: the app's own writer, whose output is read
    // back to make sure it means the same document. If it does not (a string holding a quote, a
    // backslash or a control character, which the writer does not escape), the escaped compact
    // form is used instead, so a save never writes a file that cannot be read.
    static std::string DocumentText(const nlohmann::ordered_json& document, bool* usedEscapedForm = nullptr);
};

} // namespace Cobaltine
