/*
 * Draws values from 0 to capacity - 1 at random while holding back the recent ones. A draw
 * collects the free values, picks a position among them through RandomIndex and registers the
 * result, which keeps it out of later draws until newer ones push it off the list. The settings
 * and the list survive a restart as JSON.
 */
#include "game/profile/Randomizer.h"

#include <algorithm>

#include "game/profile/RandomIndex.h"

namespace brittle {

// The default is worked out from the parameter: a capacity of 5 gives 5 / 2 = 2.
Randomizer::Randomizer(int32_t capacity_, int32_t storedCapacity_)
    : capacity(capacity_), storedCapacity(storedCapacity_ == -1 ? capacity_ / 2 : storedCapacity_) {}

void Randomizer::RegisterIndex(int32_t index) {
    lastIndexes.push_back(index);
    // With room for 2, registering 3 after [4, 1] leaves [1, 3]. A storedCapacity of 0 drops the
    // new entry at once, so nothing is held back.
    if (static_cast<int64_t>(lastIndexes.size()) > storedCapacity) lastIndexes.erase(lastIndexes.begin());
}

std::vector<int32_t> Randomizer::GetFreeIndexes() const {
    std::vector<int32_t> free;
    for (int32_t value = 0; value < capacity; ++value)
        if (std::find(lastIndexes.begin(), lastIndexes.end(), value) == lastIndexes.end())
            free.push_back(value);
    return free;
}

int32_t Randomizer::GetNextIndex(const std::vector<int32_t>& freeIndexes) {
    if (freeIndexes.empty()) return -1;
    const int32_t value =
        freeIndexes[static_cast<std::size_t>(RandomIndex(static_cast<int>(freeIndexes.size())))];
    // Registered before returning, so the next GetFreeIndexes already leaves this value out.
    RegisterIndex(value);
    return value;
}

int32_t Randomizer::GetNextIndex() {
    return GetNextIndex(GetFreeIndexes());
}

std::string Randomizer::GetJSON() const {
    std::string out = "{\"c\":";
    engine::json::AppendInt(out, capacity);
    out += ",\"sc\":";
    engine::json::AppendInt(out, storedCapacity);
    out += ",\"lis\":[";
    for (std::size_t i = 0; i < lastIndexes.size(); ++i) {
        if (i > 0) out += ',';
        engine::json::AppendInt(out, lastIndexes[i]);
    }
    out += "]}";
    return out;
}

// Entries go straight into the list, not through RegisterIndex, so loading drops none of them.
void Randomizer::UpdateFromJSON(const engine::JsonNode& jsonNode) {
    capacity = jsonNode["c"].AsInt();
    storedCapacity = jsonNode["sc"].AsInt();
    lastIndexes.clear();
    const engine::JsonNode list = jsonNode["lis"];
    for (int i = 0; i < list.Count(); ++i) lastIndexes.push_back(list[i].AsInt());
}

}  // namespace brittle
