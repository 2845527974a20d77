/*
 * Turns a save document into file bytes and back. On the way in, the bytes pass a UTF-8 check, the
 * XOR and a JSON parse, and the first stage that fails ends the chain with its reason. On the way
 * out, DocumentText picks a text for the document and Encode scrambles it.
 */
#include "save/SaveFileCodec.h"

#include "common/Utf.h"

namespace Cobaltine {
namespace {
std::nullopt_t Fail(std::string* error, std::string why) {
    if (error)
        *error = std::move(why);
    return std::nullopt;
}
} // namespace

std::string SaveFileCodec::Encode(std::string_view jsonText) {
    return Utilities::EncryptDecrypt(jsonText, Key);
}

std::optional<std::string> SaveFileCodec::DecodeText(std::string_view fileBytes, std::string* error) {
    if (!Utf::IsValidUtf8(fileBytes))
        return Fail(error, "the file is not UTF-8 text");
    // XOR with the same key undoes itself, so this is the very call Encode makes.
    return Utilities::EncryptDecrypt(fileBytes, Key);
}

std::optional<nlohmann::ordered_json> SaveFileCodec::ParseDocument(std::string_view jsonText,
                                                                   std::string* error) {
    // The false turns exceptions off: bad text gives a discarded value, tested next.
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(jsonText, nullptr, false);
    if (document.is_discarded())
        return Fail(error, "the text is not JSON");
    if (!document.is_object())
        return Fail(error, "the JSON text is not an object");
    return document;
}

std::optional<nlohmann::ordered_json> SaveFileCodec::DecodeDocument(std::string_view fileBytes,
                                                                    std::string* error) {
    std::optional<std::string> text = DecodeText(fileBytes, error);
    if (!text)
        return std::nullopt;
    return ParseDocument(*text, error);
}

std::string SaveFileCodec::DocumentText(const nlohmann::ordered_json& document, bool* usedEscapedForm) {
    std::string text = Utilities::ConvertToJsonString(document, false);
    nlohmann::ordered_json back = nlohmann::ordered_json::parse(text, nullptr, false);
    const bool same = !back.is_discarded() && back == document;
    if (usedEscapedForm)
        *usedEscapedForm = !same;
    if (same)
        return text;
    // With replace, invalid UTF-8 becomes U+FFFD; the default handler would throw in the middle of
    // a save.
    return document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace Cobaltine
