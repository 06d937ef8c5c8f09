/*
 * Checks SqliteStore on real files: values outlive the store object and a killed process, a file
 * that is damaged or holds a foreign kv table is moved aside, and changes wait in memory while the
 * file cannot be written. Where a test asks what reached the disk, it ends the first store's scope
 * and reads through a second one, since the first could answer from memory.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "tests/TempFolder.h"
#include "tests/platform/KilledChild.h"

namespace fs = std::filesystem;
using engine::SqliteStore;

namespace {

class SqliteStoreTest : public testing::Test {
protected:
    void SetUp() override { path = (dir / "store.sqlite").string(); }

    brittle::test::TempFolder folder{"brittle-store-"};
    const fs::path dir = folder.path();
    std::string path;
};

TEST_F(SqliteStoreTest, ValuesSurviveReopening) {
    {
        SqliteStore store(path);
        EXPECT_FALSE(store.HasKey("Profile.Info"));
        // A missing key gives nullopt, kept apart from the empty string that is stored under
        // Language further down.
        EXPECT_EQ(store.GetText("Profile.Info"), std::nullopt);
        store.SetText("Profile.Info", R"({"fr":1,"c":0,"li":0})");
        store.SetText("Profile.Info", R"({"fr":1,"c":120,"li":3})");
        store.SetText("Language", "");
        // Quotes and SQL in the key and the value: they come back unchanged only if the store
        // keeps them from being read as part of a statement.
        store.SetText("Quote's \"key\"", "value; DROP TABLE kv; --");
    }
    SqliteStore store(path);
    EXPECT_EQ(store.GetText("Profile.Info"), R"({"fr":1,"c":120,"li":3})");
    EXPECT_TRUE(store.HasKey("Language"));
    EXPECT_EQ(store.GetText("Language"), "");
    EXPECT_EQ(store.GetText("Quote's \"key\""), "value; DROP TABLE kv; --");
    store.DeleteKey("Language");
    EXPECT_FALSE(store.HasKey("Language"));
    EXPECT_TRUE(store.movedAsidePath().empty());
}

// The value has to be in the file by the time SetText returns: killHere comes while the store is
// still in scope, with no flush before it and no destructor to finish the work.
TEST_F(SqliteStoreTest, ValueSetRightBeforeSigkillIsKept) {
    ASSERT_TRUE(engine::test::RunKilled([&](const engine::test::KillPoint& killHere) {
        SqliteStore store(path);
        store.SetText("Profile.Levels", R"({"lvs":[{"s":1,"t":12}]})");
        killHere();
    }));

    SqliteStore store(path);
    EXPECT_EQ(store.GetText("Profile.Levels"), R"({"lvs":[{"s":1,"t":12}]})");
}

TEST_F(SqliteStoreTest, CorruptFileIsMovedAsideAndAFreshOneStarts) {
    // Without SQLite's 16-byte header string at the start, these 5054 bytes cannot pass for a
    // database.
    const std::string junk =
        "this is not a database, just the remains of a bad copy" + std::string(5000, 'x');
    std::ofstream(path, std::ios::binary) << junk;
    std::vector<std::string> errors;
    engine::Log::SetCapture([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    SqliteStore store(path);
    // The capture holds a reference to the local errors, so it is taken off before the first
    // ASSERT, which may leave the function.
    engine::Log::SetCapture({});

    ASSERT_FALSE(store.movedAsidePath().empty());
    EXPECT_TRUE(fs::exists(store.movedAsidePath()));
    EXPECT_EQ(fs::file_size(store.movedAsidePath()), junk.size());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(store.movedAsidePath()), std::string::npos);

    store.SetText("Language", "en");
    EXPECT_EQ(store.GetText("Language"), "en");
}

TEST_F(SqliteStoreTest, DamagedFilesGoAsideUnderNamesThatOverwriteNothing) {
    // Two damaged stores in the same second: both are kept, each under its own name.
    std::vector<std::string> aside;
    for (const char* junk : {"first bad copy", "second bad copy"}) {
        std::ofstream(path, std::ios::binary) << junk << std::string(5000, 'x');
        SqliteStore store(path);
        ASSERT_FALSE(store.movedAsidePath().empty());
        aside.push_back(store.movedAsidePath());
    }
    ASSERT_NE(aside[0], aside[1]);
    std::ifstream first(aside[0]), second(aside[1]);
    std::string a, b;
    std::getline(first, a);
    std::getline(second, b);
    EXPECT_EQ(a.substr(0, 14), "first bad copy");
    EXPECT_EQ(b.substr(0, 15), "second bad copy");
}

TEST_F(SqliteStoreTest, DatabaseFailingItsIntegrityCheckIsMovedAside) {
    {
        SqliteStore store(path);
        // About 20 KB of values, enough to spread the table over several pages so that the second
        // page is in use.
        for (int i = 0; i < 200; ++i) store.SetText("key" + std::to_string(i), std::string(100, 'v'));
    }
    // Scribble over the middle of a b-tree page: still a database by its header, but a damaged one.
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        // With SQLite's default page size of 4096, byte 4104 lies 8 bytes into the second page, so
        // the file header in the first 100 bytes stays intact.
        f.seekp(4096 + 8);
        const std::string scribble(64, '\x7f');
        f.write(scribble.data(), std::streamsize(scribble.size()));
    }
    SqliteStore store(path);
    EXPECT_FALSE(store.movedAsidePath().empty());
    // True although the old values are gone: it speaks of the fresh store that took the damaged
    // file's place.
    EXPECT_TRUE(store.valuesRead());
}

// A kv table of another shape is another program's file: moved aside, kept, and a fresh store started
// that the game reads and writes again. The game's own shape (and a database without the table) stays.
TEST_F(SqliteStoreTest, KvTableOfAnotherShapeIsMovedAsideAsADamagedFileIs) {
    struct Case {
        const char* schema;
        bool foreign;
    } cases[] = {
        {"CREATE TABLE kv(key TEXT, value TEXT, extra INTEGER); INSERT INTO kv VALUES('Profile.Info', '{}', "
         "1);",
         true},
        {"CREATE TABLE kv(a TEXT, b TEXT);", true},
        {"CREATE TABLE kv(key TEXT, value TEXT);", true},  // no primary key: the game's writes cannot work
        {"CREATE TABLE kv(value TEXT, key TEXT PRIMARY KEY);", true},
        {"CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT); INSERT INTO kv VALUES('Language', 'de');",
         false},
        {"CREATE TABLE other(x);", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schema);
        // A file moved aside in the case before would otherwise still lie in the folder.
        fs::remove_all(dir);
        fs::create_directories(dir);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.schema, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        engine::Log::SetCapture([](engine::LogLevel, std::string_view) {});
        {
            SqliteStore store(path);
            EXPECT_EQ(store.movedAsidePath().empty(), !c.foreign);
            EXPECT_TRUE(store.valuesRead());
            if (c.foreign) {
                EXPECT_TRUE(fs::exists(store.movedAsidePath()));
            }
            store.SetText("Profile.Info", R"({"fr":1,"c":5,"li":0})");
        }
        engine::Log::SetCapture({});
        // The second open shows that the table now in the file has the accepted shape: it is not
        // moved aside, and the value comes from the disk.
        SqliteStore again(path);
        EXPECT_TRUE(again.movedAsidePath().empty());
        EXPECT_EQ(again.GetText("Profile.Info"), R"({"fr":1,"c":5,"li":0})");
        EXPECT_EQ(again.pendingWrites(), 0);
    }
}

TEST_F(SqliteStoreTest, FolderThatCannotHoldTheStoreKeepsTheChangesUntilItCan) {
    const fs::path folder = dir / "missing-folder";
    {
        // SQLite creates a missing file but not a missing folder, so the database cannot be opened
        // here and the set below can only be kept in memory.
        SqliteStore store((folder / "store.sqlite").string());
        store.SetText("Language", "en");  // the game plays on it
        EXPECT_EQ(store.GetText("Language"), "en");
        EXPECT_EQ(store.pendingWrites(), 1);
        fs::create_directories(folder);
        // The folder exists only now, after the store was constructed, so FlushNow has to reach a
        // file that could not be opened before; the one waiting change is written and the count
        // falls from 1 to 0.
        EXPECT_TRUE(store.FlushNow());
        EXPECT_EQ(store.pendingWrites(), 0);
    }
    SqliteStore again((folder / "store.sqlite").string());
    EXPECT_EQ(again.GetText("Language"), "en");
}

}  // namespace
