/*
 * Keeps the player's progress in static values and records and mirrors it to the key/value store.
 * Init builds a record for each catalogue entry, subscribes the save handlers, loads the stored
 * values and then has the level order built. From then on a record's change raises OnChange, and
 * the handler rewrites the whole list that record belongs to. Coins, the first-run flag and the
 * level index share one key and are written together by SaveInfo. Loading fills records without
 * notification, so it does not write back what it has just read.
 */
#include "game/profile/Profile.h"

#include "game/core/GameSettings.h"
#include "game/core/Info.h"
#include "game/profile/LevelsRandomizer.h"
#include "game/profile/StoredJson.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace brittle {

namespace {

// The level at position `position` of the level order, or nullptr when the order does not reach there.
LevelProfile* LevelAtOrderPosition(int32_t position) {
    const auto& order = LevelsRandomizer::indexes;
    if (position < 0 || static_cast<std::size_t>(position) >= order.size()) return nullptr;
    // The lookup has two stages, each with its own range check: with the order 4, 0, 2, position 1
    // leads to the record at index 0 of levels.
    const int32_t level = order[static_cast<std::size_t>(position)];
    if (level < 0 || static_cast<std::size_t>(level) >= Profile::levels.size()) return nullptr;
    return Profile::levels[static_cast<std::size_t>(level)].get();
}

// A linear search that returns the first match. The pointer is borrowed; the vector keeps
// ownership.
template <class Record>
Record* FindById(const std::vector<std::unique_ptr<Record>>& records, std::string_view id) {
    for (const auto& record : records)
        if (record->info.id == id) return record.get();
    return nullptr;
}

// Steps 3 to 5 of loading: the first N stored elements (N = the records of that kind), matched by id.
template <class Record>
void LoadById(std::string_view key, const char* member, const std::vector<std::unique_ptr<Record>>& records) {
    const engine::JsonNode stored = ReadStoredJson(key);
    if (stored.IsNone()) return;
    const engine::JsonNode list = stored[member];
    const int count = std::min(list.Count(), static_cast<int>(records.size()));
    for (int i = 0; i < count; ++i) {
        const engine::JsonNode element = list[i];
        // Matching by id lets the stored list be in another order than the catalogue. An element
        // whose id is unknown is skipped, and a record that no element names keeps its initial
        // value.
        if (Record* record = FindById(records, element["id"].AsString())) record->UpdateFromJSON(element);
    }
}

}  // namespace

std::string Profile::Key(std::string_view name) {
    std::string key(PREFIX);
    key += '.';
    key += name;
    return key;
}

ContentProblems Profile::Init() {
    levels.clear();
    hammers.clear();
    treasures.clear();
    gems.clear();
    // Clearing the vectors destroyed the records, so these raw pointers must not keep their old
    // targets.
    currentLevel = nullptr;
    currentHammer = nullptr;
    mIsFirstRun = true;
    mCoins = 0;
    mCurrentLevelIndex = 0;

    // Levels are built before treasures and gems because the maxCount of those is counted over
    // this list; with levels still empty it would be 0.
    for (const auto& info : Info::levels) {
        levels.push_back(std::make_unique<LevelProfile>(info));
        levels.back()->OnChange.Add(&Profile::OnLevelChange);
    }
    for (const auto& info : Info::hammers) {
        hammers.push_back(std::make_unique<HammerProfile>(info));
        hammers.back()->OnChange.Add(&Profile::OnHammerChange);
    }
    currentHammer = hammers.empty() ? nullptr : hammers.front().get();
    for (const auto& info : Info::treasures) {
        treasures.push_back(std::make_unique<TreasureProfile>(info));
        treasures.back()->maxCount = GetTreasureMaxCount(info.id);
        treasures.back()->OnChange.Add(&Profile::OnTreasureChange);
    }
    for (const auto& info : Info::gems) {
        gems.push_back(std::make_unique<GemProfile>(info));
        gems.back()->maxCount = GetGemMaxCount(info.id);
        gems.back()->OnChange.Add(&Profile::OnGemChange);
    }

    // Loading comes after the records exist, since it only fills existing ones, and before the
    // order is built, so that the stored index is there to be checked against the order's size.
    Load();
    ContentProblems problems = LevelsRandomizer::Init();

    if (GameSettings::levelsOrderMode() == LevelsOrderMode::Randomized) {
        const auto orderSize = static_cast<int32_t>(LevelsRandomizer::indexes.size());
        // An empty order skips the reset, and the lookup below then gives nullptr for the current
        // level.
        if (orderSize > 0 && (mCurrentLevelIndex < 0 || mCurrentLevelIndex >= orderSize)) {
            // For example after a content update that shortened the order: start it again from the top. The
            // stored value is left as it is until the next save.
            engine::Log::Warning("Stored level position {} is outside the level order of {} levels; using 0",
                                 mCurrentLevelIndex, orderSize);
            mCurrentLevelIndex = 0;
        }
        currentLevel = LevelAtOrderPosition(mCurrentLevelIndex);
    } else {
        currentLevel = levels.empty() ? nullptr : levels.front().get();
    }
    return problems;
}

