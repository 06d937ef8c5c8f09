// One scripted run of the viewer on the piggy bank, reduced to a single hash: which pieces broke, in which
// frame and in what order, and where every piece came to rest. The run is fully determined by the seed, the
// content, the script and the fixed frame length, so the hash changes only when the frame order or the
// physics changes; and it is the same when the run is repeated in one process.
//
// The poses are hashed bit for bit, so the recorded hash holds for the build that recorded it: GCC 12.2
// (Debian 12), the test preset (-O1 -g with AddressSanitizer and UndefinedBehaviorSanitizer), Bullet from
// Debian's libbullet-dev, on x86-64. Another compiler, other optimisation flags or another CPU architecture
// may round the physics differently and end the run elsewhere: that is not a fault of the game, and the
// hash is then recorded anew for that build, after checking from the printed break list that the run still
// plays as it should.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/level/BreakableObject.h"
#include "game/level/BreakablePart.h"
#include "platform/screen/Screen.h"
#include "tests/content/layouts/ViewerFixture.h"

namespace brittle {
namespace {

// Refresh: BRITTLE_PRINT_GOLDEN=1 build/test/brittle_tests --gtest_filter='PlayRunTest.*'
constexpr uint64_t kGoldenHash = 0xbbf3322b6be3ff63ull;

constexpr uint64_t kSeed = 20240611;
constexpr int kFrames = 150;  // 2.5 s of game time at 60 frames a second

// FNV-1a over 64-bit words.
class Hasher {
public:
    void Add(int64_t word) {
        for (int i = 0; i < 8; ++i) {
            mHash ^= uint64_t(word >> (8 * i)) & 0xff;
            mHash *= 0x100000001b3ull;
        }
    }
    void AddFloat(float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Add(int64_t(bits));
    }
    uint64_t value() const { return mHash; }

private:
    uint64_t mHash = 0xcbf29ce484222325ull;
};

struct Break {
    int frame;
    int part;
};

struct RunResult {
    uint64_t hash = 0;
    size_t breaks = 0;
    std::string list;  // the pieces broken, each as "frame:piece" counted from the first scripted frame
    int pieces = 0, unbroken = 0;
};

// One run: the hash of the breaks (frame and piece), then of every piece's final position and rotation,
// bit for bit; and the run as it went, for a failure to show.
RunResult RunOnce() {
    engine::Screen::Reset();
    test::ViewerScene scene;
    engine::Engine engine;
    engine::Random::InitState(kSeed);
    EXPECT_TRUE(scene.Open(engine, "PiggyBank"));
    engine.RunFrames(2);
    const engine::Ref<BreakableObject> object = scene.viewer->breakableObject();
    if (!object) {
        ADD_FAILURE() << "no object";
        return {};
    }

    std::vector<Break> breaks;
    object->OnPartBreak.Add([&breaks, object](engine::Ref<BreakablePart> part) {
        int index = -1;
        for (size_t i = 0; i < object->parts.size(); ++i)
            if (object->parts[i] == part) index = int(i);
        breaks.push_back({engine::Time::frameCount(), index});
    });

    // Taps on the body of the pig (pixels from the bottom-left of the 540x960 screen), then the explosion.
    const int start = engine::Time::frameCount();
    scene.input_->Tap(start + 2, engine::Vector2(270, 480));
    scene.input_->Tap(start + 20, engine::Vector2(230, 520));
    scene.input_->Tap(start + 38, engine::Vector2(310, 440));
    scene.input_->PressKey(start + 70, engine::Key::B);
    engine.RunFrames(kFrames);

    Hasher hash;
    hash.Add(int64_t(object->parts.size()));
    for (const auto& part : object->parts) hash.Add(int64_t(part->broken()));
    for (const Break& b : breaks) {
        hash.Add(int64_t(b.frame - start));
        hash.Add(int64_t(b.part));
    }
    for (const auto& part : object->parts) {
        const engine::Vector3 p = part->transform().position();
        const engine::Quaternion q = part->transform().rotation();
        for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) hash.AddFloat(f);
    }
    RunResult run;
    run.hash = hash.value();
    run.breaks = breaks.size();
    for (const Break& b : breaks)
        run.list +=
            (run.list.empty() ? "" : " ") + std::to_string(b.frame - start) + ":" + std::to_string(b.part);
    run.pieces = int(object->parts.size());
    for (const auto& part : object->parts) run.unbroken += !part->broken();
    return run;
}

TEST(PlayRunTest, AScriptedViewerRunEndsInTheGoldenStateEveryTime) {
    const RunResult first = RunOnce();
    if (std::getenv("BRITTLE_PRINT_GOLDEN"))
        std::printf("golden run: %zu breaks, hash 0x%016" PRIx64 "\n%s\n", first.breaks, first.hash,
                    first.list.c_str());
    EXPECT_EQ(first.hash, kGoldenHash)
        << "The scripted run no longer ends in the recorded state. That is expected only when the frame "
           "order or the physics was changed on purpose: then print the new hash with BRITTLE_PRINT_GOLDEN=1 "
           "build/test/brittle_tests --gtest_filter='PlayRunTest.*' and put it into kGoldenHash.\n"
        << first.pieces << " pieces, " << first.unbroken << " left unbroken; " << first.breaks
        << " breaks (frame:piece): " << first.list;
    // Nothing of the first run carries into the second: not the physics, not the random numbers, not the
    // ground's quarter turns (which go on counting).
    const RunResult again = RunOnce();
    EXPECT_EQ(again.hash, first.hash)
        << "a second run in the same process ends elsewhere; its breaks: " << again.list;
    EXPECT_EQ(again.breaks, first.breaks);
}

}  // namespace
}  // namespace brittle
