#include "game/core/App.h"

#include <clocale>
#include <locale>

#include "game/audio/SoundManager.h"
#include "game/audio/VibrationManager.h"
#include "game/core/Info.h"
#include "game/localization/Localizing.h"
#include "game/profile/Profile.h"
#include "game/scenes/ScenesManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"

namespace brittle {

void App::Awake() {
    // 1. One App per launch: a second one (the first scene loaded again) removes itself.
    if (instance) {
        engine::Destroy(engine::Ref<engine::GameObject>(gameObject()));
        return;
    }
    instance = engine::Ref<App>(this);
    engine::DontDestroyOnLoad(engine::Ref<engine::GameObject>(gameObject()));

    // 2. The screen starts black: the renderer clears every frame to opaque black before the cameras draw.

    // 3. The invariant culture. The game's own number text never depends on the locale (from_chars and
    //    to_chars throughout); the C and C++ locales are pinned as well, for every library and thread.
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());

    // 4.-7. Frame pacing, touches and quality.
    engine::Application::targetFrameRate = 60;
    engine::Application::multiTouchEnabled = false;
    engine::Application::vSyncCount = 0;
    engine::Application::qualityLevel = engine::Application::kQualityLevelCount - 1;

    // 8. The tweening facility needs no set-up: its default options are the engine's.

    // 9.-11. The static services, each building on the one before.
    Localizing::Init();
    startupProblems = Info::Init();
    if (startupProblems.empty()) startupProblems = Profile::Init();
    for (const std::string& problem : startupProblems) engine::Log::Error("content: {}", problem);

    // 12. Every launch plays in English when English is available; the change is stored and announced.
    Localizing::SetCurrentLanguage("en");
}

void App::Start() {
    // The hand-over, in this order, ending with the first scene change to the level screen.
    SoundManager::Init();
    SoundManager::PreloadSoundFX();  // under the first scene change's overlay
    VibrationManager::Init();
    if (startsLevelScene) ScenesManager::LoadScene(ScenesManager::kLevelScene);
}

void App::OnDestroy() {
    if (instance == engine::Ref<App>(this)) instance = {};
}

}  // namespace brittle
