#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <thread>

#include "platform/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kRetryInterval = std::chrono::seconds(1);
// How long closing waits for another program to release its lock before the waiting writes are given up.
constexpr auto kClosePatience = std::chrono::seconds(2);

bool IsDamage(int code) {
    code &= 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

bool IsBusy(int code) {
    code &= 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// A path as a URI for sqlite3_open_v2: every byte outside a safe set is percent-encoded.
std::string FileUri(const std::string& path, const char* query) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    for (unsigned char c : (ec ? fs::path(path) : absolute).string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
            uri.push_back(char(c));
        } else {
            uri.push_back('%');
            uri.push_back(hex[c >> 4]);
            uri.push_back(hex[c & 15]);
        }
    }
    return uri + query;
}

}  // namespace

SqliteStore::SqliteStore(std::string path, std::string vfs) : mPath(std::move(path)), mVfs(std::move(vfs)) {
    Fault fault = Connect(true);
    if (fault.damaged) {
        MoveAside(fault.why);
        fault = Connect(true);
    }
    std::error_code ec;
    if (!mRead && !fault.damaged && fs::exists(mPath, ec)) {
        // Read-only fallbacks: a read-only folder, or a disk too full for SQLite's shared-memory file.
        if (!IsBusy(fault.code)) ConnectReadOnly();
    }
    if (!mRead) {
        if (!fs::exists(mPath, ec) && !ec) {
            // Nothing stored yet (a first run in a folder that cannot be written): nothing to overwrite.
            mRead = true;
        } else {
            Log::Error(
                "store: cannot read {} ({}); this run starts from the defaults and leaves the stored values "
                "as they are",
                mPath, fault.why.empty() ? "no reason given" : fault.why);
        }
    }
}

SqliteStore::~SqliteStore() {
    const Clock::time_point giveUp = Clock::now() + kClosePatience;
    while (!FlushNow() && IsBusy(mLastWriteCode) && Clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!mPending.empty() && mRead)
        Log::Error("store: {} change(s) could not be saved to {}", mPending.size(), mPath);
    Close();
}

SqliteStore::Fault SqliteStore::FaultOf(int code) const {
    Fault f;
    f.code = code;
    f.why = mDb && sqlite3_errcode(mDb) == code ? sqlite3_errmsg(mDb) : sqlite3_errstr(code);
    f.damaged = IsDamage(code);
    return f;
}

