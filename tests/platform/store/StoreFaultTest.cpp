// The store under the faults a phone's storage has: a full disk, a failing disk, a lock held by another
// program, a read-only folder. Nothing stored may be lost or moved aside for them, the game plays on the
// values it has, and a write that could not be made is made once it can be.

#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/store/FaultVfs.h"
#include "platform/store/SqliteStore.h"
#include "tests/TempFolder.h"

namespace fs = std::filesystem;
using engine::SqliteStore;
using engine::testing::FaultVfs;
using engine::testing::kFaultVfs;

namespace {

class StoreFaultTest : public testing::Test {
protected:
    void SetUp() override {
        FaultVfs::Register();
        FaultVfs::faults = {};
        path = (dir / "store.sqlite").string();
        SqliteStore store(path);
        store.SetText("Profile.Info", R"({"fr":1,"c":500,"li":7})");
        store.SetText("Language", "hi");
        engine::Log::SetCapture([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::Log::SetCapture({});
        FaultVfs::faults = {};
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    }

    // What the file holds, read by a connection of its own (and whether it passes its integrity check).
    std::string Stored(const std::string& key) {
        sqlite3* db = nullptr;
        std::string value = "(absent)";
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (sqlite3_step(s) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        sqlite3_close(db);
        return value;
    }

    bool NothingMovedAside() {
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().find("broken") != std::string::npos) return false;
        return true;
    }

    brittle::test::TempFolder folder{"brittle-fault-"};
    const fs::path dir = folder.path();
    std::string path;
    std::vector<std::string> errors;
};

struct WriteFault {
    const char* name;
    int code;
};

class StoreWriteFaultTest : public StoreFaultTest, public testing::WithParamInterface<WriteFault> {};

// A disk that refuses writes, from the start of the run: the values are read, the game plays on its own
// changes, the file keeps what it had, and the changes reach it once the disk takes them again.
TEST_P(StoreWriteFaultTest, ChangesWaitForTheDiskAndNothingStoredIsLost) {
    FaultVfs::faults.write = GetParam().code;
    {
        SqliteStore store(path, kFaultVfs);
        EXPECT_TRUE(store.movedAsidePath().empty());
        ASSERT_TRUE(store.valuesRead());
        EXPECT_EQ(store.GetText("Profile.Info"), R"({"fr":1,"c":500,"li":7})");

        store.SetText("Profile.Info", R"({"fr":1,"c":620,"li":8})");
        store.SetText("Language", "en");
        store.DeleteKey("Language");
        EXPECT_EQ(store.GetText("Profile.Info"), R"({"fr":1,"c":620,"li":8})");
        EXPECT_FALSE(store.HasKey("Language"));
        EXPECT_EQ(store.pendingWrites(), 2);
        EXPECT_EQ(errors.size(), 1u) << "the fault is told once";
        EXPECT_EQ(Stored("Profile.Info"), R"({"fr":1,"c":500,"li":7})");
        EXPECT_EQ(Stored("Language"), "hi");

        FaultVfs::faults = {};
        EXPECT_TRUE(store.FlushNow());
        EXPECT_EQ(store.pendingWrites(), 0);
    }
    EXPECT_EQ(Stored("Profile.Info"), R"({"fr":1,"c":620,"li":8})");
    EXPECT_EQ(Stored("Language"), "(absent)");
    EXPECT_TRUE(NothingMovedAside());
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreWriteFaultTest,
                         testing::Values(WriteFault{"FullDisk", SQLITE_FULL},
                                         WriteFault{"IoError", SQLITE_IOERR_WRITE}),
                         [](const testing::TestParamInfo<WriteFault>& info) { return info.param.name; });

TEST_F(StoreFaultTest, FaultAfterOpenKeepsTheValuesReadable) {
    SqliteStore store(path, kFaultVfs);
    FaultVfs::faults.read = SQLITE_IOERR_READ;
    FaultVfs::faults.write = SQLITE_IOERR_WRITE;
    EXPECT_EQ(store.GetText("Language"), "hi");
    store.SetText("Language", "en");
    EXPECT_EQ(store.GetText("Language"), "en");
    FaultVfs::faults = {};
    store.Flush();  // too soon after the failed write: waits for its interval
    EXPECT_EQ(store.pendingWrites(), 1);
    EXPECT_TRUE(store.FlushNow());
    EXPECT_EQ(Stored("Language"), "en");
}

// A disk that cannot be read at open: the run starts from the defaults and never writes over the values it
// could not see; the next run reads them.
TEST_F(StoreFaultTest, UnreadableAtOpenLeavesTheStoredValuesAlone) {
    FaultVfs::faults.read = SQLITE_IOERR_READ;
    {
        SqliteStore store(path, kFaultVfs);
        EXPECT_FALSE(store.valuesRead());
        EXPECT_TRUE(store.movedAsidePath().empty());
        EXPECT_FALSE(store.HasKey("Profile.Info"));
        FaultVfs::faults = {};
        store.SetText("Profile.Info", R"({"fr":1,"c":10,"li":0})");
        EXPECT_EQ(store.GetText("Profile.Info"), R"({"fr":1,"c":10,"li":0})");
        EXPECT_FALSE(store.FlushNow());
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot read"), std::string::npos) << errors[0];
    EXPECT_EQ(Stored("Profile.Info"), R"({"fr":1,"c":500,"li":7})");
    EXPECT_TRUE(NothingMovedAside());
}

// Another program in a write transaction: reads go on, a set does not freeze the frame, and the change is
// written once the other program lets go.
TEST_F(StoreFaultTest, WriteLockHeldElsewhereDelaysTheWriteWithoutBlocking) {
    SqliteStore store(path);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; SELECT count(*) FROM kv;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    const auto start = std::chrono::steady_clock::now();
    store.SetText("Language", "en");
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::milliseconds(500)) << "a set must not wait out the other program";
    EXPECT_EQ(store.pendingWrites(), 1);
    EXPECT_EQ(store.GetText("Language"), "en");
    EXPECT_EQ(errors.size(), 1u);

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store.FlushNow());
    EXPECT_EQ(Stored("Language"), "en");
    EXPECT_TRUE(NothingMovedAside());
}

// Another program holding the whole file (exclusive locking): not damaged, so not moved aside; this run
// cannot read it and so never writes over it.
TEST_F(StoreFaultTest, FileLockedByAnotherProgramIsNotMovedAside) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM kv;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        SqliteStore store(path);
        EXPECT_TRUE(store.movedAsidePath().empty());
        EXPECT_FALSE(store.valuesRead());
        store.SetText("Profile.Info", R"({"fr":1,"c":0,"li":1})");
        EXPECT_EQ(store.GetText("Profile.Info"), R"({"fr":1,"c":0,"li":1})");
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    EXPECT_EQ(Stored("Profile.Info"), R"({"fr":1,"c":500,"li":7})");
    EXPECT_TRUE(NothingMovedAside());
}

// A read-only folder, as the VFS plays it (no file can be created, no shared memory, no writes): the values
// are read and the writes wait.
TEST_F(StoreFaultTest, ReadOnlyFolderIsReadAndOnlyTheWritesAreRefused) {
    FaultVfs::faults.readOnly = true;
    SqliteStore store(path, kFaultVfs);
    ASSERT_TRUE(store.valuesRead());
    EXPECT_EQ(store.GetText("Profile.Info"), R"({"fr":1,"c":500,"li":7})");
    EXPECT_TRUE(errors.empty()) << errors.front();
    store.SetText("Language", "en");
    store.SetText("Language", "ta");
    EXPECT_EQ(store.GetText("Language"), "ta");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Stored("Language"), "hi");
    FaultVfs::faults = {};
    EXPECT_TRUE(store.FlushNow());
    EXPECT_EQ(Stored("Language"), "ta");
}

