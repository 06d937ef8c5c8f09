/*
 * Loads a profile from test content and stored values, changes it, and checks both the state in
 * memory and the exact JSON text written back. A test first writes the catalogue and the level
 * order, then may put values under the Profile keys, and then calls Start, which reads them.
 * Profile and LevelsRandomizer hold static state shared by the tests, so each test that loads a
 * profile begins from its own Start. The store's write counter also counts the values a test puts
 * there itself, and the expected counts include them.
 */
#include "game/profile/ProfileFixture.h"

using namespace brittle;
using brittle::test::ProfileTest;

namespace {
// Profile.LevelIndexes is not in this list, because a drawn level order is stored under that key
// even on the first launch.
const char* const kProfileKeys[] = {"Profile.Info", "Profile.Levels", "Profile.Hammers", "Profile.Treasures",
                                    "Profile.Gems"};

// Three levels over two treasures and a gem; used where the exact stored lists are compared.
std::vector<brittle::test::LevelSpec> ThreeLevels() {
    // Coin is the find of two levels and Ruby of one, while Pearl and Emerald, which WriteContent
    // also puts in the catalogue, belong to none. The maximum counts checked below follow from
    // this.
    return {{"PiggyBank", "Regular", "Coin"}, {"BoxWooden", "Bomb", "Ruby"}, {"Flacon", "Chain", "Coin"}};
}
}  // namespace

TEST_F(ProfileTest, FirstLaunchWritesNoneOfTheProfileKeysInAnyMode) {
    WriteContent(test::ManyLevels(10), test::ManyObjects());
    for (auto order : {LevelsOrderMode::Direct, LevelsOrderMode::Randomized}) {
        for (auto randomizer : {LevelsRandomizerMode::Always, LevelsRandomizerMode::FirstTime,
                                LevelsRandomizerMode::LoadFromFile}) {
            // Each combination needs an empty store. With a shared one, the order written in the
            // Always pass would be read back in the FirstTime pass, and the one write expected
            // there would not happen.
            test::FreshStore fresh;
            // The order mode has no part in the write count expected below: with Always or
            // FirstTime an order is drawn and stored once even when the mode is Direct and the
            // levels are played in catalogue order.
            SetModes(order, randomizer);
            Start();
            for (const char* key : kProfileKeys) EXPECT_FALSE(fresh->HasKey(key)) << key;
            // Only the level order may write its own key, and only when it draws an order.
            EXPECT_EQ(fresh->setCount, randomizer == LevelsRandomizerMode::LoadFromFile ? 0 : 1);
            EXPECT_TRUE(Profile::isFirstRun());
            EXPECT_EQ(Profile::coins(), 0);
            EXPECT_EQ(Profile::currentLevelIndex(), 0);
            ASSERT_NE(Profile::currentLevel, nullptr);
            // The entries of indexes are positions in Profile::levels, so in a randomized order
            // the first level played is the one that entry 0 names, not the first of the
            // catalogue.
            if (order == LevelsOrderMode::Randomized)
                EXPECT_EQ(Position(Profile::currentLevel), LevelsRandomizer::indexes.at(0));
            else
                EXPECT_EQ(Profile::currentLevel, Profile::levels.front().get());
            EXPECT_EQ(Profile::currentHammer, Profile::hammers.front().get());
        }
    }
}

