// A child process saves in a loop and is killed (SIGKILL) at a random moment, again and again on the same
// file: after every kill the store passes its integrity check and holds every write the child had seen
// returned. BRITTLE_KILL_RUNS sets the number of kills (scripts/kill-test.sh runs many more).

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/store/SqliteStore.h"
#include "tests/TempFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kKeys[] = {"Profile.Info", "Profile.Levels", "SoundManager.Info"};

// The value the child writes as its n-th save of a key: the number first, then a body that changes length,
// so that pages split and the log grows as in play.
std::string Value(int64_t n) {
    return std::to_string(n) + ":" + std::string(std::size_t(n % 900), 'x');
}

int64_t NumberOf(const std::string& value) {
    return std::stoll(value.substr(0, value.find(':')));
}

[[noreturn]] void SaveForever(const std::string& path, int64_t from, int reportFd) {
    engine::SqliteStore store(path);
    for (int64_t n = from;; ++n) {
        store.SetText(kKeys[n % 3], Value(n));
        // Only a set that has returned counts as seen; the parent learns of it through the pipe.
        if (::write(reportFd, &n, sizeof n) != sizeof n) ::_exit(3);
    }
}

// Integrity check of the file by a connection of its own, and the saved numbers of each key.
std::string CheckFile(const std::string& path, int64_t (&saved)[3]) {
    // A child killed before it opened the store leaves no file: nothing was saved, and nothing returned.
    if (!fs::exists(path)) return "ok";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open";
    }
    std::string verdict;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    if (sqlite3_step(s) == SQLITE_ROW) verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const std::string value = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        for (int k = 0; k < 3; ++k)
            if (key == kKeys[k]) saved[k] = NumberOf(value);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return verdict;
}

TEST(StoreKillTest, EveryReturnedSetSurvivesAKill) {
    int runs = 200;
    if (const char* env = std::getenv("BRITTLE_KILL_RUNS")) runs = std::max(1, std::atoi(env));
    const brittle::test::TempFolder folder("brittle-kill-");
    const fs::path& dir = folder.path();
    const std::string path = (dir / "store.sqlite").string();
    std::mt19937 random(std::random_device{}());

    int64_t next = 0;
    int64_t seen[3] = {-1, -1, -1};  // the last save of each key the child saw return
    for (int run = 0; run < runs; ++run) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            SaveForever(path, next, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        // Kill after a random number of returned sets (0 to 40), or while it opens, or mid-way through one.
        const int sets = int(random() % 41);
        int64_t n = -1;
        for (int i = 0; i < sets && ::read(pipeFds[0], &n, sizeof n) == sizeof n; ++i) seen[n % 3] = n;
        if (random() % 2) ::usleep(useconds_t(random() % 400));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Whatever the child reported before it died also returned.
        while (::read(pipeFds[0], &n, sizeof n) == sizeof n) seen[n % 3] = n;
        ::close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "run " << run << ": the child ended by itself";

        int64_t saved[3] = {-1, -1, -1};
        ASSERT_EQ(CheckFile(path, saved), "ok") << "run " << run;
        for (int k = 0; k < 3; ++k)
            ASSERT_GE(saved[k], seen[k])
                << "run " << run << ": a returned save of " << kKeys[k] << " is lost";
        next = std::max({next, saved[0], saved[1], saved[2]}) + 1;
    }
    EXPECT_TRUE(fs::exists(path) || next == 0) << "saves returned, yet no store is left";
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find("broken"), std::string::npos);
}

}  // namespace
