#pragma once
// A level's kind and the rules that come with it, in one table: what it hides, what it counts, what a win
// and a loss mean, what the task line and the lose panel say. The level, the HUD, the panels, the profile,
// the content check and the bot read a kind's rules from here; only code whose behaviour differs in ways a
// table cannot hold (the chain's blinking piece, the bomb's explosion) names a kind itself.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/json/Json.h"

namespace brittle {

enum class LevelKind : int32_t { Regular = 0, Bomb = 1, Time = 2, Chain = 3, Fragile = 4 };

inline constexpr int kLevelKindCount = 5;

// What a player strikes to win.
enum class LevelTarget {
    AnyPiece,       // every piece must go, in any order
    BlinkingPiece,  // the one blinking piece, then the next (the rest of the object is blown off at the end)
    Bomb,           // the bomb inside, reached through the pieces in front of it: it blows the object apart
};

// What {0} of the task line is.
enum class TaskArgument { None, ObjectTaskName, AllowedTaps, TimeLimit };

// At the end of a frame (all: every piece is broken; taps: the level's taps; elapsed: seconds since play
// started), a level whose target is AnyPiece or Bomb is
//   won   when all, and taps <= "hits" if it counts taps, and elapsed <= "time" if it has a time limit;
//   lost  when it counts taps and not all and taps >= "hits", or it has a time limit and elapsed > "time",
//         or its find can shatter and not all and the find is shattered.
// A BlinkingPiece level is won when the blinking piece and every chain piece are broken, lost when a break
// leaves the blinking piece whole.
//
//   kind     hides     counts taps  time limit  target         find shatters  lose panel
//   Regular  treasure  -            -           any piece      -              (never lost)
//   Bomb     gem       yes          -           the bomb       -              out of taps
//   Time     treasure  -            yes         any piece      -              out of time
//   Chain    treasure  -            -           blinking piece -              a wrong piece
//   Fragile  gem       -            -           any piece      yes            the gem shattered
struct LevelKindRules {
    LevelKind kind;
    std::string_view name;  // as the catalogue writes it; also names the HUD's indicator (ResourcePaths.h)
    bool hidesGem;          // the find is a gem of "gems" (else a treasure of "treasures")
    bool countsTaps;        // "hits" (> 0) taps allowed; every tap decides, not only breaks
    bool hasTimeLimit;      // "time" (> 0) seconds after the start countdown; every frame past it decides
    LevelTarget target;
    bool findCanShatter;       // the find lies in pieces among the object's ("_Parts"): a tap may strike it
    std::string_view taskKey;  // the task line's string
    TaskArgument taskArgument;
    std::string_view loseKey;  // the lose panel's reason; empty for a kind that cannot be lost

    bool CanBeLost() const { return !loseKey.empty(); }
};

inline constexpr std::array<LevelKindRules, kLevelKindCount> kLevelKindRules = {{
    {LevelKind::Regular, "Regular", false, false, false, LevelTarget::AnyPiece, false,
     "ProgressIndicator_Regular_Description", TaskArgument::ObjectTaskName, ""},
    {LevelKind::Bomb, "Bomb", true, true, false, LevelTarget::Bomb, false,
     "ProgressIndicator_Bomb_Description", TaskArgument::AllowedTaps, "LosePanel_Description_Bomb"},
    {LevelKind::Time, "Time", false, false, true, LevelTarget::AnyPiece, false,
     "ProgressIndicator_Time_Description", TaskArgument::TimeLimit, "LosePanel_Description_Time"},
    {LevelKind::Chain, "Chain", false, false, false, LevelTarget::BlinkingPiece, false,
     "ProgressIndicator_Chain_Description", TaskArgument::None, "LosePanel_Description_Chain"},
    {LevelKind::Fragile, "Fragile", true, false, false, LevelTarget::AnyPiece, true,
     "ProgressIndicator_Fragile_Description", TaskArgument::None, "LosePanel_Description_Fragile"},
}};

// The rules of a kind; kind is one of the enumeration's values (the catalogue reads no other).
const LevelKindRules& RulesOf(LevelKind kind);

// "Regular", "Bomb", "Time", "Chain", "Fragile"; an empty text for a value outside the enumeration.
std::string_view LevelKindName(LevelKind kind);

// A kind name (case-sensitive) or the decimal value of a kind ("1" gives Bomb). Anything else, including a
// number that is no kind's value, gives nothing.
std::optional<LevelKind> ParseLevelKind(std::string_view text);

// A content node as a kind: a text as ParseLevelKind reads it, or a JSON number that is a kind's value.
std::optional<LevelKind> ReadLevelKind(const engine::JsonNode& node);

}  // namespace brittle