TEST_F(ProfileTest, LoadReadsProfileInfo) {
    WriteContent(test::ManyLevels(10), test::ManyObjects());
    struct Case {
        const char* stored;
        // A missing or unreadable "fr" means a first run. Of the numbers, 1 gives true while 0 and
        // 2 both give false, and the 2 does so without a warning.
        bool firstRun;
        // Each field falls back on its own: 2147483648 is one above the largest coin value and
        // gives 0 coins, yet the index 2 stored beside it is kept. A whole number written as text
        // is still read, so "7" gives 7 coins.
        int coins;
        int index;
        bool warned;
    } cases[] = {
        {R"({"c":120})", true, 120, 0, false},
        {R"({"fr":2,"c":5,"li":3})", false, 5, 3, false},
        {R"({"fr":1,"c":-4,"li":14})", true, 0, 14, true},  // negative coins: the initial 0, with a warning
        {R"({"fr":0})", false, 0, 0, false},
        {R"({"fr":"1","c":"7","li":"x"})", true, 7, 0, true},
        {R"({"c":2147483647})", true, 2147483647, 0, false},
        {R"({"c":2147483648,"li":2})", true, 0, 2, true},
        {R"({"c":1e30})", true, 0, 0, true},
        {R"({"c":12.5})", true, 0, 0, true},
        {R"({"c":[1],"fr":{}})", true, 0, 0, true},
        {R"(42)", true, 0, 0, true},
        {R"("c")", true, 0, 0, true},
        {R"({"li":15})", true, 0, 0, true},  // outside the 15 entries of the order: from the top again
        {R"({"li":-1})", true, 0, 0, true},
        {R"(not json at all)", true, 0, 0, true},  // unreadable: as if absent
        {R"([1,2])", true, 0, 0, true},
        {R"([1,2,3])", true, 0, 0, true},
    };
    for (const auto& c : cases) {
        test::FreshStore fresh;
        fresh->SetText("Profile.Info", c.stored);
        // The fixture only appends to warnings, so without this a warning from an earlier case
        // would make the later ones look warned.
        warnings.clear();
        // An ASSERT that fails inside Start returns from Start only. The test is marked as failed,
        // but the lines below still run.
        Start();
        EXPECT_EQ(Profile::isFirstRun(), c.firstRun) << c.stored;
        EXPECT_EQ(Profile::coins(), c.coins) << c.stored;
        EXPECT_EQ(Profile::currentLevelIndex(), c.index) << c.stored;
        EXPECT_EQ(!warnings.empty(), c.warned) << c.stored;
        // The index is a place in the order, and the order gives the position of the level, so the
        // current level has to be looked up in two steps.
        EXPECT_EQ(Position(Profile::currentLevel),
                  LevelsRandomizer::indexes.at(static_cast<std::size_t>(c.index)));
        // The one write counted is the SetText of this case.
        EXPECT_EQ(fresh->setCount, 1) << "loading writes nothing";
    }
}

TEST_F(ProfileTest, LoadMatchesLevelsByPositionAndTheRestById) {
    WriteContent(ThreeLevels(), {"PiggyBank", "BoxWooden", "Flacon"});
    // Levels carry no id in the store, so the first element belongs to the first catalogue level
    // and so on. Changing the order of the catalogue would hand stored progress to other levels.
    store->SetText("Profile.Levels",
                   R"({"lvs":[{"s":1,"t":12},{"s":0,"t":0},{"s":1,"t":3},{"s":1,"t":99}]})");
    // Only the first N stored elements are looked at (N = the catalogue's hammers: 1).
    store->SetText("Profile.Hammers", R"({"hms":[{"id":"Old","s":1},{"id":"Hammer","s":1}]})");
    store->SetText("Profile.Treasures",
                   R"({"trs":[{"id":"Pearl","c":2},{"id":"Gone","c":9},{"id":"Coin","c":4}]})");
    store->SetText("Profile.Gems", R"({"gms":[{"id":"Ruby","c":1}]})");
    Start();
    EXPECT_EQ(Profile::levels[0]->state(), LevelState::Completed);
    EXPECT_EQ(Profile::levels[0]->time(), 12);
    EXPECT_EQ(Profile::levels[2]->time(), 3);  // the fourth stored level has no catalogue level: cut off
    // The owned Hammer is the second stored element and the catalogue has one hammer, so it is
    // never reached; Old, the only element looked at, matches nothing.
    EXPECT_EQ(Profile::hammers[0]->state(), HammerState::ForSale);
    // Pearl is first in the store but second in the catalogue, so the match is by id. The unknown
    // Gone is passed over but still uses up the second of the two places, which is why Coin is not
    // reached.
    EXPECT_EQ(Profile::GetTreasure("Pearl")->count(), 2);
    EXPECT_EQ(Profile::GetTreasure("Coin")->count(), 0);  // third stored element, past N = 2
    EXPECT_EQ(Profile::GetGem("Ruby")->count(), 1);
    EXPECT_EQ(Profile::GetGem("Emerald")->count(), 0);

    // A shorter stored level list leaves the rest at their defaults; unreadable lists are ignored.
    test::FreshStore fresh;
    fresh->SetText("Profile.Levels", R"({"lvs":[{"s":1,"t":5}]})");
    fresh->SetText("Profile.Gems", R"({"gms":[{"id":"Ruby","c":1})");
    Start();
    EXPECT_EQ(Profile::levels[0]->time(), 5);
    EXPECT_EQ(Profile::levels[1]->state(), LevelState::Uncompleted);
    EXPECT_EQ(Profile::GetGem("Ruby")->count(), 0);
    // Warnings were not cleared between the two Starts, so this count covers both. Surplus
    // elements, unknown ids and short lists are therefore dropped silently, and only the cut-off
    // gem list is reported.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings.front().find("Profile.Gems"), std::string::npos);
    EXPECT_EQ(fresh->setCount, 2);
}

