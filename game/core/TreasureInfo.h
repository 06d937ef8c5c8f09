#pragma once
// One treasure of the catalogue, read from an entry of the "treasures" resource. Read-only after start-up.

#include "game/core/NamedInfo.h"

namespace brittle {

struct TreasureInfo : NamedInfo {
    using NamedInfo::NamedInfo;
};

}  // namespace brittle
