#pragma once
// One gem of the catalogue, read from an entry of the "gems" resource. Read-only after start-up.

#include "game/core/NamedInfo.h"

namespace brittle {

struct GemInfo : NamedInfo {
    using NamedInfo::NamedInfo;
};

}  // namespace brittle
