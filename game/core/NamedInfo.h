#pragma once
// The shape shared by the catalogue's hammers, treasures and gems: an id and a localized name, read from a
// named entry {"id": ..., "name": {LANGUAGE: TEXT, ...}}.

#include <string>

#include "game/localization/LocalizedString.h"
#include "platform/json/Json.h"

namespace brittle {

struct NamedInfo {
    std::string id;        // compared exactly (case-sensitive)
    LocalizedString name;  // empty (no key, no languages) when the entry has no "name"

    NamedInfo() = default;
    explicit NamedInfo(const engine::JsonNode& jsonNode) { ParseJSON(jsonNode); }

    // "id" (text) -> id; "name" (object of language codes and texts) -> name.
    void ParseJSON(const engine::JsonNode& jsonNode);
};

}  // namespace brittle
