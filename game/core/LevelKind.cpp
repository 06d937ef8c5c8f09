/*
 * Turns kinds written in content into enumeration values and finds their rules in kLevelKindRules,
 * which a compile-time check holds in value order so that a kind can serve as its index. Names are
 * tried before numbers.
 */
#include "game/core/LevelKind.h"

#include <cmath>

namespace brittle {

namespace {

// The table is indexed by the kind's value.
constexpr bool InValueOrder() {
    for (int i = 0; i < kLevelKindCount; ++i)
        if (static_cast<int>(kLevelKindRules[static_cast<std::size_t>(i)].kind) != i) return false;
    return true;
}
static_assert(InValueOrder());

bool IsKindValue(int64_t value) {
    return value >= 0 && value < kLevelKindCount;
}

}  // namespace

// Indexes without a range test, which is why LevelKindName tests the value first.
const LevelKindRules& RulesOf(LevelKind kind) {
    return kLevelKindRules[static_cast<std::size_t>(kind)];
}

std::string_view LevelKindName(LevelKind kind) {
    if (!IsKindValue(static_cast<int32_t>(kind))) return {};
    return RulesOf(kind).name;
}

std::optional<LevelKind> ParseLevelKind(std::string_view text) {
    for (const LevelKindRules& rules : kLevelKindRules)
        if (rules.name == text) return rules.kind;
    int64_t value = 0;
    if (engine::ParseInt(text, value) && IsKindValue(value)) return static_cast<LevelKind>(value);
    return std::nullopt;
}

std::optional<LevelKind> ReadLevelKind(const engine::JsonNode& node) {
    if (node.IsString()) return ParseLevelKind(node.AsString());
    if (node.IsNumber()) {
        const double value = node.AsDouble();
        if (value != std::floor(value)) return std::nullopt;
        // Clamping comes before the cast because converting a double too large for int64_t is
        // undefined: 1e30 becomes 5 and -7 becomes -1, both refused by IsKindValue, while 3.0
        // stays 3 and gives Chain.
        const auto clamped =
            static_cast<int64_t>(value < -1 ? -1 : (value > kLevelKindCount ? kLevelKindCount : value));
        if (IsKindValue(clamped)) return static_cast<LevelKind>(clamped);
    }
    return std::nullopt;
}

}  // namespace brittle