SqliteStore::Fault SqliteStore::Connect(bool readValues) {
    Close();
    const char* vfs = mVfs.empty() ? nullptr : mVfs.c_str();
    int rc = sqlite3_open_v2(mPath.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    if (rc != SQLITE_OK) {
        Fault f = FaultOf(rc);
        Close();
        return f;
    }
    sqlite3_busy_timeout(mDb, kBusyMilliseconds);
    Fault f = CheckAndRead(readValues);
    if (f.code != SQLITE_OK) {
        Close();
        return f;
    }
    // Writing may still be impossible (a full disk, a lock); the values are read, the writes wait.
    if (Fault w = PrepareWrites(); w.code != SQLITE_OK) mLastWriteCode = w.code;
    return {};
}

SqliteStore::Fault SqliteStore::ConnectReadOnly() {
    // A plain read-only open first; then, when no journal is waiting to be applied, the file as it stands
    // (SQLite needs to create a shared-memory file for a WAL database, which a read-only folder or a full
    // disk refuses).
    std::error_code ec;
    const bool journalWaiting = fs::exists(mPath + "-wal", ec) && fs::file_size(mPath + "-wal", ec) > 0;
    const char* vfs = mVfs.empty() ? nullptr : mVfs.c_str();
    Fault f;
    for (int attempt = 0; attempt < 2; ++attempt) {
        Close();
        if (attempt == 1 && journalWaiting) break;
        const std::string name = attempt == 0 ? mPath : FileUri(mPath, "?immutable=1");
        int rc = sqlite3_open_v2(name.c_str(), &mDb, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs);
        if (rc != SQLITE_OK) {
            f = FaultOf(rc);
            continue;
        }
        sqlite3_busy_timeout(mDb, kBusyMilliseconds);
        f = CheckAndRead(true);
        if (f.code == SQLITE_OK) {
            mReadOnly = true;
            return f;
        }
    }
    Close();
    return f;
}

SqliteStore::Fault SqliteStore::CheckAndRead(bool readValues) {
    // quick_check reads every page: a file that is no database, or a damaged one, fails here.
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(mDb, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        const std::string verdict = text ? text : "";
        sqlite3_finalize(check);
        if (verdict != "ok") return Fault{SQLITE_CORRUPT, "integrity check: " + verdict, true};
    } else {
        Fault f = FaultOf(rc);
        sqlite3_finalize(check);
        return f;
    }
    if (!readValues || mRead) return {};
    if (Fault f = CheckSchema(); f.code != SQLITE_OK) return f;

    sqlite3_stmt* all = nullptr;
    rc = sqlite3_prepare_v2(mDb, "SELECT key, value FROM kv", -1, &all, nullptr);
    if (rc != SQLITE_OK) {
        Fault f = FaultOf(rc);
        // A database without the table (fresh, or never written) holds no values.
        if ((rc & 0xff) == SQLITE_ERROR &&
            std::string_view(sqlite3_errmsg(mDb)).starts_with("no such table")) {
            mRead = true;
            return {};
        }
        return f;
    }
    std::map<std::string, std::string, std::less<>> values;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        const int keyBytes = sqlite3_column_bytes(all, 0);
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
        const int valueBytes = sqlite3_column_bytes(all, 1);
        values[std::string(key ? key : "", std::size_t(keyBytes))] =
            std::string(value ? value : "", std::size_t(valueBytes));
    }
    Fault f = rc == SQLITE_DONE ? Fault{} : FaultOf(rc);
    sqlite3_finalize(all);
    if (f.code != SQLITE_OK) return f;
    mValues = std::move(values);
    mRead = true;
    return {};
}

SqliteStore::Fault SqliteStore::CheckSchema() {
    // The game's table is kv(key TEXT PRIMARY KEY, value TEXT). A kv table of any other shape (other
    // columns, no primary key on key) is another program's: the game could neither read nor write it, so
    // the file is moved aside as a damaged one is, and kept.
    sqlite3_stmt* columns = nullptr;
    int rc = sqlite3_prepare_v2(mDb, "SELECT name, pk FROM pragma_table_info('kv')", -1, &columns, nullptr);
    std::string shape;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(columns)) != SQLITE_ROW) break;
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns, 0));
        shape += (shape.empty() ? "" : ", ") + std::string(name ? name : "") +
                 (sqlite3_column_int(columns, 1) ? " (primary key)" : "");
    }
    Fault f = rc == SQLITE_DONE || rc == SQLITE_OK ? Fault{} : FaultOf(rc);
    sqlite3_finalize(columns);
    if (f.code != SQLITE_OK) return f;
    if (shape.empty() || shape == "key (primary key), value") return {};  // none yet, or the game's own
    return Fault{SQLITE_NOTADB, "its kv table is not the game's (columns " + shape + ")", true};
}

SqliteStore::Fault SqliteStore::PrepareWrites() {
    if (mSet && mDelete) return {};
    // WAL with synchronous=NORMAL survives a process kill (the OS keeps the written log); FULL is not
    // needed against a crash of the game itself.
    int rc = sqlite3_exec(mDb,
                          "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                          "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT);",
                          nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return FaultOf(rc);
    rc = sqlite3_prepare_v2(mDb,
                            "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                            -1, &mSet, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(mDb, "DELETE FROM kv WHERE key = ?1", -1, &mDelete, nullptr);
    if (rc != SQLITE_OK) {
        Fault f = FaultOf(rc);
        sqlite3_finalize(mSet);
        sqlite3_finalize(mDelete);
        mSet = mDelete = nullptr;
        return f;
    }
    return {};
}

void SqliteStore::Close() {
    sqlite3_finalize(mSet);
    sqlite3_finalize(mDelete);
    mSet = mDelete = nullptr;
    if (mDb) sqlite3_close_v2(mDb);
    mDb = nullptr;
    mReadOnly = false;
}

void SqliteStore::MoveAside(const std::string& why) {
    Close();
    // The first free name: store.sqlite.broken-STAMP, then -STAMP-2, -STAMP-3, ...; never one in use.
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::string base = mPath + ".broken-" + std::to_string(stamp);
    std::string aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec) || fs::exists(aside + "-shm", ec);
         ++n)
        aside = base + "-" + std::to_string(n);
    fs::rename(mPath, aside, ec);
    if (ec) {
        Log::Error("store: {} is damaged ({}) and could not be moved aside: {}", mPath, why, ec.message());
        return;
    }
    // The journal files belong to the damaged database; they go with it.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(mPath + suffix, ec)) fs::rename(mPath + suffix, aside + suffix, ec);
    }
    mMovedAside = aside;
    Log::Error("store: {} is damaged ({}); moved it to {} and started a fresh one", mPath, why, aside);
}

