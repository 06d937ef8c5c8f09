#pragma once
// The key/value store on SQLite: the file store.sqlite in the data folder, one table
// kv(key TEXT PRIMARY KEY, value TEXT), WAL journal. Each SetText is one autocommitted statement (together
// with any earlier writes still waiting, in one transaction); a batch (BeginBatch .. EndBatch) is one
// transaction too, and writes that wait after a failure are always retried together, so a batch reaches
// the file whole or not at all.
//
// The store never loses what the player has: it reads every stored value at open and serves reads from
// them, so a disk that fails later cannot take values away from a running game.
//   - A file proven damaged (not a database, or its integrity check fails) or holding a kv table of another
//     shape than the game's (another program's file) is renamed aside under a name
//     that overwrites nothing, and a fresh database is started, with one log line naming both files.
//   - Anything else that goes wrong (a full disk, an I/O error, a lock held by another program, a read-only
//     folder) leaves the file as it is. Values that cannot be written are kept: the game plays on them, the
//     store says so once, and the waiting writes are tried again on every later set, by Flush() at most
//     once a second, and when the store closes.
//   - When the stored values cannot even be read at open (locked by another program, an I/O error), the
//     run starts from the defaults and keeps its changes in memory only: they are never written over the
//     stored values it did not see.
// No call waits for another program's lock longer than kBusyMilliseconds, so a frame never stalls on it.

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "platform/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore final : public KeyValueStore {
public:
    static constexpr int kBusyMilliseconds = 4;

    // Opens (or creates) the database at path. Never fails: a damaged file is moved aside, any other fault
    // leaves the store in memory until the file can be written. vfs names a registered SQLite VFS (tests
    // inject faults with one); empty is the system's.
    explicit SqliteStore(std::string path, std::string vfs = {});
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool HasKey(std::string_view key) override;
    std::optional<std::string> GetText(std::string_view key) override;
    void SetText(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void Flush() override;
    void BeginBatch() override;
    void EndBatch() override;

    const std::string& path() const { return mPath; }
    // Where the damaged file went at open, or empty when the file was sound.
    const std::string& movedAsidePath() const { return mMovedAside; }
    // Whether the stored values were read at open (false: this run plays on the defaults, in memory only).
    bool valuesRead() const { return mRead; }
    // Writes made by the game that are not in the file yet.
    int pendingWrites() const { return int(mPending.size()); }
    // Tries the waiting writes now, whatever the time since the last try. True when none is left.
    bool FlushNow();

private:
    struct Fault {
        int code = 0;  // SQLite's result code; 0 when sound
        std::string why;
        bool damaged = false;  // proven: not a database, or the integrity check failed
    };
    Fault Connect(bool readValues);
    Fault ConnectReadOnly();
    Fault CheckAndRead(bool readValues);
    Fault CheckSchema();
    Fault PrepareWrites();
    Fault Write();
    void Close();
    void MoveAside(const std::string& why);
    Fault FaultOf(int code) const;

    std::string mPath;
    std::string mVfs;
    std::string mMovedAside;
    sqlite3* mDb = nullptr;
    bool mReadOnly = false;  // the connection can only read (a read-only folder, a full disk at open)
    sqlite3_stmt* mSet = nullptr;
    sqlite3_stmt* mDelete = nullptr;

    bool mRead = false;
    std::map<std::string, std::string, std::less<>> mValues;
    std::map<std::string, std::optional<std::string>, std::less<>> mPending;  // nothing: delete the key
    int mBatchDepth = 0;  // open batches: their writes wait in mPending until the outermost ends
    bool mWriteFaultLogged = false;
    int mLastWriteCode = 0;
    std::chrono::steady_clock::time_point mNextTry{};
};

}  // namespace engine
