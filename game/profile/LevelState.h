#pragma once

#include <cstdint>

namespace brittle {

// Whether a level has been won at least once. Stored as its value.
enum class LevelState : int32_t { Uncompleted = 0, Completed = 1 };

}  // namespace brittle
