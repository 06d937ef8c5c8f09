// Building the procedural models: each breakable object should take well under 50 ms in a release build,
// since a level builds its object's model the first time it is shown (its pieces and its contact graph, as
// the catalogue's registry does).

#include <benchmark/benchmark.h>

#include "content/models/ObjectRecipes.h"
#include "content/models/PieceContacts.h"

namespace {

void BM_BuildObject(benchmark::State& state, brittle::ObjectModel (*build)()) {
    for (auto _ : state) {
        brittle::ObjectModel m = build();
        m.contacts = brittle::FindPieceContacts(m.pieces);
        benchmark::DoNotOptimize(m.pieces.data());
    }
}

BENCHMARK_CAPTURE(BM_BuildObject, PiggyBank, brittle::BuildPiggyBank)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildObject, BoxWooden, brittle::BuildBoxWooden)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildObject, ColumnAntique, brittle::BuildColumnAntique)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildObject, ChristmasTreeToy, brittle::BuildChristmasTreeToy)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildObject, Flacon, brittle::BuildFlacon)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildObject, Vase, brittle::BuildVase)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildObject, Barrel, brittle::BuildBarrel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildObject, Amphora, brittle::BuildAmphora)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildObject, Chest, brittle::BuildChest)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildObject, Lantern, brittle::BuildLantern)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildObject, Bell, brittle::BuildBell)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildObject, Teapot, brittle::BuildTeapot)->Unit(benchmark::kMillisecond);

}  // namespace
