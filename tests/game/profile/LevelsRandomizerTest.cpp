#include <algorithm>
#include <numeric>

#include "game/profile/ProfileFixture.h"
#include "game/profile/Randomizer.h"

using namespace brittle;
using brittle::test::ProfileTest;

TEST_F(ProfileTest, LoadFromFileFollowsTheResourceIncludingRepeats) {
    WriteContent(test::ManyLevels(10), test::ManyObjects());
    root.Write("levels-order", R"({"levels":[
        {"object":"Extra1","kind":"Chain"}, {"object":"PiggyBank","kind":"Regular"},
        {"object":"Extra1","kind":"Chain"}, {"object":"BoxWooden","kind":1}, {"object":"Flacon","kind":"3"}]})");
    store->SetText("Profile.LevelIndexes", R"({"ids":[1,2,3]})");
    Start();
    EXPECT_EQ(LevelsRandomizer::indexes, (std::vector<int32_t>{13, 0, 13, 1, 4}));
    EXPECT_EQ(store->setCount, 1);  // nothing read from or written to the stored order
    EXPECT_EQ(Stored("Profile.LevelIndexes"), R"({"ids":[1,2,3]})");
}

TEST_F(ProfileTest, LevelsOrderFaultsAreContentProblems) {
    WriteContent(test::ManyLevels(10), test::ManyObjects());
    ASSERT_TRUE(Info::Init().empty());
    struct Case {
        const char* text;
        std::vector<std::string> problems;
        std::vector<int32_t> order;
    } cases[] = {
        {R"({"levels":[{"object":"PiggyBank","kind":"Regular"},{"object":"PiggyBank","kind":"Bomb"},
                       {"object":"Vase","kind":"Time"},{"object":"Flacon","kind":"chain"},{"object":"Flacon"}]})",
         {R"(levels-order.json: entry 1: no level has object "PiggyBank" and kind Bomb)",
          R"(levels-order.json: entry 2: no level has object "Vase" and kind Time)",
          R"(levels-order.json: entry 3: "kind" is "chain", not a level kind)",
          R"(levels-order.json: entry 4: "kind" is missing)"},
         {0}},
        {R"({"levels":[]})", {R"(levels-order.json: "levels" has no entries)"}, {}},
        {R"({"level":[]})", {R"(levels-order.json: has no array "levels")"}, {}},
        {R"({"levels":[)", {"levels-order.json: not JSON"}, {}},
        {nullptr, {"levels-order.json: missing (the resource cannot be read)"}, {}},
    };
    for (const auto& c : cases) {
        if (c.text)
            root.Write("levels-order", c.text);
        else
            root.Remove("levels-order");
        const ContentProblems problems = Profile::Init();
        ASSERT_EQ(problems.size(), c.problems.size()) << (problems.empty() ? "(none)" : problems.front());
        for (std::size_t i = 0; i < problems.size(); ++i)
            EXPECT_EQ(problems[i].rfind(c.problems[i], 0), 0u) << problems[i];
        EXPECT_EQ(LevelsRandomizer::indexes, c.order);  // never a position of -1
        if (c.order.empty()) {
            // Nothing to play: no current level, and stepping or switching does not go astray.
            EXPECT_EQ(Profile::currentLevel, nullptr);
            Profile::IncreaseCurrentLevelIndex();
            Profile::DecreaseCurrentLevelIndex();
            Profile::SwitchToNextLevel();
            EXPECT_EQ(Profile::currentLevelIndex(), 0);
            EXPECT_EQ(Profile::currentLevel, nullptr);
        }
    }
}

TEST_F(ProfileTest, RandomizeWithOnlyTheOpeningLevelsDrawsNothing) {
    // The catalogue lists the opening levels out of their opening order.
    WriteContent({{"Flacon", "Chain", "Coin"},
                  {"ColumnAntique", "Time", "Coin"},
                  {"PiggyBank", "Regular", "Coin"},
                  {"ChristmasTreeToy", "Fragile", "Ruby"},
                  {"BoxWooden", "Bomb", "Ruby"}},
                 test::OpeningObjects());
    SetModes(LevelsOrderMode::Randomized, LevelsRandomizerMode::Always);
    Start();
    EXPECT_EQ(LevelsRandomizer::indexes, (std::vector<int32_t>{2, 4, 1, 3, 0}));
    EXPECT_EQ(randomCalls, 0);
    EXPECT_EQ(Stored("Profile.LevelIndexes"), R"({"ids":[2,4,1,3,0]})");
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0],
              "{\n\"levels\": [\n\n"
              "  { \"object\": \"PiggyBank\", \"kind\": \"Regular\" },\n"
              "  { \"object\": \"BoxWooden\", \"kind\": \"Bomb\" },\n"
              "  { \"object\": \"ColumnAntique\", \"kind\": \"Time\" },\n"
              "  { \"object\": \"ChristmasTreeToy\", \"kind\": \"Fragile\" },\n"
              "  { \"object\": \"Flacon\", \"kind\": \"Chain\" },\n"
              "\n]\n}\n");
}