// A stored value out of range or of the wrong type gives the defaults of its part, with a warning naming
// the key, and stays stored as it was until the player changes that part.
TEST_F(ProfileTest, StoredRecordsOutOfRangeOrOfTheWrongTypeKeepTheirDefaultsUntilChanged) {
    WriteContent(ThreeLevels(), {"PiggyBank", "BoxWooden", "Flacon"});
    struct Case {
        const char* key;
        const char* stored;
    } cases[] = {
        {"Profile.Levels", R"({"lvs":[{"s":-1,"t":0}]})"},
        {"Profile.Levels", R"({"lvs":[{"s":7,"t":4}]})"},
        {"Profile.Levels", R"({"lvs":[{"s":1,"t":-3}]})"},
        {"Profile.Levels", R"({"lvs":[[1,2]]})"},
        {"Profile.Levels", R"({"lvs":{"s":1}})"},
        {"Profile.Levels", R"({"lvs":[{"s":"c","t":2}]})"},
        {"Profile.Levels", R"([{"s":1,"t":2}])"},
        {"Profile.Treasures", R"({"trs":[{"id":"Coin","c":-2}]})"},
        {"Profile.Treasures", R"({"trs":[{"id":"Coin","c":1.5}]})"},
        {"Profile.Gems", R"({"gms":[{"id":"Ruby","c":4294967296}]})"},
        {"Profile.Hammers", R"({"hms":[{"id":"Hammer","s":3}]})"},
        {"Profile.Info", R"(42)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.stored);
        test::FreshStore fresh;
        fresh->SetText(c.key, c.stored);
        warnings.clear();
        Start();
        // One warning in total means that the fault stays within its own key and that the absent
        // keys give no warning of their own.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings.front().find(c.key), std::string::npos) << warnings.front();
        EXPECT_EQ(Profile::levels[0]->state(), LevelState::Uncompleted);
        EXPECT_EQ(Profile::levels[0]->time(), 0);
        EXPECT_EQ(Profile::GetTreasure("Coin")->count(), 0);
        EXPECT_EQ(Profile::GetGem("Ruby")->count(), 0);
        EXPECT_EQ(Profile::hammers[0]->state(), HammerState::ForSale);
        EXPECT_EQ(Stored(c.key), c.stored);  // not overwritten by loading
        // The first win of the level is a first win: it pays and adds its find.
        Profile::currentLevel = Profile::levels[0].get();
        // This shows that no part of the bad record was kept. With a stored count of -2 for Coin,
        // for example, the win gives 1, which is the default 0 plus one, and not -1.
        EXPECT_TRUE(Profile::RecordWin(9));
        EXPECT_EQ(Profile::coins(), 10);
        EXPECT_EQ(Profile::GetTreasure("Coin")->count(), 1);
    }
}

TEST_F(ProfileTest, CoinsSaturateInsteadOfWrapping) {
    WriteContent(ThreeLevels(), {"PiggyBank", "BoxWooden", "Flacon"});
    // The start value is 7 below INT32_MAX, so a win that pays 10 would pass the limit by 3 and
    // has to stop at 2147483647.
    store->SetText("Profile.Info", R"({"fr":1,"c":2147483640,"li":0})");
    Start();
    Profile::currentLevel = Profile::levels[0].get();
    Profile::RecordWin(5);  // 10 coins more than fit
    EXPECT_EQ(Profile::coins(), INT32_MAX);
    EXPECT_EQ(Stored("Profile.Info"), R"({"fr":1,"c":2147483647,"li":0})");
    struct Case {
        // The values are 64-bit so that amounts far outside the coin range can be passed in. The
        // limits apply to the sum and not to the starting balance: in the last row -5 + 3 is -2
        // and gives 0, whereas raising -5 to 0 first would give 3.
        int64_t coins, amount, expected;
    } cases[] = {{0, 25, 25},
                 {INT32_MAX, 1, INT32_MAX},
                 {INT32_MAX, INT32_MAX, INT32_MAX},
                 {5, -20, 0},
                 {0, INT64_MAX, INT32_MAX},
                 {INT32_MAX, INT64_MIN, 0},
                 {100, -100, 0},
                 {-5, 3, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Profile::SaturatingCoins(c.coins, c.amount), c.expected) << c.coins << " + " << c.amount;
}

TEST_F(ProfileTest, EveryChangeRewritesItsKeyByteForByte) {
    WriteContent(ThreeLevels(), {"PiggyBank", "BoxWooden", "Flacon"});
    Start();
    // The maximum is the number of catalogue levels with this find: PiggyBank and Flacon give
    // Coin, BoxWooden gives Ruby, and no level gives Pearl.
    EXPECT_EQ(Profile::GetTreasure("Coin")->maxCount, 2);
    EXPECT_EQ(Profile::GetTreasure("Pearl")->maxCount, 0);
    EXPECT_EQ(Profile::GetGem("Ruby")->maxCount, 1);

    int coinsRaised = 0;
    // The handler refers to a local counter and expects exactly 50 coins, while the event is
    // static and outlives the test. It must be removed by its token before the test ends.
    const auto token = Profile::OnCoinsChange.Add([&] {
        ++coinsRaised;
        EXPECT_EQ(Stored("Profile.Info"), R"({"fr":1,"c":50,"li":0})");  // saved before the notification
    });
    Profile::SetCoins(50);
    // Setting the value already held does nothing: there is no second notification and no second
    // write.
    Profile::SetCoins(50);
    EXPECT_EQ(coinsRaised, 1);
    EXPECT_EQ(store->setCount, 1);
    Profile::OnCoinsChange.Remove(token);

    Profile::SetIsFirstRun(false);
    Profile::SetIsFirstRun(false);
    EXPECT_EQ(Stored("Profile.Info"), R"({"fr":0,"c":50,"li":0})");
    EXPECT_EQ(store->setCount, 2);

    // A change to one level rewrites the whole list, including untouched levels with their
    // defaults, in catalogue order. Loading by position depends on that.
    Profile::levels[1]->SetCompleted(12);
    EXPECT_EQ(Stored("Profile.Levels"), R"({"lvs":[{"s":0,"t":0},{"s":1,"t":12},{"s":0,"t":0}]})");
    Profile::GetGem("Ruby")->SetCount(1);
    EXPECT_EQ(Stored("Profile.Gems"), R"({"gms":[{"id":"Ruby","c":1},{"id":"Emerald","c":0}]})");
    // Pearl has a maximum count of 0, yet 3 is accepted and stored, so SetCount does not cap at
    // maxCount.
    Profile::GetTreasure("Pearl")->SetCount(3);
    EXPECT_EQ(Stored("Profile.Treasures"), R"({"trs":[{"id":"Coin","c":0},{"id":"Pearl","c":3}]})");
    Profile::currentHammer->SetState(HammerState::Owned);
    EXPECT_EQ(Stored("Profile.Hammers"), R"({"hms":[{"id":"Hammer","s":1}]})");
    // Two writes for Profile.Info, then one each for the level, the gem, the treasure and the
    // hammer. Start itself adds none, because under the settings used here the order comes from
    // levels-order.
    EXPECT_EQ(store->setCount, 6);

    // What was written reads back as the same progress.
    Start();
    EXPECT_EQ(Profile::coins(), 50);
    EXPECT_FALSE(Profile::isFirstRun());
    EXPECT_EQ(Profile::levels[1]->time(), 12);
    EXPECT_EQ(Profile::GetGem("Ruby")->count(), 1);
    EXPECT_EQ(Profile::GetTreasure("Pearl")->count(), 3);
    EXPECT_EQ(Profile::currentHammer->state(), HammerState::Owned);
}

TEST_F(ProfileTest, EmptyListsAreWrittenAsEmptyArrays) {
    // WriteContent would always add Coin and Pearl, so the catalogue is written directly, and
    // levels-order has to be written by hand as well.
    WriteCatalogue(root, {{"BoxWooden", "Bomb", "Ruby"}}, {"BoxWooden"}, {}, {"Ruby"});
    root.Write("levels-order", R"({"levels":[{"object":"BoxWooden","kind":"Bomb"}]})");
    Start();
    // With no treasure in the catalogue there is none whose change could trigger a save, so the
    // save is called directly.
    Profile::SaveTreasures();
    EXPECT_EQ(Stored("Profile.Treasures"), R"({"trs":[]})");
}

TEST_F(ProfileTest, RandomizedIndexWrapsAtBothEndsAndIsSavedEachStep) {
    WriteContent(test::ManyLevels(35), test::ManyObjects());
    Start();
    ASSERT_EQ(LevelsRandomizer::indexes.size(), 40u);
    // The order has 5 opening levels and 35 more. Starting from 0, 39 steps reach the last index,
    // and each step writes Profile.Info once; the two wrapping steps below bring the count to 41.
    for (int i = 0; i < 39; ++i) Profile::IncreaseCurrentLevelIndex();
    EXPECT_EQ(Profile::currentLevelIndex(), 39);
    EXPECT_EQ(store->setCount, 39);
    Profile::IncreaseCurrentLevelIndex();
    EXPECT_EQ(Profile::currentLevelIndex(), 0);
    EXPECT_EQ(Stored("Profile.Info"), R"({"fr":1,"c":0,"li":0})");
    Profile::DecreaseCurrentLevelIndex();
    EXPECT_EQ(Profile::currentLevelIndex(), 39);
    EXPECT_EQ(Stored("Profile.Info"), R"({"fr":1,"c":0,"li":39})");
    EXPECT_EQ(store->setCount, 41);
}

TEST_F(ProfileTest, WinThenReplayPlaysTheSameLevelAgain) {
    WriteContent(test::ManyLevels(10), test::ManyObjects());
    // This has to follow WriteContent, which writes a levels-order of its own that would replace
    // this one.
    root.Write("levels-order",
               R"({"levels":[{"object":"Flacon","kind":"Chain"},{"object":"Extra1","kind":"Regular"},
                                             {"object":"PiggyBank","kind":"Regular"}]})");
    store->SetText("Profile.Info", R"({"fr":1,"c":0,"li":1})");
    Start();
    LevelProfile* played = Profile::currentLevel;
    // The five opening levels take positions 0 to 4 and the five kinds of Extra0 take 5 to 9, so
    // Extra1 Regular is at 10.
    EXPECT_EQ(Position(played), 10);       // Extra1 Regular
    Profile::IncreaseCurrentLevelIndex();  // the win
    Profile::DecreaseCurrentLevelIndex();  // the replay button
    // In a randomized order this call does not move the index; it takes the level the index names.
    // The win moved it from 1 to 2 and the replay back to 1, so the same level comes up.
    Profile::SwitchToNextLevel();
    EXPECT_EQ(Profile::currentLevel, played);
    EXPECT_EQ(Stored("Profile.Info"), R"({"fr":1,"c":0,"li":1})");
    // Win and next: the order moves on, wrapping after its last entry.
    Profile::IncreaseCurrentLevelIndex();
    // The index is now 2, which names PiggyBank at catalogue position 0. The next step wraps to
    // index 0, which names Flacon at position 4.
    Profile::SwitchToNextLevel();
    EXPECT_EQ(Position(Profile::currentLevel), 0);
    Profile::IncreaseCurrentLevelIndex();
    Profile::SwitchToNextLevel();
    EXPECT_EQ(Position(Profile::currentLevel), 4);
}

