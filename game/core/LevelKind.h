#pragma once
// A level's rule: what wins and what loses.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/json/Json.h"

namespace brittle {

enum class LevelKind : int32_t { Regular = 0, Bomb = 1, Time = 2, Chain = 3, Fragile = 4 };

inline constexpr int kLevelKindCount = 5;

// "Regular", "Bomb", "Time", "Chain", "Fragile"; an empty text for a value outside the enumeration.
std::string_view LevelKindName(LevelKind kind);

// A kind name (case-sensitive) or the decimal value of a kind ("1" gives Bomb). Anything else, including a
// number that is no kind's value, gives nothing.
std::optional<LevelKind> ParseLevelKind(std::string_view text);

// A content node as a kind: a text as ParseLevelKind reads it, or a JSON number that is a kind's value.
std::optional<LevelKind> ReadLevelKind(const engine::JsonNode& node);

}  // namespace brittle
