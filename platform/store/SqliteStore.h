#pragma once
// The key/value store on SQLite: the file store.sqlite in the data folder, one table
// kv(key TEXT PRIMARY KEY, value TEXT), WAL journal. Each SetText is one autocommitted statement.
// A file that cannot be opened or fails its integrity check is renamed aside (never deleted) and a fresh
// database is started, with one log line naming both files.

#include "platform/store/KeyValueStore.h"

#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore final : public KeyValueStore {
public:
    // Opens (or creates) the database at path. Never fails: a broken file is moved aside.
    explicit SqliteStore(std::string path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool HasKey(std::string_view key) override;
    std::optional<std::string> GetText(std::string_view key) override;
    void SetText(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;

    const std::string& path() const { return mPath; }
    // Where the broken file went at open, or empty when the file was sound.
    const std::string& movedAsidePath() const { return mMovedAside; }

private:
    bool Open();
    void Close();
    void MoveAside(const char* reason);

    std::string mPath;
    std::string mMovedAside;
    sqlite3* mDb = nullptr;
    sqlite3_stmt* mGet = nullptr;
    sqlite3_stmt* mSet = nullptr;
    sqlite3_stmt* mDelete = nullptr;
};

}  // namespace engine
