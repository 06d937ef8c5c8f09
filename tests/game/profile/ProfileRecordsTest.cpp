/*
 * Checks the rules by which level, gem, treasure and hammer records change, notify and are stored.
 * SetState and SetCount raise OnChange only when the value differs, while SetCompleted raises it
 * on every call. Clear and UpdateFromJSON write the fields without raising it, so loading or
 * resetting does not look like play to a subscriber. GetJSON gives the stored text, and
 * UpdateFromJSON reads it back.
 */
#include <gtest/gtest.h>

#include "game/profile/GemProfile.h"
#include "game/profile/HammerProfile.h"
#include "game/profile/LevelProfile.h"
#include "game/profile/TreasureProfile.h"

using namespace brittle;

namespace {
// Sets the id alone; the other fields keep their defaults, which these tests do not depend on.
GemInfo Gem(const char* id) {
    GemInfo info;
    info.id = id;
    return info;
}
}  // namespace

TEST(ProfileRecords, SettersNotifyOnlyOnChangeAndAfterTheValueIsSet) {
    LevelProfile level;
    int raised = 0;
    level.OnChange.Add([&](LevelProfile& l) {
        ++raised;
        EXPECT_EQ(&l, &level);
        EXPECT_EQ(l.state(), LevelState::Completed);  // a subscriber that saves sees the new value
    });
    level.SetState(LevelState::Completed);
    // The level is already Completed, so this call must not reach the subscriber.
    level.SetState(LevelState::Completed);
    EXPECT_EQ(raised, 1);

    TreasureProfile treasure;
    int treasureRaised = 0;
    treasure.OnChange.Add([&](TreasureProfile&) { ++treasureRaised; });
    treasure.SetCount(0);  // unchanged: nothing raised (and so nothing saved)
    EXPECT_EQ(treasureRaised, 0);
    treasure.SetCount(treasure.count() + 1);
    EXPECT_EQ(treasureRaised, 1);

    HammerProfile hammer;
    int hammerRaised = 0;
    hammer.OnChange.Add([&](HammerProfile&) { ++hammerRaised; });
    // A new hammer is already ForSale, so this raises nothing; the single notice counted below
    // comes from the change to Owned.
    hammer.SetState(HammerState::ForSale);
    hammer.SetState(HammerState::Owned);
    EXPECT_EQ(hammerRaised, 1);
}

TEST(ProfileRecords, SetCompletedKeepsTheBestTimeAndAlwaysNotifies) {
    LevelProfile level;
    int raised = 0;
    level.OnChange.Add([&](LevelProfile&) { ++raised; });
    struct Step {
        int newTime;
        int expectedTime;
    } steps[] = {
        {0, 0},                        // a time of 0 counts as none recorded
        {25, 25},                      // so the next win sets it
        {37, 25},                      // slower: kept
        {30, 25}, {12, 12}, {12, 12},  // nothing changed, still notified
    };
    // One record goes through all the steps, so each expected time depends on those before it: 25
    // survives 37 and 30, and then 12 replaces it.
    for (const auto& s : steps) {
        level.SetCompleted(s.newTime);
        EXPECT_EQ(level.state(), LevelState::Completed);
        EXPECT_EQ(level.time(), s.expectedTime) << s.newTime;
    }
    // One notice for each of the six calls, including the slower wins and the repeated 12.
    EXPECT_EQ(raised, 6);

    LevelProfile other;
    // Starts from a loaded time, to show that it counts as the best so far: 40 leaves 37 in place
    // and 30 beats it.
    other.UpdateFromJSON(engine::JsonNode::Parse(R"({"s":1,"t":37})"));
    other.SetCompleted(40);
    EXPECT_EQ(other.time(), 37);
    other.SetCompleted(30);
    EXPECT_EQ(other.time(), 30);
}

