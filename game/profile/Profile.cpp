#include "game/profile/Profile.h"

#include <algorithm>
#include <climits>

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

constexpr int64_t kInt32Max = INT32_MAX;

// The stored list `member` of a stored part, or none (with a warning) when the part holds something else.
engine::JsonNode StoredListOf(std::string_view key, const engine::JsonNode& stored, const char* member) {
    const engine::JsonNode list = stored[member];
    if (list.IsArray() || list.IsNone()) return list;
    engine::Log::Warning("Stored value of \"{}\": \"{}\" is not a list; using the defaults instead", key,
                         member);
    return {};
}

// Whether a stored list element can be read into its record: an object whose numbers lie in their ranges
// (state 0 or 1, counts and times not negative). Otherwise a warning; that record keeps its defaults.
bool ElementFits(std::string_view key, int i, const engine::JsonNode& element, const char* member,
                 int64_t high) {
    if (!element.IsObject()) {
        engine::Log::Warning(
            "Stored value of element {} of \"{}\" is not a JSON object; using the defaults instead", i, key);
        return false;
    }
    return StoredNumberFits(key, i, element, member, 0, high) &&
           (element.Has("t") ? StoredNumberFits(key, i, element, "t", 0, kInt32Max) : true);
}

// Steps 3 to 5 of loading: the first N stored elements (N = the records of that kind), matched by id.
template <class Record>
void LoadById(std::string_view key, const char* member, const char* number, int64_t high,
              const std::vector<std::unique_ptr<Record>>& records) {
    const engine::JsonNode stored = ReadStoredJson(key);
    if (stored.IsNone()) return;
    const engine::JsonNode list = StoredListOf(key, stored, member);
    const int count = std::min(list.Count(), static_cast<int>(records.size()));
    for (int i = 0; i < count; ++i) {
        const engine::JsonNode element = list[i];
        if (!ElementFits(key, i, element, number, high)) continue;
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

// What is read, and what a stored value out of range or of the wrong type gives (always with a warning
// naming the key; the stored value itself stays until the next save of its key, that is until the player
// changes that part of the progress):
//
//   key / member          read when                         otherwise
//   Profile.Info          a JSON object                     all three initial values
//     "fr"                a whole number (1: first run)     the initial value (true)
//     "c"                 a whole number 0..2^31-1          the initial value (0)
//     "li"                a whole number 0..2^31-1          the initial value (0)
//   Profile.Levels "lvs"  a list of objects                 every level at its defaults
//     element             "s" 0 or 1, "t" 0..2^31-1         that level at its defaults
//   Profile.Hammers       "s" 0 or 1                        that hammer at its defaults
//   Profile.Treasures,
//   Profile.Gems          "c" 0..2^31-1                     that find at its defaults
void Profile::Load() {
    const std::string infoKey = Key(INFO_VAR_NAME);
    if (const engine::JsonNode info = ReadStoredJson(infoKey)) {
        if (info.Has("fr") && StoredNumberFits(infoKey, -1, info, "fr", INT32_MIN, kInt32Max))
            mIsFirstRun = info["fr"].AsInt() == 1;
        if (info.Has("c") && StoredNumberFits(infoKey, -1, info, "c", 0, kInt32Max))
            mCoins = info["c"].AsInt();
        if (info.Has("li") && StoredNumberFits(infoKey, -1, info, "li", 0, kInt32Max))
            mCurrentLevelIndex = info["li"].AsInt();
    }
    const std::string levelsKey = Key(LEVELS_VAR_NAME);
    if (const engine::JsonNode stored = ReadStoredJson(levelsKey)) {
        const engine::JsonNode list = StoredListOf(levelsKey, stored, "lvs");
        const int count = std::min(list.Count(), static_cast<int>(levels.size()));
        for (int i = 0; i < count; ++i)
            if (ElementFits(levelsKey, i, list[i], "s", 1))
                levels[static_cast<std::size_t>(i)]->UpdateFromJSON(list[i]);
    }
    LoadById(Key(HAMMERS_VAR_NAME), "hms", "s", 1, hammers);
    LoadById(Key(TREASURES_VAR_NAME), "trs", "c", kInt32Max, treasures);
    LoadById(Key(GEMS_VAR_NAME), "gms", "c", kInt32Max, gems);
}

int32_t Profile::SaturatingCoins(int64_t coins, int64_t amount) {
    // Both are at most 2^31 in magnitude here, so the sum itself cannot overflow 64 bits.
    const int64_t sum =
        std::clamp<int64_t>(coins, INT32_MIN, kInt32Max) + std::clamp<int64_t>(amount, INT32_MIN, kInt32Max);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, kInt32Max));
}

void Profile::AddCoins(int64_t amount) {
    SetCoins(SaturatingCoins(mCoins, amount));
}

bool Profile::RecordWin(int32_t seconds) {
    if (!currentLevel) return false;
    LevelProfile& level = *currentLevel;
    const LevelInfo& info = level.info;
    const bool firstWin = level.state() == LevelState::Uncompleted;
    if (firstWin) {
        if (RulesOf(info.kind).hidesGem) {
            if (GemProfile* gem = GetGem(info.treasureId)) gem->SetCount(SaturatingCoins(gem->count(), 1));
        } else if (TreasureProfile* found = GetTreasure(info.treasureId)) {
            found->SetCount(SaturatingCoins(found->count(), 1));
        }
    }
    if (firstWin || GameSettings::coinAccrualMode() == CoinAccrualMode::Always) AddCoins(info.coins);
    level.SetCompleted(seconds);
    return firstWin;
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