bool SqliteStore::HasKey(std::string_view key) {
    return mValues.find(key) != mValues.end();
}

std::optional<std::string> SqliteStore::GetText(std::string_view key) {
    auto it = mValues.find(key);
    if (it == mValues.end()) return std::nullopt;
    return it->second;
}

void SqliteStore::SetText(std::string_view key, std::string_view value) {
    auto it = mValues.find(key);
    if (it == mValues.end())
        mValues.emplace(std::string(key), std::string(value));
    else
        it->second.assign(value);
    mPending.insert_or_assign(std::string(key), std::string(value));
    if (mBatchDepth == 0) FlushNow();
}

void SqliteStore::DeleteKey(std::string_view key) {
    auto it = mValues.find(key);
    if (it != mValues.end()) mValues.erase(it);
    mPending.insert_or_assign(std::string(key), std::nullopt);
    if (mBatchDepth == 0) FlushNow();
}

void SqliteStore::BeginBatch() {
    ++mBatchDepth;
}

void SqliteStore::EndBatch() {
    if (mBatchDepth > 0 && --mBatchDepth == 0) FlushNow();
}

void SqliteStore::Flush() {
    if (mPending.empty() || mBatchDepth > 0 || Clock::now() < mNextTry) return;
    FlushNow();
}

bool SqliteStore::FlushNow() {
    // A run that never saw the stored values must not write over them.
    if (mPending.empty() || !mRead) return mPending.empty();
    Fault fault;
    if (!mDb || mReadOnly) {
        fault = Connect(false);
        if (fault.code == SQLITE_OK && !mSet) fault = PrepareWrites();
    } else {
        fault = PrepareWrites();
    }
    if (fault.code == SQLITE_OK) fault = Write();
    mLastWriteCode = fault.code;
    if (fault.code == SQLITE_OK) {
        if (mWriteFaultLogged)
            Log::Info("store: {} can be written again; every waiting change is saved", mPath);
        mWriteFaultLogged = false;
        return true;
    }
    mNextTry = Clock::now() + kRetryInterval;
    if (!mWriteFaultLogged) {
        Log::Error("store: cannot write {} ({}); the game goes on and saves its changes once it can", mPath,
                   fault.why);
        mWriteFaultLogged = true;
    }
    return false;
}

SqliteStore::Fault SqliteStore::Write() {
    const bool batch = mPending.size() > 1;
    auto step = [this](sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    };
    int rc = batch ? sqlite3_exec(mDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) : SQLITE_OK;
    for (auto it = mPending.begin(); rc == SQLITE_OK && it != mPending.end(); ++it) {
        const std::string& key = it->first;
        if (it->second) {
            sqlite3_bind_text(mSet, 1, key.data(), int(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(mSet, 2, it->second->data(), int(it->second->size()), SQLITE_STATIC);
            rc = step(mSet);
        } else {
            sqlite3_bind_text(mDelete, 1, key.data(), int(key.size()), SQLITE_STATIC);
            rc = step(mDelete);
        }
    }
    if (batch && rc == SQLITE_OK) rc = sqlite3_exec(mDb, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Fault f = FaultOf(rc);
        if (batch && !sqlite3_get_autocommit(mDb)) sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
        return f;
    }
    mPending.clear();
    return {};
}

}  // namespace engine
