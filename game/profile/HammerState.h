#pragma once

#include <cstdint>

namespace brittle {

// Whether the player owns a hammer. Stored as its value; nothing in the game changes it yet.
enum class HammerState : int32_t { ForSale = 0, Owned = 1 };

}  // namespace brittle
