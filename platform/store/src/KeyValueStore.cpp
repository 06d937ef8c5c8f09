/*
 * Implements the memory store, the batch scope and the holder of the installed store. The holder
 * starts with a MemoryStore, so Store() works before anything is installed, and a null given to
 * SetStore installs a new empty one. A StoreBatch ends its batch on the store where it began, so
 * that store must not be replaced while the batch is open.
 */
#include "platform/store/KeyValueStore.h"

namespace engine {

bool MemoryStore::HasKey(std::string_view key) {
    return mValues.find(key) != mValues.end();
}

std::optional<std::string> MemoryStore::GetText(std::string_view key) {
    auto it = mValues.find(key);
    if (it == mValues.end()) return std::nullopt;
    return it->second;
}

void MemoryStore::SetText(std::string_view key, std::string_view value) {
    ++setCount;
    auto it = mValues.find(key);
    if (it == mValues.end())
        mValues.emplace(std::string(key), std::string(value));
    else
        it->second.assign(value);
}

void MemoryStore::DeleteKey(std::string_view key) {
    auto it = mValues.find(key);
    if (it != mValues.end()) mValues.erase(it);
}

StoreBatch::StoreBatch() : mStore(Store()) {
    mStore.BeginBatch();
}
StoreBatch::~StoreBatch() {
    mStore.EndBatch();
}

namespace {
std::unique_ptr<KeyValueStore>& Installed() {
    static std::unique_ptr<KeyValueStore> store = std::make_unique<MemoryStore>();
    return store;
}
}  // namespace

KeyValueStore& Store() {
    return *Installed();
}

void SetStore(std::unique_ptr<KeyValueStore> store) {
    // Destroys the previous store, so references obtained earlier from Store() dangle.
    Installed() = store ? std::move(store) : std::make_unique<MemoryStore>();
}

}  // namespace engine
