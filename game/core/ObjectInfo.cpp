/*
 * Assigns all three fields on every call, so parsing into a used record also clears a name or task
 * line that the new entry lacks.
 */
#include "game/core/ObjectInfo.h"

namespace brittle {

void ObjectInfo::ParseJSON(const engine::JsonNode& jsonNode) {
    id = jsonNode["id"].AsString();
    const engine::JsonNode nameNode = jsonNode["name"];
    name = nameNode.IsNone() ? LocalizedString() : LocalizedString(nameNode);
    const engine::JsonNode taskNode = jsonNode["taskName"];
    taskName = taskNode.IsNone() ? LocalizedString() : LocalizedString(taskNode);
}

}  // namespace brittle
