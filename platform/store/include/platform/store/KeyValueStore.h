#pragma once
// The persistent key/value store: text keys, text values. Every Set is committed before it returns, so a
// value survives the process being killed right after. The game reaches the installed store through
// engine::Store(); the app installs the SQLite store, unit tests a memory store.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual bool HasKey(std::string_view key) = 0;
    // The stored text, or nothing when the key is absent.
    virtual std::optional<std::string> GetText(std::string_view key) = 0;
    virtual void SetText(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Tries again the writes that could not be made yet (a file store whose disk was full or whose file was
    // locked); cheap when there are none. The frame loop calls it every frame.
    virtual void Flush() {}
    // A batch: the sets and deletes made between BeginBatch and EndBatch reach the file together, in one
    // transaction, or not at all (a kill or a full disk in the middle leaves the file as it was before the
    // batch). Batches nest; the outermost EndBatch writes. Reads see the batch's values at once. Use
    // StoreBatch rather than calling these by hand.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}

    std::string GetString(std::string_view key, std::string_view fallback = {}) {
        auto v = GetText(key);
        return v ? *v : std::string(fallback);
    }
};

// The sets and deletes of one scope as one batch of the installed store (see KeyValueStore::BeginBatch):
//   { engine::StoreBatch batch; ...several sets... }   // written here, together
class StoreBatch {
public:
    StoreBatch();
    ~StoreBatch();
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

private:
    KeyValueStore& mStore;  // the store installed when the batch began
};

// Values in memory only: for unit tests and for runs that must leave nothing behind.
class MemoryStore final : public KeyValueStore {
public:
    bool HasKey(std::string_view key) override;
    std::optional<std::string> GetText(std::string_view key) override;
    void SetText(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    int setCount = 0;  // how many sets were made; tests check that unchanged values write nothing

private:
    struct Less {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a < b; }
    };
    std::map<std::string, std::string, Less> mValues;
};

// The installed store. Installing replaces (and closes) the previous one.
KeyValueStore& Store();
void SetStore(std::unique_ptr<KeyValueStore> store);

}  // namespace engine
