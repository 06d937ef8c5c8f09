#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/platform/KilledChild.h"

namespace engine::test {
namespace {

// A kill test must fail, not hang or pass, when its child never gets to the kill point.
TEST(RunKilled, SucceedsOnlyWhenTheChildIsKilledAtTheKillPoint) {
    EXPECT_TRUE(RunKilled([](const KillPoint& killHere) { killHere(); }));
    EXPECT_FALSE(RunKilled([](const KillPoint&) {}));
    EXPECT_FALSE(RunKilled([](const KillPoint&) { std::_Exit(0); }));
}

}  // namespace
}  // namespace engine::test
