#pragma once
// The game's read-only catalogue: every level, breakable object, hammer, treasure and gem, read once at
// start-up from the text resources "levels", "objects", "hammers", "treasures" and "gems", and unchanged
// afterwards. Each array has the entries of its resource's array in the same order; the order matters (the
// profile keeps level progress by position, the level order names levels and objects by position).

#include <string_view>
#include <vector>

#include "game/core/ContentProblems.h"
#include "game/core/GemInfo.h"
#include "game/core/HammerInfo.h"
#include "game/core/LevelInfo.h"
#include "game/core/ObjectInfo.h"
#include "game/core/TreasureInfo.h"

namespace brittle {

class Info {
public:
    static inline std::vector<LevelInfo> levels;
    static inline std::vector<ObjectInfo> objects;
    static inline std::vector<HammerInfo> hammers;
    static inline std::vector<TreasureInfo> treasures;
    static inline std::vector<GemInfo> gems;

    // Reads the five resources in the order above and fills the arrays. Returns the content faults found by
    // the catalogue check's record rules (CheckCatalogue with CatalogueRules::Records, ContentCheck.h: each
    // resource readable, each level's kind and colours, its object, hammer and find in their resources, at
    // least one level and one hammer); empty when the catalogue is sound. The game must not start with any.
    // Records are built all the same from what could be read, so nothing crashes before the check stops the
    // game. Running it again (tests) replaces the whole catalogue.
    static ContentProblems Init();

    // The first object whose id equals id exactly, or nullptr.
    static const ObjectInfo* GetObject(std::string_view id);
    // The position of the first object whose id equals id exactly, or -1.
    static int GetOnjectIndex(std::string_view id);
};

}  // namespace brittle
