#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace {

// The engine's random numbers are one generator for the whole process (the game seeds it once per run).
// Every test starts it where a fresh process has it, so a test draws the same numbers whichever tests ran
// before it: an explosion's spins, a level order, a shuffled list.
class FreshRandomNumbers : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { engine::Random::InitState(0); }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Tests provoke warnings on purpose; only errors reach the console unless a test captures them.
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshRandomNumbers);
    return RUN_ALL_TESTS();
}
