#pragma once
// A whole profile on test content: a temporary content root with a catalogue, a fresh SQLite store, a
// scripted random source and captured log lines. Settings are switched per test with SetModes.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ContentFixture.h"
#include "game/core/GameSettings.h"
#include "game/core/Info.h"
#include "game/profile/LevelsRandomizer.h"
#include "game/profile/Profile.h"
#include "game/profile/RandomIndex.h"
#include "platform/core/Log.h"

namespace brittle::test {

// The five levels every random order opens with, in catalogue order 0..4.
inline std::vector<LevelSpec> OpeningLevels() {
    return {{"PiggyBank", "Regular", "Coin"},
            {"BoxWooden", "Bomb", "Ruby"},
            {"ColumnAntique", "Time", "Coin"},
            {"ChristmasTreeToy", "Fragile", "Ruby"},
            {"Flacon", "Chain", "Coin"}};
}
inline std::vector<std::string> OpeningObjects() {
    return {"PiggyBank", "BoxWooden", "ColumnAntique", "ChristmasTreeToy", "Flacon"};
}

// The opening five, then `extra` (at most 40) more levels over objects Extra0..Extra7 and every kind, each
// (object, kind) pair once.
inline std::vector<LevelSpec> ManyLevels(int extra) {
    static const char* kinds[] = {"Regular", "Bomb", "Time", "Chain", "Fragile"};
    std::vector<LevelSpec> levels = OpeningLevels();
    for (int i = 0; i < extra; ++i) {
        const char* kind = kinds[i % 5];
        const bool gem = std::string(kind) == "Bomb" || std::string(kind) == "Fragile";
        levels.push_back({"Extra" + std::to_string(i / 5), kind, gem ? "Ruby" : "Coin"});
    }
    return levels;
}
inline std::vector<std::string> ManyObjects() {
    std::vector<std::string> objects = OpeningObjects();
    for (int i = 0; i < 8; ++i) objects.push_back("Extra" + std::to_string(i));
    return objects;
}

class ProfileTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetCapture([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
            if (level == engine::LogLevel::Info) infos.emplace_back(line);
        });
        SetRandomIndexSource([this](int count) {
            ++randomCalls;
            return randomValue < count ? randomValue : count - 1;
        });
    }
    void TearDown() override {
        engine::Log::SetCapture(nullptr);
        SetRandomIndexSource(nullptr);
    }

    void SetModes(LevelsOrderMode order, LevelsRandomizerMode randomizer) {
        modes.reset();
        modes =
            std::make_unique<GameSettings::ScopedTestOverride>(order, randomizer, CoinAccrualMode::FirstTime);
    }

    // Writes the catalogue and a levels-order naming every level in catalogue order.
    void WriteContent(const std::vector<LevelSpec>& levels, const std::vector<std::string>& objects) {
        WriteCatalogue(root, levels, objects, {"Coin", "Pearl"}, {"Ruby", "Emerald"});
        std::string order = "{\"levels\":[";
        for (std::size_t i = 0; i < levels.size(); ++i)
            order += (i ? "," : "") + std::string("{\"object\":\"") + levels[i].object + "\",\"kind\":\"" +
                     levels[i].kind + "\"}";
        root.Write("levels-order", order + "]}");
    }

    // Info::Init and Profile::Init, both expected to find no content fault.
    void Start() {
        const ContentProblems info = Info::Init();
        ASSERT_TRUE(info.empty()) << info.front();
        const ContentProblems profile = Profile::Init();
        ASSERT_TRUE(profile.empty()) << profile.front();
    }

    // The value under key in the installed store (which a test may have replaced with its own FreshStore).
    std::optional<std::string> Stored(std::string_view key) const { return engine::Store().GetText(key); }

    int Position(const LevelProfile* level) const {
        for (std::size_t i = 0; i < Profile::levels.size(); ++i)
            if (Profile::levels[i].get() == level) return static_cast<int>(i);
        return -1;
    }

    ContentRoot root;
    FreshStore store;
    std::unique_ptr<GameSettings::ScopedTestOverride> modes;
    std::vector<std::string> warnings;
    std::vector<std::string> infos;
    int randomValue = 0;
    int randomCalls = 0;
};

}  // namespace brittle::test