TEST_F(ProfileTest, DirectOrderNeverMovesTheIndexAndStartsAtTheFirstLevel) {
    SetModes(LevelsOrderMode::Direct, LevelsRandomizerMode::LoadFromFile);
    WriteContent(ThreeLevels(), {"PiggyBank", "BoxWooden", "Flacon"});
    store->SetText("Profile.Info", R"({"fr":1,"c":0,"li":2})");
    Start();
    // The stored index 2 is loaded but does not choose the level in Direct mode.
    EXPECT_EQ(Profile::currentLevel, Profile::levels[0].get());  // progress is not kept across restarts
    // The count is taken after Start, so the checks below see only the writes made by stepping and
    // switching, and there must be none.
    const int writes = store->setCount;
    Profile::IncreaseCurrentLevelIndex();
    Profile::DecreaseCurrentLevelIndex();
    EXPECT_EQ(Profile::currentLevelIndex(), 2);
    EXPECT_EQ(store->setCount, writes);
    // Here the switch itself moves on by one level, unlike in a randomized order, where the index
    // has to be stepped first. Two calls go from level 0 to level 2.
    Profile::SwitchToNextLevel();
    Profile::SwitchToNextLevel();
    EXPECT_EQ(Profile::currentLevel, Profile::levels[2].get());
    Profile::SwitchToNextLevel();  // from the last level to the first
    EXPECT_EQ(Profile::currentLevel, Profile::levels[0].get());
    EXPECT_EQ(store->setCount, writes);
}

