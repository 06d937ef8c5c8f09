#pragma once
// A memory of recently used values from 0 to capacity - 1: the level order uses one for objects and one for
// kinds, so that neither comes back too soon.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/Json.h"

namespace brittle {

class Randomizer {
public:
    int32_t capacity = 0;              // how many distinct values there are
    int32_t storedCapacity = 0;        // how many of the most recent values are remembered
    std::vector<int32_t> lastIndexes;  // the remembered values, oldest first

    Randomizer() = default;
    // A storedCapacity of -1 means capacity / 2, rounded down.
    Randomizer(int32_t capacity, int32_t storedCapacity);

    // Appends index; when that makes more than storedCapacity entries, forgets the oldest one (one per call).
    void RegisterIndex(int32_t index);
    // The values 0 .. capacity - 1, increasing, that are not remembered.
    std::vector<int32_t> GetFreeIndexes() const;
    // One element of freeIndexes at a uniformly random position, registered and returned; -1 (nothing
    // registered) when freeIndexes is empty.
    int32_t GetNextIndex(const std::vector<int32_t>& freeIndexes);
    int32_t GetNextIndex();

    // {"c":C,"sc":SC,"lis":[V1,V2,...]}, compact.
    std::string GetJSON() const;
    // capacity from "c", storedCapacity from "sc", lastIndexes replaced by the integers of "lis".
    void UpdateFromJSON(const engine::JsonNode& jsonNode);
};

}  // namespace brittle
