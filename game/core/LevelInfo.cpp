#include "game/core/LevelInfo.h"

#include "game/core/MyUtils.h"

namespace brittle {

namespace {

// A colour member, or opaque black when it is missing or no colour text (the catalogue check refuses both).
engine::Color ReadColor(const engine::JsonNode& entry, const char* member) {
    const engine::JsonNode node = entry[member];
    if (node.IsString() && MyUtils::IsHexColor(node.AsString())) return MyUtils::HexToColor(node.AsString());
    return {0, 0, 0, 1};
}

}  // namespace

void LevelInfo::ParseJSON(const engine::JsonNode& jsonNode) {
    if (auto parsed = ReadLevelKind(jsonNode["kind"])) kind = *parsed;
    if (jsonNode.Has("hits")) hitsCount = jsonNode["hits"].AsInt();
    if (jsonNode.Has("time")) time = jsonNode["time"].AsFloat();
    coins = jsonNode["coins"].AsInt();
    objectId = jsonNode["object"].AsString();
    treasureId = jsonNode["treasure"].AsString();
    hammerId = jsonNode["hammer"].AsString();
    backColor = ReadColor(jsonNode, "back");
    rimColor = ReadColor(jsonNode, "rim");
}

}  // namespace brittle
