/*
 * Init fills the static arrays from one set of loaded texts: the record rules run over them first,
 * then ReadRecords turns the same texts into records, whether or not faults were found. The
 * lookups scan the objects array from the front, so they find nothing until Init has run.
 */
#include "game/core/Info.h"

#include <map>
#include <optional>
#include <string>

#include "game/core/ContentCheck.h"
#include "platform/resources/Resources.h"

namespace brittle {

namespace {

// The entries of a resource's array, read into records (none when the resource is unreadable).
template <class Record>
std::vector<Record> ReadRecords(const ResourceLoader& load, std::string_view name) {
    std::vector<Record> records;
    const std::optional<std::string> text = load(name);
    if (!text) return records;
    const engine::JsonNode list = engine::JsonNode::Parse(*text)[name];
    records.reserve(static_cast<std::size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) records.emplace_back(list[i]);
    return records;
}

}  // namespace

ContentProblems Info::Init() {
    // Each resource is read from its file once, for the check and for the records.
    std::map<std::string, std::optional<std::string>, std::less<>> texts;
    // A failed load is kept too, as an empty optional, so the check and the records agree on which
    // resources are unreadable. The lambda refers to the local map and must not outlive this call.
    const ResourceLoader load = [&texts](std::string_view name) {
        auto it = texts.find(name);
        if (it == texts.end()) it = texts.emplace(std::string(name), engine::Resources::LoadText(name)).first;
        return it->second;
    };
    ContentProblems problems = CheckCatalogue(load, CatalogueRules::Records);
    levels = ReadRecords<LevelInfo>(load, "levels");
    objects = ReadRecords<ObjectInfo>(load, "objects");
    hammers = ReadRecords<HammerInfo>(load, "hammers");
    treasures = ReadRecords<TreasureInfo>(load, "treasures");
    gems = ReadRecords<GemInfo>(load, "gems");
    return problems;
}

// The pointer leads into the objects array; running Init again replaces that array and leaves the
// pointer dangling.
const ObjectInfo* Info::GetObject(std::string_view id) {
    for (const auto& object : objects)
        if (object.id == id) return &object;
    return nullptr;
}

int Info::GetOnjectIndex(std::string_view id) {
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].id == id) return static_cast<int>(i);
    return -1;
}

}  // namespace brittle
