#pragma once
// One level of the catalogue, read from an entry of the "levels" resource. Read-only after start-up.

#include <cstdint>
#include <string>

#include "game/core/LevelKind.h"
#include "platform/core/Math.h"
#include "platform/json/Json.h"

namespace brittle {

class LevelInfo {
public:
    LevelKind kind = LevelKind::Regular;
    int32_t hitsCount = 0;                // taps a Bomb level allows; 0 when not given
    float time = 0;                       // time limit of a Time level in seconds; 0 when not given
    int32_t coins = 0;                    // coins paid for a win
    std::string objectId;                 // the ObjectInfo to smash, also the template "Objects/" + id
    std::string treasureId;               // a GemInfo id where the kind hides a gem, else a TreasureInfo id
    std::string hammerId;                 // the hammer template "Hammers/" + id
    engine::Color backColor{0, 0, 0, 1};  // camera background, window and fade backdrop; alpha 1
    engine::Color rimColor{0, 0, 0, 1};   // "_RimColor" of the ground and the object; alpha 1

    LevelInfo() = default;  // all fields zero or empty
    explicit LevelInfo(const engine::JsonNode& jsonNode) { ParseJSON(jsonNode); }

    // Reads a level entry. Members, in reading order:
    //   "kind"     kind name (case-sensitive) or value, as text or number   required
    //   "hits"     integer, read only when present                           else 0
    //   "time"     number, "." as separator, read only when present          else 0
    //   "coins"    integer                                                   else 0
    //   "object", "treasure", "hammer"   texts                               required to play the level
    //   "back", "rim"   six hexadecimal digits, red, green, blue, no "#"     required
    // An integer or number member whose text is no number reads as 0. Faults are the catalogue check's to
    // report (CheckCatalogue): what cannot be read leaves its field as it was (a colour: opaque black).
    void ParseJSON(const engine::JsonNode& jsonNode);
};

}  // namespace brittle
