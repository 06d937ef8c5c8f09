#include "game/profile/RandomIndex.h"

#include <random>

namespace brittle {

namespace {

// Until the engine's generator is wired in: a fixed-seed generator, as the game does not seed its own.
int DefaultSource(int count) {
    static std::mt19937 generator;
    return static_cast<int>(generator() % static_cast<unsigned>(count));
}

std::function<int(int)>& Source() {
    static std::function<int(int)> source;
    return source;
}

}  // namespace

int RandomIndex(int count) {
    if (count <= 1) return 0;
    const int value = Source() ? Source()(count) : DefaultSource(count);
    if (value < 0) return 0;
    if (value >= count) return count - 1;
    return value;
}

void SetRandomIndexSource(std::function<int(int count)> source) {
    Source() = std::move(source);
}

}  // namespace brittle
