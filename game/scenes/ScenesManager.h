#pragma once
// ScenesManager: every scene change of the game goes through LoadScene(name). The overlay (ScenesFade)
// covers the screen, every window is hidden at once, the blank scene "Empty" replaces the current one, the
// cached assets nothing references any more are dropped, the requested scene loads asynchronously, and the
// overlay uncovers the screen. For "Level" the overlay's backdrop takes the background colour of the level
// about to be played (Profile::currentLevel); for any other name it is black.
//
// One transition, on real time:
//   LoadScene        previousScene <- currentScene <- name; backdrop colour; fade.Show()
//   show starts      isFadeShown becomes true
//   show completes   WindowsManager::HideAllWindows(true); OnFadeOutComplete; the load routine starts:
//                      "Empty" (plain load, end of this frame; the persistent managers survive), the unused
//                      assets dropped after it, then the asynchronous load of currentScene, waited for frame
//                      by frame, then CompleteLoading(): OnLoadComplete, fade.Hide()
//   hide completes   isFadeShown becomes false; OnFadeInComplete
// The languages this game grew up with also forced a garbage collection after the unload; C++ frees what
// the scene held as it goes, so that step has no counterpart here.
//
// LoadScene while a transition runs:
//   overlay showing or shown  the names and the backdrop change, nothing else starts: a load that has not
//                             begun uses the newest name; one that has begun finishes with its own name
//   overlay hiding            the overlay shows again from where it is, and a full new transition follows
//
// The manager lives on an object of the first scene that survives scene changes; the first one created is
// `instance` and a later one removes its own object at once. LoadScene with no manager is a programming
// fault: it logs an error and does nothing.

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/routine/Routine.h"

namespace brittle {

class ScenesFade;

class ScenesManager : public engine::Behaviour<ScenesManager> {
public:
    static constexpr const char* kEmptyScene = "Empty";
    static constexpr const char* kLevelScene = "Level";

    static inline engine::Ref<ScenesManager> instance;
    static inline std::string currentScene;           // the name of the last LoadScene; "" before the first
    static inline std::string previousScene;          // currentScene before the last LoadScene
    static inline engine::Event<> OnFadeOutComplete;  // the overlay covers the screen; loading begins
    static inline engine::Event<> OnLoadComplete;     // the new scene is loaded; the overlay is to hide
    static inline engine::Event<> OnFadeInComplete;   // the overlay has fully hidden

    engine::Ref<ScenesFade> fade;  // the overlay, set by the first scene's layout

    static void LoadScene(std::string_view scene);
    // The completion step of a transition: OnLoadComplete, then the overlay hides.
    static void CompleteLoading();
    // True from the moment the overlay starts to show until it has fully hidden again.
    static bool isFadeShown() { return mFadeShown; }

    // Back to the state before the first manager (tests only): no names, no subscribers.
    static void ResetForTests();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline bool mFadeShown = false;

    void OnFadeShowStart();
    void OnFadeShowComplete();
    void OnFadeHideComplete();
    engine::Routine LoadRoutine();
};

}  // namespace brittle
