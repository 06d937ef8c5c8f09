/*
 * Works out the order in which levels are played, as positions in Profile::levels kept in the
 * static indexes. Init picks the source by mode: a fresh draw, the order kept in the store, or a
 * resource that names levels by object and kind. A stored order is accepted or refused as a whole,
 * while a bad resource entry is dropped alone and reported. Positions mean something only against
 * the records they were made for, so Profile::levels must be filled before Init runs, and a draw
 * also needs Info::objects.
 */
#include "game/profile/LevelsRandomizer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game/core/GameSettings.h"
#include "game/core/Info.h"
#include "game/profile/Profile.h"
#include "game/profile/RandomIndex.h"
#include "game/profile/Randomizer.h"
#include "game/profile/StoredJson.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/store/KeyValueStore.h"

namespace brittle {

namespace {

constexpr std::string_view kResource = "levels-order";

bool Contains(const std::vector<int32_t>& values, int32_t value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

void Report(ContentProblems* problems, std::string problem) {
    // Without a list to collect into, the fault goes to the log, so a caller that passes nullptr
    // still leaves a trace of it.
    if (problems)
        problems->push_back(std::move(problem));
    else
        engine::Log::Error("{}", problem);
}

}  // namespace

std::string LevelsRandomizer::Key() {
    std::string key(PREFIX);
    key += '.';
    key += INDEXES_VAR_NAME;
    return key;
}

ContentProblems LevelsRandomizer::Init() {
    ContentProblems problems;
    indexes.clear();
    switch (GameSettings::levelsRandomizerMode()) {
        case LevelsRandomizerMode::Always:
            // Load is not tried in this mode, so the Save that follows replaces whatever order was
            // stored.
            Randomize(&problems);
            Save();
            break;
        case LevelsRandomizerMode::FirstTime:
            if (!Load()) {
                Randomize(&problems);
                // Overwrites a refused value too, so the next start can load this order instead of
                // drawing again.
                Save();
            }
            break;
        case LevelsRandomizerMode::LoadFromFile:
            LoadFromFile(&problems);
            break;
    }
    return problems;
}

bool LevelsRandomizer::Load() {
    indexes.clear();
    const engine::JsonNode stored = ReadStoredJson(Key());
    if (stored.IsNone()) return false;
    const engine::JsonNode ids = stored["ids"];
    const auto levelCount = static_cast<int32_t>(Profile::levels.size());
    // Filled apart from indexes, so that a bad position halfway through leaves indexes empty
    // rather than partly filled.
    std::vector<int32_t> order;
    for (int i = 0; i < ids.Count(); ++i) {
        const int32_t position = ids[i].AsInt();
        // With 12 levels, 11 is the last position accepted; a 12 refuses the whole order, not just
        // that entry.
        if (position < 0 || position >= levelCount) {
            engine::Log::Warning(
                "Stored level order names position {}, outside the {} levels; drawing a new order", position,
                levelCount);
            return false;
        }
        order.push_back(position);
    }
    // With no levels at all an empty order is the right one, so it is accepted and no new draw
    // follows.
    if (order.empty() && levelCount > 0) {
        engine::Log::Warning("Stored level order is empty; drawing a new order");
        return false;
    }
    indexes = std::move(order);
    return true;
}

void LevelsRandomizer::LoadFromFile(ContentProblems* problems) {
    indexes.clear();
    const std::string file = ResourceFileName(kResource);
    const auto text = engine::Resources::LoadText(kResource);
    if (!text) {
        Report(problems, ContentProblem(file, -1, "missing (the resource cannot be read)"));
        return;
    }
    std::string error;
    const engine::JsonNode root = engine::JsonNode::Parse(*text, &error);
    if (root.IsNone()) {
        Report(problems, ContentProblem(file, -1, "not JSON: " + error));
        return;
    }
    const engine::JsonNode list = root["levels"];
    if (!list.IsArray()) {
        Report(problems, ContentProblem(file, -1, "has no array \"levels\""));
        return;
    }
    // The entry number i goes into each fault; faults of the whole resource pass -1 instead.
    for (int i = 0; i < list.Count(); ++i) {
        const engine::JsonNode entry = list[i];
        const std::string objectId = entry["object"].AsString();
        const auto kind = ReadLevelKind(entry["kind"]);
        if (!kind) {
            const engine::JsonNode kindNode = entry["kind"];
            Report(problems,
                   ContentProblem(file, i,
                                  kindNode.IsNone() ? std::string("\"kind\" is missing")
                                                    : fmt::format("\"kind\" is {}, not a level kind",
                                                                  DescribeValue(kindNode))));
            continue;
        }
        const int position = Profile::GetLevelIndex(objectId, *kind);
        if (position < 0) {
            Report(problems,
                   ContentProblem(file, i,
                                  fmt::format("no level has object {} and kind {}",
                                              engine::json::Quote(objectId), LevelKindName(*kind))));
            // Later entries close the gap: if the second of three is dropped, the third lands at
            // indexes[1].
            continue;
        }
        indexes.push_back(position);
    }
    // Looks at the list as written, not at indexes: when entries exist but all were dropped, each
    // has already been reported.
    if (list.Count() == 0) Report(problems, ContentProblem(file, -1, "\"levels\" has no entries"));
}

void LevelsRandomizer::Save() {
    std::string out = "{\"ids\":[";
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        if (i > 0) out += ',';
        engine::json::AppendInt(out, indexes[i]);
    }
    out += "]}";
    engine::Store().SetText(Key(), out);
}

void LevelsRandomizer::Randomize(ContentProblems* problems) {
    indexes.clear();
    const auto objectCount = static_cast<int32_t>(Info::objects.size());
    Randomizer objects(objectCount, ObjectMemorySize(objectCount));
    Randomizer kinds(kLevelKindCount, static_cast<int32_t>(std::ceil(kLevelKindCount * 0.5f)));

    // Stays in the order of Profile::levels throughout, because an element's offset here is stored
    // as its level position. Placed levels are therefore flagged as sorted, not erased.
    std::vector<SortingLevel> working;
    working.reserve(Profile::levels.size());
    for (const auto& level : Profile::levels)
        working.push_back(
            {level->info.objectId, Info::GetOnjectIndex(level->info.objectId), level->info.kind, false});

    for (const LevelsRandomizer::OpeningLevel& opening : LevelsRandomizer::kOpening) {
        auto it = std::find_if(working.begin(), working.end(), [&](const SortingLevel& s) {
            return s.objectName == opening.objectId && s.kind == opening.kind;
        });
        if (it == working.end()) {
            // Reported against "levels", since it is the catalogue that lacks the level.
            Report(
                problems,
                ContentProblem(
                    ResourceFileName("levels"), -1,
                    fmt::format("has no level with object {} and kind {}, which the level order opens with",
                                engine::json::Quote(opening.objectId), LevelKindName(opening.kind))));
            continue;
        }
        it->sorted = true;
        indexes.push_back(static_cast<int32_t>(it - working.begin()));
        // Opening levels enter both memories in play order, so the first random picks already keep
        // their distance from them.
        objects.RegisterIndex(it->objectIndex);
        kinds.RegisterIndex(static_cast<int32_t>(it->kind));
    }

    // One pick per level not placed yet (the number of levels minus the five opening ones when all exist).
    const std::size_t remaining = working.size() - indexes.size();
    std::vector<std::size_t> candidates;
    for (std::size_t pick = 0; pick < remaining; ++pick) {
        // Both free lists are taken once per pick, before anything is registered, so the checks
        // after the choice see the same state as the filter did.
        const std::vector<int32_t> freeObjects = objects.GetFreeIndexes();
        const std::vector<int32_t> freeKinds = kinds.GetFreeIndexes();
        // Refills candidates with offsets into working of the unplaced levels that pass the rules
        // switched on.
        auto collect = [&](bool objectRule, bool kindRule) {
            candidates.clear();
            for (std::size_t i = 0; i < working.size(); ++i) {
                const SortingLevel& s = working[i];
                if (s.sorted) continue;
                if (objectRule && !Contains(freeObjects, s.objectIndex)) continue;
                if (kindRule && !Contains(freeKinds, static_cast<int32_t>(s.kind))) continue;
                candidates.push_back(i);
            }
        };
        collect(true, true);
        if (candidates.empty()) collect(true, false);
        // Cannot come back empty: the loop runs once per unplaced level, so at least one is left
        // and RandomIndex gets a count of 1 or more.
        if (candidates.empty()) collect(false, false);

        SortingLevel& chosen =
            working[candidates[static_cast<std::size_t>(RandomIndex(static_cast<int>(candidates.size())))]];
        chosen.sorted = true;
        indexes.push_back(static_cast<int32_t>(&chosen - working.data()));
        // Each rule is checked by itself, because a level taken in the last pass may break one
        // rule and still meet the other; only the memory of a rule it meets records it.
        if (Contains(freeObjects, chosen.objectIndex)) objects.RegisterIndex(chosen.objectIndex);
        if (Contains(freeKinds, static_cast<int32_t>(chosen.kind)))
            kinds.RegisterIndex(static_cast<int32_t>(chosen.kind));
    }

    // Passed as an argument, not as the format string, since the braces in the text would be read
    // as placeholders.
    engine::Log::Info("{}", OrderText(indexes));
}

int32_t LevelsRandomizer::ObjectMemorySize(int32_t objectCount) {
    // The division must be in floating point for ceil to have an effect: 10 objects give 20 / 3 =
    // 6.67, so 7, where integer division would give 6. For 1 or 2 objects the result equals the
    // object count; from 3 on it is smaller.
    return static_cast<int32_t>(std::ceil(static_cast<float>(objectCount + objectCount) / 3.0f));
}

std::string LevelsRandomizer::OrderText(const std::vector<int32_t>& order) {
    std::string text = "{\n\"levels\": [\n\n";
    for (const int32_t position : order) {
        // Skips positions without a record, so the text can list fewer levels than order holds.
        // The negative test comes first because the cast would turn -1 into a huge value.
        if (position < 0 || static_cast<std::size_t>(position) >= Profile::levels.size()) continue;
        const LevelInfo& info = Profile::levels[static_cast<std::size_t>(position)]->info;
        text += "  { \"object\": ";
        engine::json::AppendQuoted(text, info.objectId);
        text += ", \"kind\": ";
        engine::json::AppendQuoted(text, LevelKindName(info.kind));
        text += " },\n";
    }
    text += "\n]\n}\n";
    return text;
}

}  // namespace brittle