TEST_F(ProfileTest, RandomizeDropsTheKindRuleFirstAndDoesNotRememberUnderADroppedRule) {
    // Six objects: the object memory holds 4, the kind memory 3. After the opening the free objects are
    // PiggyBank and X, the free kinds Regular and Bomb.
    std::vector<test::LevelSpec> levels = test::OpeningLevels();
    levels.push_back({"X", "Time", "Coin"});                 // 5: free object, remembered kind
    levels.push_back({"BoxWooden", "Regular", "Coin"});      // 6: remembered object, free kind
    levels.push_back({"ColumnAntique", "Fragile", "Ruby"});  // 7
    levels.push_back({"ColumnAntique", "Time", "Coin"});     // 8
    std::vector<std::string> objects = test::OpeningObjects();
    objects.push_back("X");
    WriteContent(levels, objects);
    SetModes(LevelsOrderMode::Randomized, LevelsRandomizerMode::Always);
    randomValue = 0;  // always the first candidate
    Start();
    // 1st pick: no level meets both rules; the kind rule is dropped, the object rule still holds: 5, not 6.
    //    Time is not remembered, since it was picked under the dropped kind rule.
    // 2nd pick: BoxWooden is free again and Regular is free: 6. Kinds remembered: Fragile, Chain, Regular.
    // 3rd pick: ColumnAntique is free; of its levels only Time is a free kind: 8 (7 would follow, had Time
    //    been remembered at the 1st pick). 4th pick: no object rule left to keep: 7.
    EXPECT_EQ(LevelsRandomizer::indexes, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 8, 7}));
    EXPECT_EQ(LevelsRandomizer::ObjectMemorySize(6), 4);
    EXPECT_EQ(LevelsRandomizer::ObjectMemorySize(9), 6);
    EXPECT_EQ(LevelsRandomizer::ObjectMemorySize(10), 7);
}

TEST_F(ProfileTest, RandomizePlacesEveryLevelOnceAndKeepsTheSpacing) {
    WriteContent(test::ManyLevels(35), test::ManyObjects());
    SetModes(LevelsOrderMode::Randomized, LevelsRandomizerMode::Always);
    for (int seed = 0; seed < 5; ++seed) {
        SetRandomIndexSource([seed, n = 0](int count) mutable { return (++n * 7 + seed * 13) % count; });
        Start();
        auto order = LevelsRandomizer::indexes;
        ASSERT_EQ(order.size(), 40u);
        EXPECT_EQ(std::vector<int32_t>(order.begin(), order.begin() + 5),
                  (std::vector<int32_t>{0, 1, 2, 3, 4}));
        std::sort(order.begin(), order.end());
        std::vector<int32_t> all(40);
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(order, all);
        // Right after the opening both rules can still be met: the 6th level differs in object and kind
        // from the last few placed.
        const LevelInfo& sixth =
            Profile::levels[static_cast<std::size_t>(LevelsRandomizer::indexes[5])]->info;
        EXPECT_NE(sixth.kind, LevelKind::Chain);
        EXPECT_NE(sixth.kind, LevelKind::Fragile);
        EXPECT_NE(sixth.kind, LevelKind::Time);
    }
}

TEST_F(ProfileTest, RandomizeReportsAMissingOpeningLevelAndStillPlacesEveryLevel) {
    WriteContent(
        {{"PiggyBank", "Regular", "Coin"}, {"BoxWooden", "Regular", "Coin"}, {"Flacon", "Chain", "Coin"}},
        test::OpeningObjects());
    SetModes(LevelsOrderMode::Randomized, LevelsRandomizerMode::Always);
    ASSERT_TRUE(Info::Init().empty());
    const ContentProblems problems = Profile::Init();
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(
        problems[0],
        R"(levels.json: has no level with object "BoxWooden" and kind Bomb, which the level order opens with)");
    auto order = LevelsRandomizer::indexes;
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(ProfileTest, FirstTimeStoresTheOrderOnceAndReusesIt) {
    WriteContent(test::ManyLevels(12), test::ManyObjects());
    SetModes(LevelsOrderMode::Randomized, LevelsRandomizerMode::FirstTime);
    Start();
    const std::vector<int32_t> drawn = LevelsRandomizer::indexes;
    ASSERT_EQ(drawn.size(), 17u);
    std::string expected = "{\"ids\":[";
    for (std::size_t i = 0; i < drawn.size(); ++i) expected += (i ? "," : "") + std::to_string(drawn[i]);
    EXPECT_EQ(Stored("Profile.LevelIndexes"), expected + "]}");
    EXPECT_EQ(store->setCount, 1);

    // A second launch reads the same list back and draws nothing.
    randomCalls = 0;
    randomValue = 3;
    Start();
    EXPECT_EQ(LevelsRandomizer::indexes, drawn);
    EXPECT_EQ(randomCalls, 0);
    EXPECT_EQ(store->setCount, 1);

    // The stored positions are taken as they are, as long as they name levels.
    store->SetText("Profile.LevelIndexes", R"({"ids":[3,3,16]})");
    Start();
    EXPECT_EQ(LevelsRandomizer::indexes, (std::vector<int32_t>{3, 3, 16}));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ProfileTest, FirstTimeDrawsAnewWhenTheStoredOrderNamesNoLevels) {
    WriteContent(test::ManyLevels(12), test::ManyObjects());
    SetModes(LevelsOrderMode::Randomized, LevelsRandomizerMode::FirstTime);
    for (const char* stored :
         {R"({"ids":[0,1,17]})", R"({"ids":[0,-1]})", R"({"ids":[]})", R"({"ids":[0,1)"}) {
        test::FreshStore fresh;
        fresh->SetText("Profile.LevelIndexes", stored);
        fresh->SetText("Profile.Info", R"({"fr":1,"c":0,"li":2})");
        warnings.clear();
        Start();
        EXPECT_EQ(LevelsRandomizer::indexes.size(), 17u) << stored;
        EXPECT_EQ(warnings.size(), 1u) << stored;
        EXPECT_NE(Stored("Profile.LevelIndexes"), stored);
        EXPECT_EQ(Profile::currentLevelIndex(), 2);  // the position in the order is kept
    }
}
