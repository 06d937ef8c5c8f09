#pragma once
// The one check of the game's catalogue: the five catalogue resources ("levels", "objects", "hammers",
// "treasures", "gems") and the level order ("levels-order"). The game trusts its content once it runs, so
// every rule the catalogue, the profile and the level screen rely on is checked here, before anything is
// built from it; a broken rule ends the program with a clear message instead of a crash later. The program
// checks every rule before it starts; Info::Init checks the record rules (R below) of what it reads.
//
// Rules, per resource (each broken rule is one problem line; R: a record rule):
//   every resource   R exists; is valid UTF-8; is JSON; has its array member ("levels", "objects", ...)
//                    of at most kMaxEntries entries; every entry is a JSON object; no object anywhere in
//                    it names a member twice
//   objects, hammers,
//   treasures, gems  "id" non-empty and unique within its file; "name" (and for objects "taskName") is an
//                    object of texts by language, all of them text, with a non-empty text for "en" and for
//                    every language of the "strings" resource (only "en" when that resource is unreadable;
//                    its own rules belong to the string check)
//   hammers          R at least one (the first hammer is the player's first)
//   levels           R at least one;
//                    R "kind" a level kind: the case-sensitive name or its value 0..4 (as a number or text);
//                    R "back" and "rim" colours of at least six hexadecimal digits, nothing else (no "#");
//                    R "object" names an object, "hammer" a hammer; "treasure" names a gem where the
//                    kind hides one (LevelKindRules::hidesGem) and a treasure in the other kinds;
//                    a level that counts taps has "hits" > 0, one with a time limit a finite "time" > 0
//                    (also once read as a float); every number within its bounds: "coins" a whole
//                    0..kMaxLevelCoins, "hits" a whole 1..kMaxBombHits (0 allowed where taps are not
//                    counted), "time" 0..kMaxLevelSeconds; no (object, kind) pair twice (only the first
//                    could be played); the opening pairs of the level order exist
//                    (LevelsRandomizer::kOpening)
//   treasures, gems  every treasure and every gem is hidden by at least one level of a kind that hides it
//                    (the collection shows found / hidden, which needs a level to hide it); no id is both a
//                    treasure and a gem (the hidden counts of both would mix)
//   levels-order     at least one entry (the current level is taken from it); every entry an object with a
//                    level "kind" and an "object" that together name a level of "levels" (a pair that names
//                    no level would be position -1); the order a permutation of the levels: no level named
//                    twice, none left out (it could never be played)
// References into a resource that could not be read are not checked, so one broken file gives one line.
//
// A problem line names the file, the entry (counted from 0, the position the game uses) and what is wrong:
//   levels.json: entry 12 (BoxWooden, Bomb): a Bomb level needs "hits" > 0
//   gems.json: entry 3 (Emerald_2): no level hides this gem

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brittle {

// The bounds of the catalogue's numbers: what the game can show and play.
inline constexpr int64_t kMaxLevelCoins = 100000;  // a level's reward: the win panel's coin show shares it
inline constexpr int64_t kMaxBombHits = 25;        // a Bomb level's taps: 25 tap marks fill the row
inline constexpr double kMaxLevelSeconds = 600;    // a Time level's limit (ten minutes)
inline constexpr int kMaxEntries = 1000;           // entries of any catalogue resource and of the order

// Gives the text of a resource by name ("levels" -> the text of levels.json), or nothing when there is none.
using ResourceLoader = std::function<std::optional<std::string>(std::string_view)>;

// Which of the rules above a check applies.
enum class CatalogueRules {
    Records,  // the record rules (R): what the catalogue and the profile need to be built and played; the
              // level order and the string table are not read
    All,      // every rule: the content players are given
};

// Checks the catalogue and the level order by the rules above. Returns the problems in file order (levels,
// objects, hammers, treasures, gems, levels-order), one line each; empty when the content is sound.
std::vector<std::string> CheckCatalogue(const ResourceLoader& load,
                                        CatalogueRules rules = CatalogueRules::All);

// Whether a template is registered at a resource path ("Objects/PiggyBank").
using TemplateLookup = std::function<bool(std::string_view)>;

// The templates the levels of a sound catalogue are built from, checked once the templates are registered
// and before any scene is built. Every level needs
//   "Objects/" + object, "Hammers/" + hammer, and its find (FindTemplatePath): "Treasures/Gems/" + treasure
//   where the kind hides a gem, with "_Parts" where it can shatter, "Treasures/" + treasure otherwise.
// A missing template is one line, at the first level that needs it (levels that share it add nothing):
//   levels.json: entry 3 (ChristmasTreeToy, Fragile): no template "Treasures/Gems/Emerald_1_Parts" (its gem)
// Levels that break a rule of CheckCatalogue are skipped (that check names them).
std::vector<std::string> CheckLevelTemplates(const ResourceLoader& load, const TemplateLookup& hasTemplate);

}  // namespace brittle
