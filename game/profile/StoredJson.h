#pragma once
// Reading the profile's stored values back from the key/value store.

#include <string>
#include <string_view>

#include "platform/json/Json.h"

namespace brittle {

// The parsed value of key, or none when the key is absent. A value that is no JSON is treated as absent too
// (so the defaults apply and the game stays playable), with a warning naming the key; it is not deleted, and
// the next save of that part replaces it.
engine::JsonNode ReadStoredJson(std::string_view key);

// Joins record forms into a stored list: {"NAME":[FORM,FORM,...]}.
template <class Records>
std::string StoredList(std::string_view name, const Records& records) {
    std::string out = "{";
    engine::json::AppendQuoted(out, name);
    out += ":[";
    bool first = true;
    for (const auto& record : records) {
        if (!first) out += ',';
        first = false;
        out += record->GetJSON();
    }
    out += "]}";
    return out;
}

}  // namespace brittle