TEST(ProfileRecords, ClearResetsWithoutNotifying) {
    LevelProfile level;
    level.SetCompleted(20);
    GemProfile gem(Gem("Ruby"));
    gem.SetCount(3);
    HammerProfile hammer;
    hammer.SetState(HammerState::Owned);
    int raised = 0;
    // Subscribed only after the values above were set, so raised can count nothing but what Clear
    // does.
    level.OnChange.Add([&](LevelProfile&) { ++raised; });
    gem.OnChange.Add([&](GemProfile&) { ++raised; });
    hammer.OnChange.Add([&](HammerProfile&) { ++raised; });
    level.Clear();
    gem.Clear();
    hammer.Clear();
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(level.state(), LevelState::Uncompleted);
    EXPECT_EQ(level.time(), 20);  // the level keeps its time
    EXPECT_EQ(gem.count(), 0);
    EXPECT_EQ(hammer.state(), HammerState::ForSale);
}

TEST(ProfileRecords, StoredFormsByteForByte) {
    LevelProfile level;
    // States are stored as numbers: 0 for Uncompleted and 1 for Completed. Renumbering the enum or
    // renaming a member would make existing saves read wrongly.
    EXPECT_EQ(level.GetJSON(), R"({"s":0,"t":0})");
    level.SetCompleted(37);
    EXPECT_EQ(level.GetJSON(), R"({"s":1,"t":37})");
    // A negative time is taken and written back as it is; neither direction clamps it.
    level.UpdateFromJSON(engine::JsonNode::Parse(R"({"s":0,"t":-5})"));
    EXPECT_EQ(level.GetJSON(), R"({"s":0,"t":-5})");

    GemProfile gem(Gem("Ruby"));
    EXPECT_EQ(gem.GetJSON(), R"({"id":"Ruby","c":0})");
    HammerInfo hammerInfo;
    hammerInfo.id = "Hammer";
    HammerProfile hammer(hammerInfo);
    // For a hammer, 0 is ForSale; the loading test below reads 1 as Owned.
    EXPECT_EQ(hammer.GetJSON(), R"({"id":"Hammer","s":0})");
    TreasureInfo treasureInfo;
    treasureInfo.id = "Coin";
    TreasureProfile treasure(treasureInfo);
    treasure.SetCount(12);
    EXPECT_EQ(treasure.GetJSON(), R"({"id":"Coin","c":12})");

    // An id with a quote or backslash is escaped, so the stored list stays readable.
    GemProfile odd(Gem("Ru\"by\\"));
    EXPECT_EQ(odd.GetJSON(), R"({"id":"Ru\"by\\","c":0})");
    // Reading the text back must return the original id, with one quote and one backslash.
    EXPECT_EQ(engine::JsonNode::Parse(odd.GetJSON())["id"].AsString(), "Ru\"by\\");
}

TEST(ProfileRecords, UpdateFromJsonWritesDirectlyAndReadsBadMembersAsZero) {
    LevelProfile level;
    int raised = 0;
    level.OnChange.Add([&](LevelProfile&) { ++raised; });
    level.UpdateFromJSON(engine::JsonNode::Parse(R"({"s":1})"));
    EXPECT_EQ(level.state(), LevelState::Completed);
    EXPECT_EQ(level.time(), 0);
    // A text that is no number reads as 0, which turns the completed level back to Uncompleted,
    // whereas the digits in "12" are accepted as a number.
    level.UpdateFromJSON(engine::JsonNode::Parse(R"({"s":"x","t":"12"})"));
    EXPECT_EQ(level.state(), LevelState::Uncompleted);
    EXPECT_EQ(level.time(), 12);
    // The state changed twice and the time once, yet loading raised no notice.
    EXPECT_EQ(raised, 0);

    GemProfile gem(Gem("Ruby"));
    gem.SetCount(4);
    // The missing count overwrites the 4 with 0; an absent member does not mean that the old value
    // is kept.
    gem.UpdateFromJSON(engine::JsonNode::Parse(R"({"id":"Ruby"})"));
    EXPECT_EQ(gem.count(), 0);
    HammerProfile hammer;
    hammer.UpdateFromJSON(engine::JsonNode::Parse(R"({"id":"Hammer","s":1})"));
    EXPECT_EQ(hammer.state(), HammerState::Owned);
}
