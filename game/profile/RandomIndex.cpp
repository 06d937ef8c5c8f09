#include "game/profile/RandomIndex.h"

#include "platform/core/Random.h"

namespace brittle {

namespace {

// The engine's general generator, seeded by the app; the game does not seed it itself.
int DefaultSource(int count) {
    return engine::Random::Range(0, count);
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
