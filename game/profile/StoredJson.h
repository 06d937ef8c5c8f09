#pragma once
// Reading the profile's stored values back from the key/value store.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/json/Json.h"

namespace brittle {

// The parsed value of key, or none when the key is absent. Every value the game stores is a JSON object, so
// a value that is no JSON, or JSON of another type (an array, a number, a text), is treated as absent too
// (so the defaults apply and the game stays playable), with a warning naming the key; it is not deleted,
// and it stays as it is until the player changes that part of the progress (the next save of the key).
engine::JsonNode ReadStoredJson(std::string_view key);

// Whether member `member` of a stored object is absent, or a whole number in [low, high]. Anything else (a
// number out of range, a fraction, a value of another type) is a warning naming the key, the element (when
// `element` is 0 or more) and the member, and false: the reader then keeps the defaults of that part.
bool StoredNumberFits(std::string_view key, int element, const engine::JsonNode& object,
                      std::string_view member, int64_t low, int64_t high);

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
