/*
 * Assigns both fields on every call, so a reused record keeps nothing of its previous entry.
 */
#include "game/core/NamedInfo.h"

namespace brittle {

void NamedInfo::ParseJSON(const engine::JsonNode& jsonNode) {
    id = jsonNode["id"].AsString();
    const engine::JsonNode nameNode = jsonNode["name"];
    name = nameNode.IsNone() ? LocalizedString() : LocalizedString(nameNode);
}

}  // namespace brittle
