// The game's own share of every launch with warm caches: the strings, the catalogue and the profile (with its
// level order) read from the shipped content, the profile from a file-backed store, again and again in one
// process, so the files, the store and the allocator are warm. Target: under 20 ms. It is not the start-up
// figure: scripts/bench.sh times the real program from process start to its first presented frame.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/core/Info.h"
#include "game/localization/Localizing.h"
#include "game/profile/Profile.h"
#include "platform/resources/Resources.h"
#include "platform/store/SqliteStore.h"
#include "tests/TempFolder.h"

namespace {

void BM_WarmCacheStartupSequence(benchmark::State& state) {
    const brittle::test::TempFolder dir("brittle-bench-startup-");
    engine::Resources::SetContentRoot(BRITTLE_CONTENT_DIR);
    engine::SetStore(std::make_unique<engine::SqliteStore>((dir / "store.sqlite").string()));
    // A profile with some progress, as a returning player has.
    brittle::Localizing::Init();
    brittle::Info::Init();
    brittle::Profile::Init();
    brittle::Profile::SetCoins(340);
    for (int i = 0; i < 10; ++i) brittle::Profile::levels[i]->SetCompleted(20 + i);

    for (auto _ : state) {
        brittle::Localizing::Init();
        auto catalogue = brittle::Info::Init();
        auto profile = brittle::Profile::Init();
        benchmark::DoNotOptimize(catalogue);
        benchmark::DoNotOptimize(profile);
    }
    engine::SetStore(nullptr);
}
BENCHMARK(BM_WarmCacheStartupSequence)->Unit(benchmark::kMillisecond);

}  // namespace
