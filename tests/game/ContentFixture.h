#pragma once
// Test helpers for the game's content and store: a temporary content root with text resources written by the
// test, a fresh memory store, and compact builders for catalogue resources.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/Resources.h"
#include "platform/store/KeyValueStore.h"

namespace brittle::test {

// A temporary content root for the lifetime of the object; the previous root comes back afterwards.
class ContentRoot {
public:
    ContentRoot() {
        mPrevious = engine::Resources::contentRoot();
        std::string pattern = (std::filesystem::temp_directory_path() / "brittle-content-XXXXXX").string();
        mDir = mkdtemp(pattern.data());
        std::filesystem::create_directories(std::filesystem::path(mDir) / "resources");
        engine::Resources::SetContentRoot(mDir);
    }
    ~ContentRoot() {
        engine::Resources::SetContentRoot(mPrevious);
        std::error_code ignored;
        std::filesystem::remove_all(mDir, ignored);
    }
    ContentRoot(const ContentRoot&) = delete;
    ContentRoot& operator=(const ContentRoot&) = delete;

    // Writes <root>/resources/<name>.json.
    void Write(std::string_view name, std::string_view text) const {
        std::ofstream out(std::filesystem::path(mDir) / "resources" / (std::string(name) + ".json"),
                          std::ios::binary);
        out << text;
    }
    void Remove(std::string_view name) const {
        std::filesystem::remove(std::filesystem::path(mDir) / "resources" / (std::string(name) + ".json"));
    }
    const std::string& dir() const { return mDir; }

private:
    std::string mDir;
    std::filesystem::path mPrevious;
};

// Installs a fresh memory store and hands out a view of it; a fresh one again at the end.
class FreshStore {
public:
    FreshStore() {
        auto store = std::make_unique<engine::MemoryStore>();
        mStore = store.get();
        engine::SetStore(std::move(store));
    }
    ~FreshStore() { engine::SetStore(nullptr); }
    engine::MemoryStore& operator*() const { return *mStore; }
    engine::MemoryStore* operator->() const { return mStore; }

private:
    engine::MemoryStore* mStore;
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
