/*
 * Builds template paths by appending an id, its case unchanged, to a fixed folder; an empty id
 * leaves just the folder.
 */
#include "game/core/ResourcePaths.h"

namespace brittle {

std::string ObjectTemplatePath(std::string_view objectId) {
    return kObjectsPath + std::string(objectId);
}

std::string HammerTemplatePath(std::string_view hammerId) {
    return kHammersPath + std::string(hammerId);
}

std::string TreasureTemplatePath(std::string_view treasureId) {
    return kTreasuresPath + std::string(treasureId);
}

std::string GemTemplatePath(std::string_view gemId) {
    return kGemsPath + std::string(gemId);
}

std::string GemPartsTemplatePath(std::string_view gemId) {
    return GemTemplatePath(gemId) + kGemPartsSuffix;
}

// A kind that hides no gem takes the treasure path without looking at findCanShatter. Otherwise id
// "ruby" gives "Treasures/Gems/ruby", or "Treasures/Gems/ruby_Parts" where the find can shatter.
std::string FindTemplatePath(LevelKind kind, std::string_view treasureId) {
    const LevelKindRules& rules = RulesOf(kind);
    if (!rules.hidesGem) return TreasureTemplatePath(treasureId);
    return rules.findCanShatter ? GemPartsTemplatePath(treasureId) : GemTemplatePath(treasureId);
}

std::string ProgressIndicatorPath(LevelKind kind) {
    return kProgressIndicatorPath + std::string(LevelKindName(kind));
}

}  // namespace brittle
