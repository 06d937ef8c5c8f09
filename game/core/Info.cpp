/*
 * Fills the static catalogue arrays from text resources and gathers faults as text instead of
 * stopping at the first. Every resource passes through ReadResourceArray, whose none result on
 * failure is meant to count as zero entries in the loops that follow. Faults of whole resources
 * and faults of single entries go into separate lists, because the cross-checks run only while the
 * first list is empty. The lookups are linear scans over the filled arrays, so they find nothing
 * before Init has run.
 */
#include "game/core/Info.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/resources/Resources.h"

namespace brittle {

namespace {

// The array member of a resource, or none with the fault added to problems.
engine::JsonNode ReadResourceArray(std::string_view name, ContentProblems& problems) {
    // The file name only labels the messages; the resource itself is loaded by its bare name.
    const std::string file = ResourceFileName(name);
    const auto text = engine::Resources::LoadText(name);
    if (!text) {
        problems.push_back(ContentProblem(file, -1, "missing (the resource cannot be read)"));
        return {};
    }
    std::string error;
    const engine::JsonNode root = engine::JsonNode::Parse(*text, &error);
    if (root.IsNone()) {
        problems.push_back(ContentProblem(file, -1, "not JSON: " + error));
        return {};
    }
    const engine::JsonNode list = root[name];
    if (!list.IsArray()) {
        problems.push_back(ContentProblem(file, -1, fmt::format("has no array \"{}\"", name)));
        return {};
    }
    return list;
}

template <class Record>
std::vector<Record> ReadNamedRecords(std::string_view name, ContentProblems& problems) {
    const engine::JsonNode list = ReadResourceArray(name, problems);
    std::vector<Record> records;
    records.reserve(static_cast<std::size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) records.emplace_back(list[i]);
    return records;
}

template <class Record>
bool HasId(const std::vector<Record>& records, std::string_view id) {
    return std::any_of(records.begin(), records.end(), [&](const Record& r) { return r.id == id; });
}

// The rules the rest of the game relies on, checked once so that a broken catalogue stops the start rather
// than a level later on.
void CheckContentRules(ContentProblems& problems) {
    const std::string levelsFile = ResourceFileName("levels");
    if (Info::levels.empty()) problems.push_back(ContentProblem(levelsFile, -1, "has no levels"));
    if (Info::hammers.empty())
        problems.push_back(ContentProblem(ResourceFileName("hammers"), -1,
                                          "has no hammers (the first hammer is the player's)"));
    for (std::size_t i = 0; i < Info::levels.size(); ++i) {
        const LevelInfo& level = Info::levels[i];
        const int entry = static_cast<int>(i);
        // An empty id was already reported by ReadId while the entry was parsed, so it is passed
        // over here to avoid a second message for the same fault.
        if (!level.objectId.empty() && !Info::GetObject(level.objectId))
            problems.push_back(
                ContentProblem(levelsFile, entry,
                               fmt::format("\"object\" is {}, which objects.json does not have",
                                           engine::json::Quote(level.objectId))));
        if (level.treasureId.empty()) continue;
        // The kind decides which array the id is looked up in: a Bomb level's id must be in gems,
        // a Time level's in treasures. An entry whose kind could not be read still holds Regular,
        // so its id is checked against treasures.
        const bool hidesGem = level.kind == LevelKind::Bomb || level.kind == LevelKind::Fragile;
        if (hidesGem && !HasId(Info::gems, level.treasureId))
            problems.push_back(ContentProblem(
                levelsFile, entry,
                fmt::format("\"treasure\" is {}, which gems.json does not have (a {} level hides a gem)",
                            engine::json::Quote(level.treasureId), LevelKindName(level.kind))));
        if (!hidesGem && !HasId(Info::treasures, level.treasureId))
            problems.push_back(ContentProblem(
                levelsFile, entry,
                fmt::format(
                    "\"treasure\" is {}, which treasures.json does not have (a {} level hides a treasure)",
                    engine::json::Quote(level.treasureId), LevelKindName(level.kind))));
    }
}

}  // namespace

ContentProblems Info::Init() {
    ContentProblems problems;
    ContentProblems fileProblems;  // faults of whole resources

    levels.clear();
    const engine::JsonNode levelList = ReadResourceArray("levels", fileProblems);
    // Default levels are made first and parsed in place, because the constructor that takes a node
    // calls ParseJSON without a problem list and its fault texts would be lost.
    levels.resize(static_cast<std::size_t>(levelList.Count()));
    for (int i = 0; i < levelList.Count(); ++i) {
        ContentProblems entryProblems;
        levels[static_cast<std::size_t>(i)].ParseJSON(levelList[i], &entryProblems);
        // ParseJSON knows neither the file nor the position, so both are added here.
        for (const auto& what : entryProblems)
            problems.push_back(ContentProblem(ResourceFileName("levels"), i, what));
    }

    objects = ReadNamedRecords<ObjectInfo>("objects", fileProblems);
    hammers = ReadNamedRecords<HammerInfo>("hammers", fileProblems);
    treasures = ReadNamedRecords<TreasureInfo>("treasures", fileProblems);
    gems = ReadNamedRecords<GemInfo>("gems", fileProblems);

    // Cross-checks only mean something once every resource could be read; a missing file is the fault then.
    if (fileProblems.empty()) CheckContentRules(problems);
    // Resource faults come first in the result: one missing file and two bad entries give three
    // problems, the missing file at the front.
    fileProblems.insert(fileProblems.end(), problems.begin(), problems.end());
    return fileProblems;
}

// The pointer refers into the objects array, so it must not be kept across another Init, which
// replaces that array.
const ObjectInfo* Info::GetObject(std::string_view id) {
    for (const auto& object : objects)
        if (object.id == id) return &object;
    return nullptr;
}

// With the ids a, b, a, looking up a gives 0, since the first match ends the scan. Check for -1
// before using the result as an index.
int Info::GetOnjectIndex(std::string_view id) {
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].id == id) return static_cast<int>(i);
    return -1;
}

}  // namespace brittle
