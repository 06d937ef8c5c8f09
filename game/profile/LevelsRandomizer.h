#pragma once
// The order in which levels are played when the game plays them in a set order (LevelsOrderMode::Randomized):
// a list of positions in Profile::levels, used in a loop. Built once at start-up, inside Profile::Init, in
// the way GameSettings::levelsRandomizerMode chooses:
//   Always        Randomize(), then Save()                         a new order at every start
//   FirstTime     Load(); when nothing usable is stored, Randomize(), then Save()
//   LoadFromFile  LoadFromFile(); nothing read from or written to the store
//
// Stored value, key "Profile.LevelIndexes": {"ids":[P1,P2,...]}, compact ({"ids":[]} when empty).
// Resource "levels-order": {"levels":[{"object":ID,"kind":KIND},...]}, each entry naming the level with that
// object and kind (kind as in the catalogue: a name, case-sensitive, or a value).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/ContentProblems.h"
#include "game/core/LevelKind.h"

namespace brittle {

class LevelsRandomizer {
public:
    static constexpr std::string_view PREFIX = "Profile";
    static constexpr std::string_view INDEXES_VAR_NAME = "LevelIndexes";

    // Positions in Profile::levels, in play order. Every position is inside Profile::levels.
    static inline std::vector<int32_t> indexes;

    // The levels every new order opens with, in this order.
    struct OpeningLevel {
        std::string_view objectId;
        LevelKind kind;
    };
    static constexpr OpeningLevel kOpening[] = {
        {"PiggyBank", LevelKind::Regular},  {"BoxWooden", LevelKind::Bomb},
        {"ColumnAntique", LevelKind::Time}, {"ChristmasTreeToy", LevelKind::Fragile},
        {"Flacon", LevelKind::Chain},
    };

    // One level while the random order is built.
    struct SortingLevel {
        std::string objectName;    // the level's object id
        int32_t objectIndex = -1;  // that object's position in Info::objects, -1 when it has none
        LevelKind kind = LevelKind::Regular;
        bool sorted = false;  // already placed in the order
    };

    // Builds indexes (see the table above). Needs Profile::levels and the catalogue. Returns the content
    // faults met: a missing or unreadable "levels-order", an entry that names no level, an order with no
    // entries, an opening level that the catalogue lacks.
    static ContentProblems Init();

    // Fills indexes from the store; false when the key is absent or its value unreadable. A stored order that
    // names a position outside Profile::levels, or none at all while there are levels (an earlier content
    // version), is refused too: indexes stays empty, with a warning, and the caller draws a new one.
    static bool Load();
    // Fills indexes from "levels-order". An entry naming no level is left out and reported, never kept as -1.
    static void LoadFromFile(ContentProblems* problems = nullptr);
    static void Save();

    // A new order: the five opening levels (PiggyBank Regular, BoxWooden Bomb, ColumnAntique Time,
    // ChristmasTreeToy Fragile, Flacon Chain), then every other level at random such that an object does not
    // return while it is among the last ceil(2n/3) placed objects (n objects in the catalogue) and a kind
    // does not return while it is among the last 3 placed kinds. When no level meets both rules the kind rule
    // is dropped first, then the object rule; a level placed under a dropped rule does not enter that rule's
    // memory. Writes the order to the log in the form of the "levels-order" resource.
    static void Randomize(ContentProblems* problems = nullptr);

    // How many recent objects the random order remembers for n catalogue objects: ceil(2n / 3), computed in
    // single precision (9 objects: 6, 10 objects: 7).
    static int32_t ObjectMemorySize(int32_t objectCount);

    // The log text of an order, in the form of the "levels-order" resource.
    static std::string OrderText(const std::vector<int32_t>& order);

    static std::string Key();
};

}  // namespace brittle
