// A won level is one change of the store: the find, the coins, the level record and the step of the level
// order reach the file together or not at all. A full disk at any write of a win, or a kill at any moment
// while wins are being saved, leaves the store before or after each win, never between, so the next run
// never pays a level twice.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <random>

#include "game/profile/ProfileFixture.h"
#include "platform/store/FaultVfs.h"
#include "platform/store/SqliteStore.h"

namespace brittle {
namespace {

namespace fs = std::filesystem;
using engine::testing::FaultVfs;

constexpr int kExtraLevels = 10;  // 15 levels in all, 10 coins each, finds Coin and Ruby
const char* const kProfileKeys[] = {"Profile.Info", "Profile.Levels", "Profile.Treasures", "Profile.Gems"};

class WinSaveTest : public test::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        WriteContent(test::ManyLevels(kExtraLevels), test::ManyObjects());
        SetModes(LevelsOrderMode::Randomized, LevelsRandomizerMode::LoadFromFile);
        path = (fs::path(root.dir()) / "win-store.sqlite").string();
    }
    void TearDown() override {
        engine::SetStore(nullptr);
        FaultVfs::faults = {};
        ProfileTest::TearDown();
    }

    // The current level won, as the level screen saves it.
    static void Win() {
        engine::StoreBatch batch;
        Profile::RecordWin(7);
        Profile::IncreaseCurrentLevelIndex();
    }

    // The profile keys as the file holds them now, read by a connection of their own.
    std::vector<std::optional<std::string>> InFile() const {
        engine::SqliteStore file(path);
        std::vector<std::optional<std::string>> values;
        for (const char* key : kProfileKeys) values.push_back(file.GetText(key));
        return values;
    }

    // Whether a profile read from the file is one that a whole number of wins in the order gives: the first
    // `li` levels of the order completed and no other, 10 coins for each, one find for each.
    testing::AssertionResult IsWholeWins() {
        engine::SetStore(std::make_unique<engine::SqliteStore>(path));
        Start();
        const int won = Profile::currentLevelIndex();
        int completed = 0, coins = 0, gems = 0, treasures = 0;
        bool all = true;
        for (const auto& level : Profile::levels) all = all && level->state() == LevelState::Completed;
        for (std::size_t i = 0; i < LevelsRandomizer::indexes.size(); ++i) {
            const LevelProfile& level = *Profile::levels[std::size_t(LevelsRandomizer::indexes[i])];
            const bool done = level.state() == LevelState::Completed;
            if (!all && done != (int(i) < won))
                return testing::AssertionFailure()
                       << "order entry " << i << (done ? " won" : " not won") << " with the order at " << won;
            if (!done) continue;
            ++completed;
            coins += level.info.coins;
            (level.info.kind == LevelKind::Bomb || level.info.kind == LevelKind::Fragile ? gems
                                                                                         : treasures) += 1;
        }
        if (Profile::coins() != coins)
            return testing::AssertionFailure() << Profile::coins() << " coins after " << completed << " wins";
        if (Profile::GetGem("Ruby")->count() != gems || Profile::GetTreasure("Coin")->count() != treasures)
            return testing::AssertionFailure() << "finds do not match " << completed << " wins";
        return testing::AssertionSuccess() << won << " wins";
    }

    std::string path;
};

TEST_F(WinSaveTest, AFullDiskAtAnyWriteOfAWinLeavesTheFileBeforeOrAfterIt) {
    FaultVfs::Register();
    bool reachedTheEnd = false;
    for (int writes = 0; !reachedTheEnd; ++writes) {
        SCOPED_TRACE(std::to_string(writes) + " writes before the disk is full");
        fs::remove(path);
        fs::remove(path + "-wal");
        fs::remove(path + "-shm");
        engine::SetStore(std::make_unique<engine::SqliteStore>(path, engine::testing::kFaultVfs));
        Start();
        Win();  // a first win, saved
        Profile::SwitchToNextLevel();
        const auto before = InFile();
        FaultVfs::faults.writesLeft = writes;
        Win();
        reachedTheEnd = FaultVfs::faults.writesLeft > 0;  // the win needed fewer writes: it is all saved
        FaultVfs::faults = {};
        const auto during = InFile();
        // The game plays on; the waiting win is saved once the disk has room again.
        engine::Store().SetText("Language", "en");
        const auto after = InFile();
        EXPECT_TRUE(during == before || during == after) << "the file holds part of the win";
        EXPECT_NE(after, before);
        engine::SetStore(nullptr);
        EXPECT_TRUE(IsWholeWins());
        EXPECT_EQ(Profile::currentLevelIndex(), 2);
        ASSERT_LT(writes, 200) << "a win that never ends writing";
    }
}

TEST_F(WinSaveTest, AKillWhileWinsAreSavedLeavesWholeWinsAndAReplayPaysOnce) {
    int runs = 60;
    if (const char* env = std::getenv("BRITTLE_KILL_RUNS")) runs = std::max(1, std::atoi(env) / 4);
    std::mt19937 random(std::random_device{}());
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        engine::SetStore(nullptr);
        fs::remove(path);
        fs::remove(path + "-wal");
        fs::remove(path + "-shm");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            engine::SetStore(std::make_unique<engine::SqliteStore>(path));
            Info::Init();
            Profile::Init();
            char byte = 1;
            if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
            // Win level after level (replays once all are won), as fast as the store takes them.
            for (;;) {
                Win();
                Profile::SwitchToNextLevel();
            }
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        // The fifteen wins take a few milliseconds: the kill lands in the middle of one of them, or on the
        // way from one to the next.
        ::usleep(useconds_t(random() % 4000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        const testing::AssertionResult whole = IsWholeWins();
        ASSERT_TRUE(whole);
        if (std::getenv("BRITTLE_WIN_TRACE")) std::printf("%s\n", whole.message());
        // The next run plays the level after the last whole win: its first win pays once.
        const int coins = Profile::coins();
        if (Profile::currentLevel->state() == LevelState::Uncompleted) {
            Win();
            EXPECT_EQ(Profile::coins(), coins + Profile::levels[0]->info.coins);
        }
    }
}

}  // namespace
}  // namespace brittle