// The same with a real read-only folder. The superuser writes anywhere, so as root the store runs in a child
// that has given up its rights.
TEST_F(StoreFaultTest, RealReadOnlyFolderIsRead) {
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::Log::SetCapture([](engine::LogLevel, std::string_view) {});
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
        int code = 0;
        {
            SqliteStore store(path);
            if (!store.valuesRead())
                code = 11;
            else if (store.GetText("Profile.Info") != R"({"fr":1,"c":500,"li":7})")
                code = 12;
            store.SetText("Language", "en");
            if (store.pendingWrites() != 1) code = 13;
            if (!store.movedAsidePath().empty()) code = 14;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: cannot drop rights, 11: not read, 12: wrong value, "
                                         "13: the write was not kept, 14: moved aside";
    EXPECT_EQ(Stored("Language"), "hi");
    EXPECT_TRUE(NothingMovedAside());
}

// A real full disk: a 256 KiB tmpfs, mounted in a mount namespace of a child's own (skipped where the
// system does not allow it). Two starts on the full disk read the progress and leave it whole; once space
// is free again, the waiting change is saved.
TEST_F(StoreFaultTest, RealFullDiskKeepsTheStore) {
    const fs::path small = dir / "small";
    fs::create_directories(small);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::Log::SetCapture([](engine::LogLevel, std::string_view) {});
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0)
            ::_exit(77);
        const std::string store = (small / "store.sqlite").string();
        {
            SqliteStore s(store);
            s.SetText("Profile.Info", R"({"fr":1,"c":500,"li":7})");
        }
        {
            std::ofstream fill(small / "fill", std::ios::binary);
            const std::string block(4096, 'f');
            while (fill.write(block.data(), std::streamsize(block.size())) && fill.flush()) {
            }
        }
        for (int start = 0; start < 2; ++start) {
            SqliteStore s(store);
            if (!s.valuesRead() || !s.movedAsidePath().empty()) ::_exit(10);
            if (s.GetText("Profile.Info") != R"({"fr":1,"c":500,"li":7})") ::_exit(11);
            s.SetText("Profile.Info", R"({"fr":1,"c":501,"li":7})");
            if (s.pendingWrites() != 1) ::_exit(12);
        }
        fs::remove(small / "fill");
        {
            SqliteStore s(store);
            if (s.GetText("Profile.Info") != R"({"fr":1,"c":500,"li":7})") ::_exit(13);
            s.SetText("Profile.Info", R"({"fr":1,"c":502,"li":7})");
            if (s.pendingWrites() != 0) ::_exit(14);
        }
        SqliteStore s(store);
        ::_exit(s.GetText("Profile.Info") == R"({"fr":1,"c":502,"li":7})" ? 0 : 15);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no tmpfs of our own here (needs a mount namespace)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: not read or moved aside, 11: wrong value, 12: write not kept, "
                                         "13: progress changed on the full disk, 14/15: not saved afterwards";
}

}  // namespace
