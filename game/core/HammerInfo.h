#pragma once
// One hammer of the catalogue, read from an entry of the "hammers" resource. Read-only after start-up.

#include "game/core/NamedInfo.h"

namespace brittle {

struct HammerInfo : NamedInfo {
    using NamedInfo::NamedInfo;
};

}  // namespace brittle
