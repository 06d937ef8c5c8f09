#pragma once
// The player's gem record: how many times it was found. Form: {"id":"ID","c":COUNT}.

#include "game/core/GemInfo.h"
#include "game/profile/FindProfile.h"

namespace brittle {

class GemProfile : public FindProfile<GemProfile, GemInfo> {
public:
    using FindProfile::FindProfile;
};

}  // namespace brittle
