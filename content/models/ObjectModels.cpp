/*
 * Looks up breakable objects by id in a table that pairs ids with build functions. A request first
 * tries a cache private to the lookup; on a miss the matching recipe runs and its pieces are then
 * searched for contacts. The finished model moves into the cache, from where references are handed
 * out.
 */
#include <map>
#include <memory>

#include "content/models/ObjectModel.h"
#include "content/models/ObjectRecipes.h"
#include "content/models/PieceContacts.h"
#include "platform/core/Log.h"

namespace brittle {

namespace {

struct Entry {
    const char* id;
    ObjectModel (*build)();
};

// The catalogue's objects, in the order the game lists them.
constexpr Entry kObjects[] = {
    {"PiggyBank", BuildPiggyBank},
    {"BoxWooden", BuildBoxWooden},
    {"ColumnAntique", BuildColumnAntique},
    {"ChristmasTreeToy", BuildChristmasTreeToy},
    {"Flacon", BuildFlacon},
    {"Vase", BuildVase},
    {"Barrel", BuildBarrel},
    {"Amphora", BuildAmphora},
    {"Chest", BuildChest},
    {"Lantern", BuildLantern},
    {"Bell", BuildBell},
    {"Teapot", BuildTeapot},
};

}  // namespace

const ObjectModel& GetObjectModel(std::string_view id) {
    // std::less<> lets find take the string_view without building a string.
    static std::map<std::string, std::unique_ptr<ObjectModel>, std::less<>> cache;
    auto it = cache.find(id);
    if (it != cache.end()) return *it->second;
    auto model = std::make_unique<ObjectModel>();
    bool found = false;
    for (const auto& e : kObjects)
        if (id == e.id) {
            *model = e.build();
            // Contacts are found from the built pieces, so this has to follow the build.
            model->contacts = FindPieceContacts(model->pieces);
            found = true;
        }
    if (!found) {
        engine::Log::Error("no object model \"{}\"", id);
        model->id = std::string(id);
    }
    return *cache.emplace(std::string(id), std::move(model)).first->second;
}

std::vector<std::string> ObjectModelIds() {
    std::vector<std::string> ids;
    for (const auto& e : kObjects) ids.emplace_back(e.id);
    return ids;
}

}  // namespace brittle
