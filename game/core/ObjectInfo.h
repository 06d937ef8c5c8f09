#pragma once
// One breakable object of the catalogue, read from an entry of the "objects" resource. Its id is also the
// name of its template "Objects/" + id. Read-only after start-up.

#include <string>

#include "game/localization/LocalizedString.h"
#include "platform/json/Json.h"

namespace brittle {

struct ObjectInfo {
    std::string id;            // compared exactly (case-sensitive)
    LocalizedString name;      // the object's name
    LocalizedString taskName;  // the task line shown at the start of a level

    ObjectInfo() = default;
    explicit ObjectInfo(const engine::JsonNode& jsonNode) { ParseJSON(jsonNode); }

    // "id" -> id; "name", "taskName" (objects of language codes and texts) -> the localized names; a missing
    // one gives an empty LocalizedString, which shows as empty text in every language.
    void ParseJSON(const engine::JsonNode& jsonNode);
};

}  // namespace brittle
