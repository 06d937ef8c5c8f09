// The game played end to end by the autoplay bot, in process: every level of the catalogue won, each kind
// that can be lost lost once (by a bot told to play that level badly) and then replayed and won; and a
// golden run of the first five levels whose stored progress and final piece poses are recorded.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "game/core/Info.h"
#include "game/profile/LevelsRandomizer.h"
#include "game/profile/Profile.h"
#include "tests/play/PlayFixture.h"

namespace brittle::test {
namespace {

TEST_F(PlayTest, EveryLevelIsWonAndEveryKindThatCanBeLostIsLostOnce) {
    const std::set<LevelKind> losable = {LevelKind::Bomb, LevelKind::Time, LevelKind::Chain,
                                         LevelKind::Fragile};
    constexpr int kCatalogueLevels = 40;
    Play(kCatalogueLevels + int64_t(losable.size()), losable);
    ASSERT_EQ(Profile::levels.size(), size_t(kCatalogueLevels));

    // Each position of the order is won once, in order; the losses come right before the replay that wins.
    std::map<LevelKind, int> losses;
    int expectedLevel = 1;
    int64_t coins = 0;
    for (size_t i = 0; i < reports.size(); ++i) {
        const AutoplayBot::Report& r = reports[i];
        SCOPED_TRACE(r.Json());
        EXPECT_EQ(r.level, expectedLevel);
        const LevelInfo& info = Profile::levels[size_t(LevelsRandomizer::indexes[size_t(r.level - 1)])]->info;
        EXPECT_EQ(r.kind, info.kind);
        EXPECT_EQ(r.object, info.objectId);
        if (r.won) {
            coins += info.coins;  // first wins: every one pays
            ++expectedLevel;
            if (r.kind == LevelKind::Bomb) {
                EXPECT_LE(r.taps, info.hitsCount);
            }
            if (r.kind == LevelKind::Time) {
                EXPECT_LE(float(r.seconds), info.time);
            }
        } else {
            ++losses[r.kind];
            EXPECT_NE(r.kind, LevelKind::Regular) << "a Regular level cannot be lost";
            if (r.kind == LevelKind::Bomb) {
                EXPECT_EQ(r.taps, info.hitsCount) << "lost on its last allowed tap";
            }
            if (r.kind == LevelKind::Time) {
                EXPECT_EQ(r.taps, 0) << "the bad bot waits the time out";
            }
        }
        EXPECT_EQ(r.coins, coins) << "coins after the level: paid at each first win, never at a loss";
    }
    EXPECT_EQ(expectedLevel, kCatalogueLevels + 1);
    for (LevelKind kind : losable) EXPECT_EQ(losses[kind], 1) << LevelKindName(kind);

    // Everything is stored: every level completed, the coins, the order moved on past its end.
    for (const auto& record : Profile::levels)
        EXPECT_EQ(record->state(), LevelState::Completed) << record->info.objectId;
    EXPECT_EQ(Profile::coins(), coins);
    auto stored = engine::SqliteStore((std::filesystem::path(dataDir) / "store.sqlite").string());
    const std::string info = stored.GetText("Profile.Info").value_or("");
    EXPECT_NE(info.find(std::to_string(coins)), std::string::npos) << info;
    int finished = 0;
    for (const auto& e : analytics->events) finished += e.finished;
    EXPECT_EQ(finished, int(reports.size()));
}

// FNV-1a over 64-bit words, floats bit for bit.
class Hasher {
public:
    void Add(uint64_t word) {
        for (int i = 0; i < 8; ++i) {
            mHash ^= (word >> (8 * i)) & 0xff;
            mHash *= 0x100000001b3ull;
        }
    }
    void Add(float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Add(uint64_t(bits));
    }
    void Add(const std::string& text) {
        for (unsigned char c : text) Add(uint64_t(c));
    }
    uint64_t value() const { return mHash; }

private:
    uint64_t mHash = 0xcbf29ce484222325ull;
};

// The golden run: the first five levels played by the bot from the fixture's seed. Its hash covers what
// the store holds at the end, every break (level, frame, piece) and the poses of the last level's pieces
// where they came to rest. It is the same in every process and when the run is repeated in one.
//
// The poses are hashed bit for bit, so the recorded hash holds for the build that recorded it: GCC 12.2
// (Debian 12), the test preset (-O1 -g, AddressSanitizer and UndefinedBehaviorSanitizer), x86-64.
// Refresh: BRITTLE_PRINT_GOLDEN=1 build/test/brittle_tests --gtest_filter='PlayTest.TheFirstFive*'
constexpr uint64_t kGoldenHash = 0x7279d0c0d5ce5a6dull;

struct GoldenRun {
    uint64_t hash = 0;
    std::string breaks;  // the break list, for the message
    std::string lines;   // the bot's reports
};

TEST_F(PlayTest, TheFirstFiveLevelsEndInTheGoldenStateEveryTime) {
    auto run = [this]() {
        GoldenRun out;
        Play(5);
        RunFrames(120);  // the last level's pieces come to rest
        Hasher hash;
        for (const char* key :
             {"Profile.Info", "Profile.Levels", "Profile.Hammers", "Profile.Treasures", "Profile.Gems",
              "Profile.LevelIndexes", "Language", "SoundManager.Info", "VibrationManager.Info"}) {
            hash.Add(std::string(key) + "=" + engine::Store().GetText(key).value_or("(none)"));
        }
        for (const Break& b : breaks) {
            hash.Add(uint64_t(b.level));
            hash.Add(uint64_t(b.frame));
            hash.Add(uint64_t(b.part));
            out.breaks +=
                std::to_string(b.level) + ":" + std::to_string(b.frame) + ":" + std::to_string(b.part) + " ";
        }
        if (Level::instance && Level::instance->breakableObject)
            for (const auto& part : Level::instance->breakableObject->parts) {
                const engine::Vector3 p = part->transform().position();
                const engine::Quaternion q = part->transform().rotation();
                for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) hash.Add(f);
            }
        for (const auto& r : reports) out.lines += r.Json() + "\n";
        out.hash = hash.value();
        return out;
    };
    const GoldenRun first = run();
    if (std::getenv("BRITTLE_PRINT_GOLDEN"))
        std::printf("golden run: hash 0x%016" PRIx64 "\n%sbreaks (level:frame:piece): %s\n", first.hash,
                    first.lines.c_str(), first.breaks.c_str());
    EXPECT_EQ(first.hash, kGoldenHash)
        << "The scripted playthrough no longer ends in the recorded state. Expected only when the frame "
           "order, the physics, the content or the bot changed on purpose: then print the new hash with "
           "BRITTLE_PRINT_GOLDEN=1 build/test/brittle_tests --gtest_filter='PlayTest.TheFirstFive*'.\n"
        << first.lines << "breaks (level:frame:piece): " << first.breaks;

    Close();
    Open();
    const GoldenRun second = run();
    EXPECT_EQ(second.hash, first.hash)
        << "a second run in the same process ends elsewhere\nfirst:  " << first.breaks
        << "\nsecond: " << second.breaks;
    EXPECT_EQ(second.lines, first.lines);
}

}  // namespace
}  // namespace brittle::test
