#pragma once
// Scenes: named sets of objects made by a registered builder ("Level", "Empty", the first scene).
//
// One scene is loaded at a time (the active scene), plus the persistent scene that holds the objects marked
// with DontDestroyOnLoad. Loading a scene unloads the active one first: its objects are destroyed (OnDisable,
// OnDestroy) one root after another; persistent objects survive. Then the builder runs; objects it creates
// belong to the new scene, and their Awake and OnEnable run after the whole builder has returned (in
// creation order), so references the builder wires are all set. Their Start comes in the next Start step.
//
//   LoadScene(name)       takes effect at the end of the current frame (after the end-of-frame routines and
//                         the last destroy flush); called between frames, at the end of the next frame
//   LoadSceneAsync(name)  takes effect at the end of a later frame (the builder runs then); the operation is
//                         done from then on, so a routine waiting for it resumes in the next frame
//   LoadFirstScene(name)  at once; for the app's start-up, before the first frame
//
// Requests take effect in the order they were made. A name nobody registered logs one error line and
// changes nothing (an asynchronous request is then done, so nobody waits forever).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace engine {

class GameObject;

class SceneManager {
public:
    static constexpr const char* kPersistentSceneName = ::engine::kPersistentSceneName;

    using Builder = std::function<void()>;
    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);

    static bool LoadFirstScene(std::string_view name);
    static void LoadScene(std::string_view name);
    static AsyncOperation LoadSceneAsync(std::string_view name);

    static const std::string& activeSceneName();
    // Root objects of the active scene, in creation order.
    static std::vector<Ref<GameObject>> GetRootObjects();
    // Times a scene was built (first scene included); lets tests and tools see a load happen.
    static int loadCount();
};

}  // namespace engine
