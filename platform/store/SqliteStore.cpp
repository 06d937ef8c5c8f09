/*
 * Keeps text values in a SQLite table, going to the database on each read or write through three
 * statements prepared once at open. The constructor opens and checks the file; if that fails, it
 * moves the file aside and opens the same path again. The key methods share those statements, so
 * each call binds, steps, then resets and clears its statement to leave it ready for the next one.
 * Close nulls the handles, and the key methods test their statement for null before using it.
 */
#include "platform/store/SqliteStore.h"

#include "platform/core/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>

namespace engine {

SqliteStore::SqliteStore(std::string path) : mPath(std::move(path)) {
    if (Open()) return;
    MoveAside(mDb ? sqlite3_errmsg(mDb) : "cannot open");
    Close();
    if (!Open()) {
        // Even a fresh file failed (a folder we cannot write): keep playing with values in memory.
        Log::Error("store: cannot create {}; progress of this run will not be kept", mPath);
        Close();
    }
}

SqliteStore::~SqliteStore() { Close(); }

bool SqliteStore::Open() {
    if (sqlite3_open_v2(mPath.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return false;
    // Waits up to 2 seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(mDb, 2000);
    // quick_check reads every page: a file that is no database, or a damaged one, fails here.
    sqlite3_stmt* check = nullptr;
    bool sound = sqlite3_prepare_v2(mDb, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
                 sqlite3_step(check) == SQLITE_ROW &&
                 std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    // Runs after the comparison, since finalizing frees the text it looked at, and on failure too,
    // so the statement is not leaked.
    sqlite3_finalize(check);
    if (!sound) return false;
    // WAL with synchronous=NORMAL survives a process kill (the OS keeps the written log); FULL is not
    // needed against a crash of the game itself.
    if (sqlite3_exec(mDb,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT);",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    // The table must exist by now, because SQLite resolves its name while preparing.
    return sqlite3_prepare_v2(mDb, "SELECT value FROM kv WHERE key = ?1", -1, &mGet, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(mDb, "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                              -1, &mSet, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(mDb, "DELETE FROM kv WHERE key = ?1", -1, &mDelete, nullptr) == SQLITE_OK;
}

// Finalizing null does nothing, so this also cleans up after an Open that stopped halfway, and a
// second call is harmless.
void SqliteStore::Close() {
    sqlite3_finalize(mGet);
    sqlite3_finalize(mSet);
    sqlite3_finalize(mDelete);
    mGet = mSet = mDelete = nullptr;
    if (mDb) sqlite3_close_v2(mDb);
    mDb = nullptr;
}

void SqliteStore::MoveAside(const char* reason) {
    namespace fs = std::filesystem;
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    // For the path store.sqlite at second 1700000000 this gives store.sqlite.broken-1700000000.
    std::string aside = mPath + ".broken-" + std::to_string(stamp);
    // Copied before Close, because the text from sqlite3_errmsg belongs to the connection.
    std::string why = reason ? reason : "unreadable";
    Close();
    std::error_code ec;
    fs::rename(mPath, aside, ec);
    if (ec) {
        Log::Error("store: {} is unreadable ({}) and could not be moved aside: {}", mPath, why, ec.message());
        // mMovedAside stays empty here, and the constructor still tries to open the path again.
        return;
    }
    // The journal files belong to the broken database; they go with it.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(mPath + suffix, ec)) fs::rename(mPath + suffix, aside + suffix, ec);
    }
    mMovedAside = aside;
    Log::Error("store: {} is unreadable ({}); moved it to {} and started a fresh one", mPath, why, aside);
}

bool SqliteStore::HasKey(std::string_view key) { return GetText(key).has_value(); }

std::optional<std::string> SqliteStore::GetText(std::string_view key) {
    if (!mGet) return std::nullopt;
    // The length is passed because a string_view need not end in a zero byte.
    sqlite3_bind_text(mGet, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    std::optional<std::string> result;
    int rc = sqlite3_step(mGet);
    if (rc == SQLITE_ROW) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mGet, 0));
        // A NULL value reads as empty text, not as an absent key. The copy is made before the
        // reset, which invalidates SQLite's pointer.
        result = std::string(text ? text : "", std::size_t(sqlite3_column_bytes(mGet, 0)));
    } else if (rc != SQLITE_DONE) {
        Log::Error("store: reading {} failed: {}", key, sqlite3_errmsg(mDb));
    }
    // Ends the read; a statement still on a row would refuse the next bind.
    sqlite3_reset(mGet);
    sqlite3_clear_bindings(mGet);
    return result;
}

void SqliteStore::SetText(std::string_view key, std::string_view value) {
    if (!mSet) return;
    sqlite3_bind_text(mSet, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(mSet, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(mSet) != SQLITE_DONE) Log::Error("store: writing {} failed: {}", key, sqlite3_errmsg(mDb));
    sqlite3_reset(mSet);
    sqlite3_clear_bindings(mSet);
}

void SqliteStore::DeleteKey(std::string_view key) {
    if (!mDelete) return;
    sqlite3_bind_text(mDelete, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    // Deleting an absent key also ends in SQLITE_DONE, so it logs nothing.
    if (sqlite3_step(mDelete) != SQLITE_DONE) Log::Error("store: deleting {} failed: {}", key, sqlite3_errmsg(mDb));
    sqlite3_reset(mDelete);
    sqlite3_clear_bindings(mDelete);
}

}  // namespace engine
