// Reading the largest text the JSON reader accepts (JsonNode::kMaxTextBytes): one object of half a million
// members, and one array of a few million small numbers. Target: each well under a second.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/json/Json.h"

namespace {

std::string LargestObject() {
    std::string text = "{";
    for (int i = 0; text.size() + 24 < engine::JsonNode::kMaxTextBytes; ++i)
        text += "\"member" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text.back() = '}';
    return text;
}

std::string LargestArray() {
    std::string text = "[";
    while (text.size() + 2 < engine::JsonNode::kMaxTextBytes) text += "0,";
    text.back() = ']';
    return text;
}

void BM_JsonLargestObject(benchmark::State& state) {
    const std::string text = LargestObject();
    for (auto _ : state) {
        engine::JsonNode n = engine::JsonNode::Parse(text);
        benchmark::DoNotOptimize(n["member12345"].AsInt());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_JsonLargestObject)->Unit(benchmark::kMillisecond);

void BM_JsonLargestArray(benchmark::State& state) {
    const std::string text = LargestArray();
    for (auto _ : state) {
        engine::JsonNode n = engine::JsonNode::Parse(text);
        benchmark::DoNotOptimize(n.Count());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_JsonLargestArray)->Unit(benchmark::kMillisecond);

}  // namespace