void Profile::Load() {
    if (const engine::JsonNode info = ReadStoredJson(Key(INFO_VAR_NAME))) {
        // Has guards the defaults: a missing "fr" would read as 0 and turn the first-run flag off,
        // whereas here it stays as it was.
        if (info.Has("fr")) mIsFirstRun = info["fr"].AsInt() == 1;
        if (info.Has("c")) mCoins = info["c"].AsInt();
        if (info.Has("li")) mCurrentLevelIndex = info["li"].AsInt();
    }
    if (const engine::JsonNode stored = ReadStoredJson(Key(LEVELS_VAR_NAME))) {
        const engine::JsonNode list = stored["lvs"];
        // Levels are matched by position, not id. With 30 stored elements and 40 records, the last
        // 10 records keep their initial state; surplus stored elements are ignored.
        const int count = std::min(list.Count(), static_cast<int>(levels.size()));
        for (int i = 0; i < count; ++i) levels[static_cast<std::size_t>(i)]->UpdateFromJSON(list[i]);
    }
    LoadById(Key(HAMMERS_VAR_NAME), "hms", hammers);
    LoadById(Key(TREASURES_VAR_NAME), "trs", treasures);
    LoadById(Key(GEMS_VAR_NAME), "gms", gems);
}

void Profile::SetCoins(int32_t value) {
    if (value == mCoins) return;
    mCoins = value;
    // Saved before the event, so listeners run when the new amount is already set and written.
    SaveInfo();
    OnCoinsChange.Invoke();
}

void Profile::SetIsFirstRun(bool value) {
    if (value == mIsFirstRun) return;
    mIsFirstRun = value;
    SaveInfo();
}

void Profile::IncreaseCurrentLevelIndex() {
    if (GameSettings::levelsOrderMode() != LevelsOrderMode::Randomized) return;
    const auto orderSize = static_cast<int32_t>(LevelsRandomizer::indexes.size());
    ++mCurrentLevelIndex;
    // In an order of 20, 19 steps to 20 and wraps to 0. An empty order also ends at 0, because 1
    // is not below a size of 0.
    if (mCurrentLevelIndex >= orderSize) mCurrentLevelIndex = 0;
    SaveInfo();
}

void Profile::DecreaseCurrentLevelIndex() {
    if (GameSettings::levelsOrderMode() != LevelsOrderMode::Randomized) return;
    const auto orderSize = static_cast<int32_t>(LevelsRandomizer::indexes.size());
    --mCurrentLevelIndex;
    // In an order of 20, 0 steps to -1 and wraps to 19; with an empty order the index stays 0 and
    // not -1.
    if (mCurrentLevelIndex < 0) mCurrentLevelIndex = orderSize > 0 ? orderSize - 1 : 0;
    SaveInfo();
}

void Profile::SwitchToNextLevel() {
    if (GameSettings::levelsOrderMode() == LevelsOrderMode::Randomized) {
        // This only reads the index, so the step has to come before the call. If the order gives
        // no level, the current one is kept.
        if (LevelProfile* next = LevelAtOrderPosition(mCurrentLevelIndex)) currentLevel = next;
        return;
    }
    if (levels.empty()) return;
    // Stays 0 when the current level is not in the list, which selects the first. With three
    // levels, index 2 gives (2 + 1) % 3 = 0, the wrap to the start.
    std::size_t position = 0;
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].get() == currentLevel) position = (i + 1) % levels.size();
    currentLevel = levels[position].get();
}

int Profile::GetLevelIndex(std::string_view objectId, LevelKind kind) {
    // An object can appear with several kinds, so both must match; the first hit wins if a pair
    // occurs twice.
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i]->info.objectId == objectId && levels[i]->info.kind == kind) return static_cast<int>(i);
    return -1;
}

HammerProfile* Profile::GetHammer(std::string_view id) {
    return FindById(hammers, id);
}
TreasureProfile* Profile::GetTreasure(std::string_view id) {
    return FindById(treasures, id);
}
GemProfile* Profile::GetGem(std::string_view id) {
    return FindById(gems, id);
}

int Profile::GetTreasureMaxCount(std::string_view id) {
    int count = 0;
    for (const auto& level : levels)
        if (level->info.treasureId == id) ++count;
    return count;
}

int Profile::GetGemMaxCount(std::string_view id) {
    return GetTreasureMaxCount(id);
}

// The three values share one key, so each save writes all of them, for example
// {"fr":0,"c":150,"li":3}.
void Profile::SaveInfo() {
    std::string out = "{\"fr\":";
    out += mIsFirstRun ? '1' : '0';
    out += ",\"c\":";
    engine::json::AppendInt(out, mCoins);
    out += ",\"li\":";
    engine::json::AppendInt(out, mCurrentLevelIndex);
    out += '}';
    engine::Store().SetText(Key(INFO_VAR_NAME), out);
}

void Profile::SaveLevels() {
    // Level elements carry no id, so the list must be written in the order of levels for Load to
    // give each one back to the right record.
    engine::Store().SetText(Key(LEVELS_VAR_NAME), StoredList("lvs", levels));
}
void Profile::SaveHammers() {
    engine::Store().SetText(Key(HAMMERS_VAR_NAME), StoredList("hms", hammers));
}
void Profile::SaveTreasures() {
    engine::Store().SetText(Key(TREASURES_VAR_NAME), StoredList("trs", treasures));
}
void Profile::SaveGems() {
    engine::Store().SetText(Key(GEMS_VAR_NAME), StoredList("gms", gems));
}

// The record passed in is not needed: the list is stored under a single key, so a change to one
// record rewrites them all.
void Profile::OnLevelChange(LevelProfile&) {
    SaveLevels();
}
void Profile::OnHammerChange(HammerProfile&) {
    SaveHammers();
}
void Profile::OnTreasureChange(TreasureProfile&) {
    SaveTreasures();
}
void Profile::OnGemChange(GemProfile&) {
    SaveGems();
}

}  // namespace brittle
