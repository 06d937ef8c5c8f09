// The ranges of the stored progress: any values under the profile's keys (one per line, in the order of
// kKeys; an empty line leaves the key absent). Whatever is stored, start-up reads it without writing
// anything, and what it reads is a progress the game can have: coins 0..2^31-1, every level state 0 or 1
// with a time of at least 0, every count at least 0. Then a win is paid as one batch: the coins never
// wrap round or go down, and what the win saved reads back to the same progress.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "game/core/Info.h"
#include "game/profile/Profile.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/store/KeyValueStore.h"
#include "tests/fuzz/StoredInput.h"

namespace {

using brittle::Profile;

const char* const kKeys[] = {"Profile.Info", "Profile.Levels", "Profile.Hammers", "Profile.Treasures",
                             "Profile.Gems"};

void CheckRanges() {
    if (Profile::coins() < 0) std::abort();
    for (const auto& level : Profile::levels) {
        const int state = int(level->state());
        if ((state != 0 && state != 1) || level->time() < 0) std::abort();
    }
    for (const auto& hammer : Profile::hammers)
        if (int(hammer->state()) != 0 && int(hammer->state()) != 1) std::abort();
    for (const auto& treasure : Profile::treasures)
        if (treasure->count() < 0) std::abort();
    for (const auto& gem : Profile::gems)
        if (gem->count() < 0) std::abort();
}

// The keys every win writes: the coins and the order's position, and the level records.
std::string Saved() {
    return engine::Store().GetString("Profile.Info") + "\n" + engine::Store().GetString("Profile.Levels");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    brittle::fuzz::InitShippedCatalogue();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    auto owned = brittle::fuzz::StoreFromLines(data, size, kKeys);
    engine::MemoryStore* store = owned.get();
    engine::SetStore(std::move(owned));
    const int sets = store->setCount;
    Profile::Init();
    if (store->setCount != sets) std::abort();  // reading writes nothing
    CheckRanges();
    if (!Profile::currentLevel) std::abort();

    const int64_t before = Profile::coins();
    const bool first = Profile::currentLevel->state() == brittle::LevelState::Uncompleted;
    {
        engine::StoreBatch batch;
        Profile::RecordWin(12);
        Profile::IncreaseCurrentLevelIndex();
    }
    const int64_t paid = first ? Profile::currentLevel->info.coins : 0;
    if (Profile::coins() != std::min<int64_t>(before + paid, INT32_MAX)) std::abort();
    CheckRanges();

    const std::string saved = Saved();
    Profile::Init();
    CheckRanges();
    if (Profile::coins() != std::min<int64_t>(before + paid, INT32_MAX)) std::abort();
    Profile::SaveInfo();
    Profile::SaveLevels();
    if (Saved() != saved) std::abort();
    engine::SetStore(nullptr);
    return 0;
}
