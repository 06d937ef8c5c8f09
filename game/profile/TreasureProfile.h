#pragma once
// The player's treasure record: how many times it was found. Form: {"id":"ID","c":COUNT}.

#include "game/core/TreasureInfo.h"
#include "game/profile/FindProfile.h"

namespace brittle {

class TreasureProfile : public FindProfile<TreasureProfile, TreasureInfo> {
public:
    using FindProfile::FindProfile;
};

}  // namespace brittle
