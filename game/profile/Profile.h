#pragma once
// The player's whole progress: coins, the first-run flag, the position in the level order, the current level
// and one record per catalogue level, hammer, treasure and gem. Every change is written to the key/value
// store the moment it happens, one key per part; there is no separate save step.
//
//   key                  value                                      written when
//   "Profile.Info"       {"fr":FR,"c":COINS,"li":INDEX}             coins or isFirstRun change; the index
//   steps "Profile.Levels"     {"lvs":[LEVEL,...]}                        a level record changes
//   "Profile.Hammers"    {"hms":[HAMMER,...]}                       a hammer record changes
//   "Profile.Treasures"  {"trs":[TREASURE,...]}                     a treasure record changes
//   "Profile.Gems"       {"gms":[GEM,...]}                          a gem record changes
//
// FR is 1 when isFirstRun is true, else 0; the record forms are those of the record classes; an empty list
// is written as []. Main thread only.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "game/core/ContentProblems.h"
#include "game/core/LevelKind.h"
#include "game/profile/GemProfile.h"
#include "game/profile/HammerProfile.h"
#include "game/profile/LevelProfile.h"
#include "game/profile/TreasureProfile.h"
#include "platform/core/Event.h"

namespace brittle {

class Profile {
public:
    static constexpr std::string_view PREFIX = "Profile";
    static constexpr std::string_view INFO_VAR_NAME = "Info";
    static constexpr std::string_view LEVELS_VAR_NAME = "Levels";
    static constexpr std::string_view HAMMERS_VAR_NAME = "Hammers";
    static constexpr std::string_view TREASURES_VAR_NAME = "Treasures";
    static constexpr std::string_view GEMS_VAR_NAME = "Gems";

    // One record per catalogue entry, in catalogue order. The records live until the next Init (never, in
    // the game), so pointers to them stay valid.
    static inline std::vector<std::unique_ptr<LevelProfile>> levels;
    static inline std::vector<std::unique_ptr<HammerProfile>> hammers;
    static inline std::vector<std::unique_ptr<TreasureProfile>> treasures;
    static inline std::vector<std::unique_ptr<GemProfile>> gems;
    // The level the level scene plays next; nullptr only when the content is broken (no levels, or an
    // empty level order), which the start-up check has reported.
    static inline LevelProfile* currentLevel = nullptr;
    // The first hammer record; nullptr only when the catalogue has no hammer (a reported content fault).
    static inline HammerProfile* currentHammer = nullptr;

    static inline engine::Event<> OnCoinsChange;  // raised after each change of coins

    // Builds the records from the catalogue (Info::Init first), fills them from the store, builds the level
    // order and chooses the current level. Writes none of its own keys. Returns the content faults met on the
    // way (the level order's); the game must not start with any. Running it again (tests) starts afresh.
    static ContentProblems Init();
    // Reads the five keys into the records and values; no save, no notification. A stored value that is no
    // JSON is treated as absent, with a warning.
    static void Load();

    static int32_t coins() { return mCoins; }
    // Nothing when unchanged; otherwise store, SaveInfo(), then OnCoinsChange.
    static void SetCoins(int32_t value);
    // coins + amount, held within 0 .. 2^31-1 (the stored form is a 32-bit number): a win never wraps the
    // coins round to a negative amount, and nothing takes the coins below 0. Then as SetCoins.
    static void AddCoins(int64_t amount);
    // a + b within 0 .. 2^31-1, computed without overflow; counts of finds are held the same way.
    static int32_t SaturatingCoins(int64_t a, int64_t b);

    // The profile's part of a won current level, in the game's order: at the first win the find's count
    // goes up (a gem where the kind hides one, LevelKindRules::hidesGem, a treasure otherwise); the coins
    // are paid at the first win (and at every win when coins accrue always); the level is marked completed
    // with its time. Returns whether it was the first win. The caller makes the win one batch of the store,
    // together with the step of the level order, so that a kill or a full disk leaves the store before or
    // after the win, never between: a replay after a restart never pays twice.
    static bool RecordWin(int32_t seconds);
    static bool isFirstRun() { return mIsFirstRun; }
    static void SetIsFirstRun(bool value);  // nothing when unchanged; otherwise store and SaveInfo()
    // Position in LevelsRandomizer::indexes of the level to play (Randomized order only).
    static int32_t currentLevelIndex() { return mCurrentLevelIndex; }

    // Randomized order only: one step forward, after the last entry to 0; then SaveInfo(). Direct: nothing.
    static void IncreaseCurrentLevelIndex();
    // Randomized order only: one step back, before 0 to the last entry; then SaveInfo(). Direct: nothing.
    static void DecreaseCurrentLevelIndex();
    // Randomized: the level at currentLevelIndex of the order (the index was already stepped at the win).
    // Direct: the record after the current one, the first after the last. Saves nothing.
    static void SwitchToNextLevel();

    // The position in levels of the first record with that object id and kind, or -1.
    static int GetLevelIndex(std::string_view objectId, LevelKind kind);
    static HammerProfile* GetHammer(std::string_view id);
    static TreasureProfile* GetTreasure(std::string_view id);
    static GemProfile* GetGem(std::string_view id);
    // How many levels hide the treasure or gem with this id (both count against LevelInfo::treasureId).
    static int GetTreasureMaxCount(std::string_view id);
    static int GetGemMaxCount(std::string_view id);

    static void SaveInfo();
    static void SaveLevels();
    static void SaveHammers();
    static void SaveTreasures();
    static void SaveGems();

    // The subscriptions to the records' OnChange: each saves its list and nothing else.
    static void OnLevelChange(LevelProfile& level);
    static void OnHammerChange(HammerProfile& hammer);
    static void OnTreasureChange(TreasureProfile& treasure);
    static void OnGemChange(GemProfile& gem);

    // The store key of a part: "Profile." + name.
    static std::string Key(std::string_view name);

private:
    static inline bool mIsFirstRun = true;
    static inline int32_t mCoins = 0;
    static inline int32_t mCurrentLevelIndex = 0;
};

}  // namespace brittle
