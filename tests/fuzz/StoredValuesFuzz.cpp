// The readers of the player's stored values: the profile (its five keys and the level order) and the
// settings (sound, vibration; the language is a plain text, compared with the languages offered). The input
// is one value per line, in the order of kKeys (an empty line leaves the key absent). Whatever is stored,
// start-up reads it without fault, and what the game then saves reads back to the same saves: nothing stored
// can make the game lose or change progress by itself.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "game/audio/SoundManager.h"
#include "game/audio/VibrationManager.h"
#include "game/core/Info.h"
#include "game/profile/Profile.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/store/KeyValueStore.h"
#include "tests/fuzz/StoredInput.h"

namespace {

const char* const kKeys[] = {"Profile.Info",      "Profile.Levels",       "Profile.Hammers",
                             "Profile.Treasures", "Profile.Gems",         "Profile.LevelIndexes",
                             "SoundManager.Info", "VibrationManager.Info"};

// Everything the game would write, written now.
std::string SaveAll() {
    using brittle::Profile;
    Profile::SaveInfo();
    Profile::SaveLevels();
    Profile::SaveHammers();
    Profile::SaveTreasures();
    Profile::SaveGems();
    std::string all;
    for (const char* key : kKeys) all += engine::Store().GetString(key) + "\n";
    return all;
}

void StartUp() {
    brittle::SoundManager::ResetForTests();
    brittle::VibrationManager::ResetForTests();
    brittle::Profile::Init();
    brittle::SoundManager::Init();
    brittle::VibrationManager::Init();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    brittle::fuzz::InitShippedCatalogue();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    auto store = brittle::fuzz::StoreFromLines(data, size, kKeys);
    engine::SetStore(std::move(store));
    StartUp();
    if (!brittle::Profile::levels.empty() && !brittle::Profile::currentLevel) std::abort();
    brittle::SoundManager::SetSoundEnabled(!brittle::SoundManager::soundEnabled());
    brittle::SoundManager::SetSoundEnabled(!brittle::SoundManager::soundEnabled());
    const std::string first = SaveAll();
    StartUp();
    const std::string second = SaveAll();
    if (first != second) std::abort();
    engine::SetStore(nullptr);
    return 0;
}
