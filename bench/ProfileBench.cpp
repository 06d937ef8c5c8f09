// One profile change as the player makes it at a win: a level record changes and the profile rewrites the
// whole level list ("Profile.Levels", 40 levels) into the SQLite store on disk. Target: median under 0.5 ms.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/profile/Profile.h"
#include "platform/store/SqliteStore.h"
#include "tests/TempFolder.h"

namespace {

void BM_ProfileLevelChangeSaved(benchmark::State& state) {
    using namespace brittle;
    const brittle::test::TempFolder dir("brittle-bench-");
    engine::SetStore(std::make_unique<engine::SqliteStore>((dir / "store.sqlite").string()));

    Profile::levels.clear();
    for (int i = 0; i < 40; ++i) {
        LevelInfo info;
        info.objectId = "Object" + std::to_string(i % 8);
        info.kind = static_cast<LevelKind>(i % kLevelKindCount);
        Profile::levels.push_back(std::make_unique<LevelProfile>(info));
        Profile::levels.back()->OnChange.Add(&Profile::OnLevelChange);
        Profile::levels.back()->SetCompleted(30 + i);
    }

    std::size_t round = 0;
    for (auto _ : state) {
        // Each round changes one level's time for real, so every round writes the list.
        LevelProfile& level = *Profile::levels[round++ % Profile::levels.size()];
        level.SetTime(level.time() == 10 ? 11 : 10);
    }

    Profile::levels.clear();
    engine::SetStore(nullptr);
}
BENCHMARK(BM_ProfileLevelChangeSaved)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