TEST_F(ProfileTest, LookupsByIdAndByObjectAndKind) {
    WriteContent(ThreeLevels(), {"PiggyBank", "BoxWooden", "Flacon"});
    Start();
    // Object and kind must both match, and the case of the letters counts. The result is the
    // catalogue position, or -1 when no level fits, so callers must check it before using it as an
    // index.
    EXPECT_EQ(Profile::GetLevelIndex("BoxWooden", LevelKind::Bomb), 1);
    EXPECT_EQ(Profile::GetLevelIndex("BoxWooden", LevelKind::Regular), -1);
    EXPECT_EQ(Profile::GetLevelIndex("boxwooden", LevelKind::Bomb), -1);
    // The lookup returns the profile's own object and not a copy, so the pointers are equal; an
    // unknown id gives null.
    EXPECT_EQ(Profile::GetHammer("Hammer"), Profile::currentHammer);
    EXPECT_EQ(Profile::GetHammer("hammer"), nullptr);
    EXPECT_EQ(Profile::GetTreasure("Ruby"), nullptr);  // a gem is not a treasure
    EXPECT_EQ(Profile::GetTreasureMaxCount("Nothing"), 0);
    EXPECT_EQ(Profile::GetGemMaxCount("Coin"), 2);  // both count against the level's treasure id
}
