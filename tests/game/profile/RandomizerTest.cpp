/*
 * Tests the Randomizer, which draws values below its capacity while avoiding the most recent ones,
 * and the RandomIndex source it draws through. Registered values form a list, oldest first, that
 * drops its front once storedCapacity is exceeded.
 */
#include <gtest/gtest.h>

#include "game/profile/RandomIndex.h"
#include "game/profile/Randomizer.h"

using brittle::Randomizer;

TEST(Randomizer, RemembersTheMostRecentValues) {
    Randomizer kinds(5, 3);
    for (int v : {0, 1, 2}) kinds.RegisterIndex(v);
    EXPECT_EQ(kinds.GetFreeIndexes(), (std::vector<int32_t>{3, 4}));
    // The fourth value pushes out the oldest, so 0 becomes free again.
    kinds.RegisterIndex(3);
    EXPECT_EQ(kinds.lastIndexes, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(kinds.GetFreeIndexes(), (std::vector<int32_t>{0, 4}));

    // A stored capacity of -1 means half the capacity, rounded down: 9 gives 4.
    EXPECT_EQ(Randomizer(10, -1).storedCapacity, 5);
    EXPECT_EQ(Randomizer(9, -1).storedCapacity, 4);
    Randomizer none(3, 0);
    none.RegisterIndex(1);
    EXPECT_TRUE(none.lastIndexes.empty());
    EXPECT_EQ(none.GetFreeIndexes(), (std::vector<int32_t>{0, 1, 2}));
}

TEST(Randomizer, GetNextIndexDrawsAFreeValueAndRegistersIt) {
    std::vector<int> asked;
    // Always picks the last position and notes how many choices were offered.
    brittle::SetRandomIndexSource([&](int count) {
        asked.push_back(count);
        return count - 1;
    });
    Randomizer r(4, 2);
    r.RegisterIndex(3);
    EXPECT_EQ(r.GetNextIndex(), 2);  // free values 0, 1, 2: the last position
    EXPECT_EQ(r.lastIndexes, (std::vector<int32_t>{3, 2}));
    // A given list replaces the free values, and its 9 is registered although it exceeds the
    // capacity of 4.
    EXPECT_EQ(r.GetNextIndex({7, 9}), 9);
    EXPECT_EQ(r.lastIndexes, (std::vector<int32_t>{2, 9}));
    EXPECT_EQ(r.GetNextIndex({}), -1);  // nothing to draw from: nothing registered
    EXPECT_EQ(r.lastIndexes, (std::vector<int32_t>{2, 9}));
    EXPECT_EQ(asked, (std::vector<int>{3, 2}));
    // A source out of range is kept inside the list.
    brittle::SetRandomIndexSource([](int count) { return count + 5; });
    EXPECT_EQ(brittle::RandomIndex(3), 2);
    // Null brings back the built-in source, so later tests don't inherit this one.
    brittle::SetRandomIndexSource(nullptr);
    for (int i = 0; i < 50; ++i) {
        const int v = brittle::RandomIndex(7);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 7);
    }
}

TEST(Randomizer, JsonFormRoundTrips) {
    Randomizer r(6, 4);
    for (int v : {5, 0, 3}) r.RegisterIndex(v);
    EXPECT_EQ(r.GetJSON(), R"({"c":6,"sc":4,"lis":[5,0,3]})");
    EXPECT_EQ(Randomizer(2, 1).GetJSON(), R"({"c":2,"sc":1,"lis":[]})");
    Randomizer back;
    // The default-built object takes both capacities from the text as well as the remembered
    // values in their order.
    back.UpdateFromJSON(engine::JsonNode::Parse(r.GetJSON()));
    EXPECT_EQ(back.capacity, 6);
    EXPECT_EQ(back.storedCapacity, 4);
    EXPECT_EQ(back.lastIndexes, r.lastIndexes);
}
