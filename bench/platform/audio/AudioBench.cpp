// How long a first effect request waits for its clip (decode on the loader thread, completion in a poll),
// and what the null backend's per-frame update costs with a busy pool.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/audio/NullAudioBackend.h"

namespace {

void BM_FirstClipLoad(benchmark::State& state) {
    engine::NullAudioBackend audio;
    audio.Loader().SetWaitForDecodes(true);
    const std::string path = std::string(BRITTLE_CONTENT_DIR) + "/sounds/hit_metal_1.wav";
    for (auto _ : state) {
        auto request = audio.LoadClip(path);
        audio.PollLoads();
        benchmark::DoNotOptimize(request->Clip()->Length());
    }
}
BENCHMARK(BM_FirstClipLoad)->Unit(benchmark::kMicrosecond);

void BM_NullUpdate64Channels(benchmark::State& state) {
    engine::NullAudioBackend audio;
    auto clip = std::make_shared<const engine::AudioClip>("clip", 1.0, std::make_shared<int>(0));
    for (int i = 0; i < 64; ++i) audio.Play(audio.OpenChannel(), clip, true);
    for (auto _ : state) audio.Update(1.0 / 60.0);
}
BENCHMARK(BM_NullUpdate64Channels);

}  // namespace
