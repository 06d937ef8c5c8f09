// Pieces settling after an explosion, object by object: the settling test's run (tests/content/
// SettlingObject.h: the object blown up on the ground, headless, frames of 0.02 s) for 10 s of game time,
// under 8 seeds of the explosion's torques (the pile is chaotic: one seed can be lucky).
//
//   ObjectSettles/<id>   asleep_5s: the smallest share of the pieces asleep 5 s after the blow over the seeds
//                        (goal at least 0.9 on every object); s_to_90: the most game seconds until 90% sleep
//                        (99: not within 10 s); rest_height_mm: the median height of the pieces' centres
//                        after 10 s, averaged over the seeds (pieces that stay standing or leaning raise
//                        it: the look of the pile at rest); frame_ms_0_5 and frame_ms_5_10: the mean frame
//                        (thread CPU time; headless, so mostly the physics step) while the pieces fly and
//                        settle, and once they should lie still: the second falls with the share asleep.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/ExplodingObject.h"
#include "content/models/ObjectModel.h"
#include "tests/content/SettlingObject.h"  // the settling test's run

namespace {

constexpr int kFrames = 500;  // 10 s
constexpr int kFiveSeconds = 250;
constexpr int kSeeds = 8;

void ObjectSettles(benchmark::State& state, const std::string& id) {
    double asleep5 = 1, to90 = 0, early = 0, late = 0, height = 0;
    int runs = 0;
    for (auto _ : state) {
        double seconds = 0;
        for (int seed = 1; seed <= kSeeds; ++seed, ++runs) {
            brittle::test::SettlingObject object(id, uint32_t(seed));
            if (!object.ok()) {
                state.SkipWithError("the object did not build");
                return;
            }
            double reached = 99;
            for (int i = 1; i <= kFrames; ++i) {
                const double start = bench::ThreadSeconds();
                const size_t asleep = object.Frame();
                const double s = bench::ThreadSeconds() - start;
                (i <= kFiveSeconds ? early : late) += s;
                seconds += s;
                if (reached == 99 && double(asleep) >= 0.9 * double(object.pieces()))
                    reached = i * brittle::test::kSettleFrame;
                if (i == kFiveSeconds) asleep5 = std::min(asleep5, double(asleep) / double(object.pieces()));
            }
            to90 = std::max(to90, reached);
            height += object.MedianHeight();
        }
        state.SetIterationTime(seconds);
    }
    state.counters["pieces"] = double(brittle::GetObjectModel(id).pieces.size());
    state.counters["asleep_5s"] = asleep5;
    state.counters["s_to_90"] = to90;
    state.counters["rest_height_mm"] = 1e3 * height / runs;
    state.counters["frame_ms_0_5"] = 1e3 * early / (kFiveSeconds * runs);
    state.counters["frame_ms_5_10"] = 1e3 * late / ((kFrames - kFiveSeconds) * runs);
}

const bool kRegistered = [] {
    for (const std::string& id : brittle::ObjectModelIds())
        benchmark::RegisterBenchmark(("ObjectSettles/" + id).c_str(), ObjectSettles, id)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    return true;
}();

}  // namespace
