#include "platform/core/Log.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Tests provoke warnings on purpose; only errors reach the console unless a test captures them.
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    return RUN_ALL_TESTS();
}
