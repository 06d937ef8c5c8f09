/*
 * Carries a scene change through a chain of fade events. LoadScene records the names and starts
 * the overlay; its show completion hides the windows and starts LoadRoutine, which ends in
 * CompleteLoading and the overlay's hide. The names, events and flag are static, while the routine
 * and the subscriptions belong to the one live manager.
 */
#include "game/scenes/ScenesManager.h"

#include "game/profile/Profile.h"
#include "game/scenes/ScenesFade.h"
#include "game/ui/WindowsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"

namespace brittle {

void ScenesManager::Awake() {
    // A duplicate leaves before it subscribes, so the fade's events are not handled twice.
    if (instance && instance != engine::Ref<ScenesManager>(this)) {
        engine::Destroy(engine::Ref<engine::GameObject>(gameObject()));
        return;
    }
    instance = engine::Ref<ScenesManager>(this);
    engine::DontDestroyOnLoad(engine::Ref<engine::GameObject>(gameObject()));
    // The instance is already set by now, so LoadScene and CompleteLoading check the fade again
    // for themselves.
    if (!fade) {
        engine::Log::Error("ScenesManager: the layout gives no fade overlay");
        return;
    }
    const engine::Ref<engine::Object> self(this);
    fade->OnShowStart.Add(self, [this] { OnFadeShowStart(); });
    fade->OnShowComplete.Add(self, [this] { OnFadeShowComplete(); });
    fade->OnHideComplete.Add(self, [this] { OnFadeHideComplete(); });
}

void ScenesManager::OnDestroy() {
    // Only the registered manager clears the reference; a duplicate being destroyed must leave the
    // live one in place.
    if (instance == engine::Ref<ScenesManager>(this)) instance = {};
}

// These statics outlive any manager object, so one test's names and subscribers would otherwise
// reach the next.
void ScenesManager::ResetForTests() {
    instance = {};
    currentScene.clear();
    previousScene.clear();
    mFadeShown = false;
    OnFadeOutComplete.Clear();
    OnLoadComplete.Clear();
    OnFadeInComplete.Clear();
}

void ScenesManager::LoadScene(std::string_view scene) {
    ScenesManager* live = instance.Get();
    if (!live || !live->fade) {
        engine::Log::Error("ScenesManager.LoadScene(\"{}\"): there is no scenes manager with a fade overlay",
                           scene);
        return;
    }
    // Copied before currentScene is overwritten. Calling with A and then B during one fade leaves
    // previousScene as A, even though A was not loaded.
    previousScene = currentScene;
    currentScene = std::string(scene);
    // Only red, green and blue last: the fade sets the backdrop's alpha on its next update.
    engine::Color backdrop(0, 0, 0, 1);
    // The level scene without a current level keeps the black backdrop.
    if (scene == kLevelScene && Profile::currentLevel) backdrop = Profile::currentLevel->info.backColor;
    if (live->fade->back) live->fade->back->color = backdrop;
    live->fade->Show();
}

void ScenesManager::CompleteLoading() {
    // Handlers run while the overlay still covers the screen, so what they set up is not seen half
    // done.
    OnLoadComplete.Invoke();
    if (ScenesManager* live = instance.Get(); live && live->fade) live->fade->Hide();
}

void ScenesManager::OnFadeShowStart() {
    mFadeShown = true;
}

void ScenesManager::OnFadeShowComplete() {
    if (WindowsManager::instance) WindowsManager::HideAllWindows(true);
    OnFadeOutComplete.Invoke();
    StartRoutine(LoadRoutine());
}

void ScenesManager::OnFadeHideComplete() {
    // Lowered first, so handlers of OnFadeInComplete already see isFadeShown() as false.
    mFadeShown = false;
    OnFadeInComplete.Invoke();
}

// Takes currentScene when the asynchronous load begins, not when the fade did, so the newest name
// requested by then is the one loaded.
engine::Routine ScenesManager::LoadRoutine() {
    // Everything of the old scene goes with "Empty", at the end of this frame; the assets it alone held are
    // dropped right after that scene change.
    engine::SceneManager::LoadScene(kEmptyScene);
    engine::Resources::UnloadUnusedAssetsAsync();
    // (No forced garbage collection: nothing in C++ is left for a collector.)
    engine::AsyncOperation load = engine::SceneManager::LoadSceneAsync(currentScene);
    while (!load.isDone()) co_await engine::WaitFrame();
    co_await load;
    CompleteLoading();
}

}  // namespace brittle
