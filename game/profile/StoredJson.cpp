/*
 * Reads the profile's stored values in two stages: one function turns a key's text into a JSON
 * object or none, the other checks a single number in such an object before a reader takes it.
 * Problems end in a logged warning and a return value, and neither function writes to the store.
 */
#include "game/profile/StoredJson.h"

#include "platform/core/Excerpt.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace brittle {

engine::JsonNode ReadStoredJson(std::string_view key) {
    const auto text = engine::Store().GetText(key);
    // A key that was never stored is normal, so it gives none without a warning.
    if (!text) return {};
    std::string error;
    engine::JsonNode node = engine::JsonNode::Parse(*text, &error);
    if (node.IsNone()) {
        engine::Log::Warning("Stored value of \"{}\" is not readable ({}); using the defaults instead", key,
                             error);
        return {};
    }
    if (!node.IsObject()) {
        engine::Log::Warning("Stored value of \"{}\" is not a JSON object ({}); using the defaults instead",
                             key, engine::Excerpt(*text));
        return {};
    }
    return node;
}

bool StoredNumberFits(std::string_view key, int element, const engine::JsonNode& object,
                      std::string_view member, int64_t low, int64_t high) {
    const engine::JsonNode value = object[member];
    // Absent passes silently, but an explicit null is not none: it fails below and is reported as
    // "null".
    if (value.IsNone()) return true;
    const std::optional<int64_t> number = value.AsWholeNumber();
    if (number && *number >= low && *number <= high) return true;
    // An element of 2 gives: element 2 of "KEY"; a negative one gives just "KEY".
    const std::string where = element >= 0
                                  ? "element " + std::to_string(element) + " of \"" + std::string(key) + "\""
                                  : "\"" + std::string(key) + "\"";
    engine::Log::Warning(
        "Stored value of {}: \"{}\" is {}, not a whole number from {} to {}; using the defaults "
        "instead",
        where, member,
        engine::Excerpt(value.IsString()   ? '"' + value.AsString() + '"'
                        : value.IsObject() ? std::string("an object")
                        : value.IsArray()  ? std::string("an array")
                        : value.IsNull()   ? std::string("null")
                                           : value.AsString()),
        low, high);
    return false;
}

}  // namespace brittle
