/*
 * Turns a stored text into a JSON node, with one empty result for both a missing key and
 * unreadable text.
 */
#include "game/profile/StoredJson.h"

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace brittle {

engine::JsonNode ReadStoredJson(std::string_view key) {
    const auto text = engine::Store().GetText(key);
    // An absent key is an ordinary case, so it returns before the parse and logs no warning.
    if (!text) return {};
    std::string error;
    engine::JsonNode node = engine::JsonNode::Parse(*text, &error);
    if (node.IsNone())
        engine::Log::Warning("Stored value of \"{}\" is not readable ({}); using the defaults instead", key,
                             error);
    return node;
}

}  // namespace brittle
