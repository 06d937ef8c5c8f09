// One scripted run of the viewer on the piggy bank, reduced to a single hash: which pieces broke, in which
// frame and in what order. The run is fully determined by the seed, the content, the script
// and the fixed frame length, so the hash changes only when the frame order or the physics changes.
//
// The recorded hash holds for the test preset's build: GCC 12.2 (Debian 12), -O1 -g with AddressSanitizer and
// UndefinedBehaviorSanitizer, Bullet from Debian's libbullet-dev, on x86-64. Another compiler, other
// optimisation flags or another CPU architecture may round the physics differently and break other pieces:
// that is not a fault of the game, and the hash is then recorded anew for that build (or the test skipped
// there), after checking from the printed break list that the run still plays as it should.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game/level/BreakableObject.h"
#include "game/level/BreakablePart.h"
#include "platform/screen/Screen.h"
#include "tests/content/layouts/ViewerFixture.h"

namespace brittle {
namespace {

// Refresh: BRITTLE_PRINT_GOLDEN=1 build/test/brittle_tests --gtest_filter='PlayRunTest.*'
constexpr uint64_t kGoldenHash = 0x7a0bc0a5cc6d902dull;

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
    uint64_t value() const { return mHash; }

private:
    uint64_t mHash = 0xcbf29ce484222325ull;
};

struct Break {
    int frame;
    int part;
};

TEST(PlayRunTest, AScriptedViewerRunEndsInTheGoldenState) {
    engine::Screen::Reset();
    test::ViewerScene scene;
    engine::Engine engine;
    engine::Random::InitState(kSeed);
    ASSERT_TRUE(scene.Open(engine, "PiggyBank"));
    engine.RunFrames(2);
    const engine::Ref<BreakableObject> object = scene.viewer->breakableObject();
    ASSERT_TRUE(object);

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
    // The pieces' final poses are left out: they agree between processes, but a second run of this test in
    // the same process ends a few 1e-5 units apart (from the sixth frame after the second tap on), so they
    // would make the hash depend on what ran before.
    for (const auto& part : object->parts) hash.Add(int64_t(part->broken()));
    for (const Break& b : breaks) {
        hash.Add(int64_t(b.frame - start));
        hash.Add(int64_t(b.part));
    }

    // The run as it went: the pieces broken, each as "frame:piece" counted from the first scripted frame.
    std::string list;
    for (const Break& b : breaks)
        list += (list.empty() ? "" : " ") + std::to_string(b.frame - start) + ":" + std::to_string(b.part);
    int unbroken = 0;
    for (const auto& part : object->parts) unbroken += !part->broken();

    if (std::getenv("BRITTLE_PRINT_GOLDEN"))
        std::printf("golden run: %zu breaks, hash 0x%016" PRIx64 "\n%s\n", breaks.size(), hash.value(),
                    list.c_str());
    EXPECT_EQ(hash.value(), kGoldenHash)
        << "The scripted run no longer ends in the recorded state. That is expected only when the frame "
           "order "
           "or the physics was changed on purpose: then print the new hash with BRITTLE_PRINT_GOLDEN=1 "
           "build/test/brittle_tests --gtest_filter='PlayRunTest.*' and put it into kGoldenHash.\n"
        << object->parts.size() << " pieces, " << unbroken << " left unbroken; " << breaks.size()
        << " breaks (frame:piece): " << list;
}

}  // namespace
}  // namespace brittle
