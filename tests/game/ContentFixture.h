#pragma once
// Test helpers for the game's content and store: a temporary content root with text resources written by the
// test, a fresh SQLite store that counts its writes, and compact builders for catalogue resources.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/Resources.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SqliteStore.h"
#include "tests/TempFolder.h"

namespace brittle::test {

// A temporary content root for the lifetime of the object; the previous root comes back afterwards.
class ContentRoot {
public:
    ContentRoot() {
        mPrevious = engine::Resources::contentRoot();
        std::filesystem::create_directories(mFolder / "resources");
        engine::Resources::SetContentRoot(mFolder.path());
    }
    ~ContentRoot() { engine::Resources::SetContentRoot(mPrevious); }
    ContentRoot(const ContentRoot&) = delete;
    ContentRoot& operator=(const ContentRoot&) = delete;

    // Writes <root>/resources/<name>.json.
    void Write(std::string_view name, std::string_view text) const {
        std::ofstream(mFolder / "resources" / (std::string(name) + ".json"), std::ios::binary) << text;
    }
    void Remove(std::string_view name) const {
        std::filesystem::remove(mFolder / "resources" / (std::string(name) + ".json"));
    }
    std::string dir() const { return mFolder.path().string(); }

private:
    TempFolder mFolder{"brittle-content-"};
    std::filesystem::path mPrevious;
};

// The store players have (SQLite in a temporary folder), behind a count of the sets made through it, so a
// test can check that an unchanged value writes nothing. Only the store's public face is used.
class CountingStore final : public engine::KeyValueStore {
public:
    explicit CountingStore(const std::string& path) : mStore(path) {}
    bool HasKey(std::string_view key) override { return mStore.HasKey(key); }
    std::optional<std::string> GetText(std::string_view key) override { return mStore.GetText(key); }
    void SetText(std::string_view key, std::string_view value) override {
        ++setCount;
        mStore.SetText(key, value);
    }
    void DeleteKey(std::string_view key) override { mStore.DeleteKey(key); }
    void BeginBatch() override { mStore.BeginBatch(); }
    void EndBatch() override { mStore.EndBatch(); }
    const std::string& path() const { return mStore.path(); }

    int setCount = 0;  // sets made through this store, the test's own included

private:
    engine::SqliteStore mStore;
};

// Installs a fresh store (a new SQLite database in a folder of its own) and hands out a view of it; at the
// end the default store comes back and the folder goes.
class FreshStore {
public:
    FreshStore() {
        auto store = std::make_unique<CountingStore>((mFolder / "store.sqlite").string());
        mStore = store.get();
        engine::SetStore(std::move(store));
    }
    ~FreshStore() { engine::SetStore(nullptr); }
    FreshStore(const FreshStore&) = delete;
    FreshStore& operator=(const FreshStore&) = delete;
    CountingStore& operator*() const { return *mStore; }
    CountingStore* operator->() const { return mStore; }

private:
    TempFolder mFolder{"brittle-store-"};
    CountingStore* mStore;
};

struct LevelSpec {
    std::string object;
    std::string kind;
    std::string treasure;
    int coins = 10;
};

// {"levels":[{"kind":..,"coins":..,"object":..,"treasure":..,"hammer":"Hammer","back":"1A2B3C","rim":"FFFFFF"},...]}
inline std::string LevelsJson(const std::vector<LevelSpec>& levels) {
    std::string out = "{\"levels\":[";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& l = levels[i];
        if (i) out += ',';
        out += "{\"kind\":\"" + l.kind + "\",\"coins\":" + std::to_string(l.coins) + ",\"object\":\"" +
               l.object + "\",\"treasure\":\"" + l.treasure +
               "\",\"hammer\":\"Hammer\",\"back\":\"1A2B3C\",\"rim\":\"FFFFFF\"}";
    }
    return out + "]}";
}

// {"<member>":[{"id":..,"name":{"en":..}},...]}
inline std::string NamedJson(std::string_view member, const std::vector<std::string>& ids) {
    std::string out = "{\"" + std::string(member) + "\":[";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i) out += ',';
        out += "{\"id\":\"" + ids[i] + "\",\"name\":{\"en\":\"" + ids[i] + "\"}}";
    }
    return out + "]}";
}

// Writes a whole sound catalogue: the given levels, objects, one hammer "Hammer", treasures and gems.
inline void WriteCatalogue(const ContentRoot& root, const std::vector<LevelSpec>& levels,
                           const std::vector<std::string>& objects, const std::vector<std::string>& treasures,
                           const std::vector<std::string>& gems) {
    root.Write("levels", LevelsJson(levels));
    root.Write("objects", NamedJson("objects", objects));
    root.Write("hammers", NamedJson("hammers", {"Hammer"}));
    root.Write("treasures", NamedJson("treasures", treasures));
    root.Write("gems", NamedJson("gems", gems));
}

}  // namespace brittle::test
