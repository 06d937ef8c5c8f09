/*
 * Converts level kinds to and from names and numbers. Numeric input, from text or JSON, ends in
 * FromValue, which checks the range before the cast to the enumeration.
 */
#include "game/core/LevelKind.h"

#include <array>
#include <cmath>

namespace brittle {

namespace {
// The position is the enumeration value, so a new kind needs its name at the matching place and a
// larger kLevelKindCount.
constexpr std::array<std::string_view, kLevelKindCount> kNames = {"Regular", "Bomb", "Time", "Chain",
                                                                  "Fragile"};

std::optional<LevelKind> FromValue(int64_t value) {
    if (value < 0 || value >= kLevelKindCount) return std::nullopt;
    return static_cast<LevelKind>(value);
}
}  // namespace

std::string_view LevelKindName(LevelKind kind) {
    const auto value = static_cast<int32_t>(kind);
    if (value < 0 || value >= kLevelKindCount) return {};
    return kNames[static_cast<std::size_t>(value)];
}

std::optional<LevelKind> ParseLevelKind(std::string_view text) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == text) return static_cast<LevelKind>(i);
    // Reached when no name matched: "3" gives Chain, while "5" is a valid integer that FromValue
    // refuses.
    int64_t value = 0;
    if (engine::ParseInt(text, value)) return FromValue(value);
    return std::nullopt;
}

std::optional<LevelKind> ReadLevelKind(const engine::JsonNode& node) {
    if (node.IsString()) return ParseLevelKind(node.AsString());
    if (node.IsNumber()) {
        const double value = node.AsDouble();
        // Refuses fractions such as 1.5, and NaN too, which is unequal to everything.
        if (value != std::floor(value)) return std::nullopt;
        // Limited before the cast, since converting a double beyond the int64_t range is
        // undefined. 1e300 becomes 5 and -7 becomes -1, and FromValue refuses both.
        return FromValue(
            static_cast<int64_t>(value < -1 ? -1 : (value > kLevelKindCount ? kLevelKindCount : value)));
    }
    return std::nullopt;
}

}  // namespace brittle
