#pragma once
// The state the durability child saves: a counter and a payload derived from it, large enough
// that a save takes a measurable time. A section is
// consistent when its payload is the one its counter gives.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace TestSupport {

constexpr const char* DurabilitySaveId = "durability";

inline std::string DurabilityPayload(int64_t counter, size_t size) {
    std::string payload;
    for (int64_t i = 0; payload.size() < size; ++i) {
        if (!payload.empty())
            payload += ';';
        payload += std::to_string(counter * 31 + i);
    }
    return payload;
}

inline nlohmann::ordered_json DurabilitySection(int64_t counter, size_t size) {
    nlohmann::ordered_json s = nlohmann::ordered_json::object();
    s["counter"] = counter;
    s["payload"] = DurabilityPayload(counter, size);
    return s;
}

// The counter of a consistent section; none otherwise.
inline std::optional<int64_t> DurabilityCounter(const nlohmann::ordered_json& section, size_t size) {
    if (!section.is_object() || !section.contains("counter") || !section["counter"].is_number_integer() ||
        !section.contains("payload") || !section["payload"].is_string())
        return std::nullopt;
    int64_t counter = section["counter"].get<int64_t>();
    if (section["payload"].get<std::string>() != DurabilityPayload(counter, size))
        return std::nullopt;
    return counter;
}

} // namespace TestSupport
