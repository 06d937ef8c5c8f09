#pragma once
// The store in a browser: the same SQLite store, on a data folder the page keeps in IndexedDB. Every change
// is committed by SQLite and then copied to the browser's storage at once (web::PersistFiles), so a reload
// or a closed tab keeps it. Reads go straight to the store.

#include <memory>

#include "platform/store/KeyValueStore.h"

namespace engine {

class PersistedStore final : public KeyValueStore {
public:
    explicit PersistedStore(std::unique_ptr<KeyValueStore> store) : mStore(std::move(store)) {}

    bool HasKey(std::string_view key) override { return mStore->HasKey(key); }
    std::optional<std::string> GetText(std::string_view key) override { return mStore->GetText(key); }
    void SetText(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void BeginBatch() override;
    void EndBatch() override;

private:
    std::unique_ptr<KeyValueStore> mStore;
    int mBatchDepth = 0;  // inside a batch the files are copied once, when it ends
};

}  // namespace engine
