#include "platform/scene/SceneManager.h"

#include "EngineState.h"
#include "platform/core/Log.h"

namespace engine {

void SceneManager::Register(std::string name, Builder builder) {
    EngineState::Current().sceneBuilders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) {
    const auto& b = EngineState::Current().sceneBuilders;
    return b.find(name) != b.end();
}

bool SceneManager::LoadFirstScene(std::string_view name) {
    return EngineState::Current().SwitchScene(name);
}

void SceneManager::LoadScene(std::string_view name) {
    EngineState& e = EngineState::Current();
    e.sceneRequests.push_back({std::string(name), AsyncOperation(), e.clock.frameCount});
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name) {
    EngineState& e = EngineState::Current();
    AsyncOperation op = AsyncOperation::Create();
    e.sceneRequests.push_back({std::string(name), op, e.clock.frameCount});
    return op;
}

const std::string& SceneManager::activeSceneName() {
    return EngineState::Current().activeScene->name;
}

std::vector<Ref<GameObject>> SceneManager::GetRootObjects() {
    EngineState& e = EngineState::Current();
    return e.RootsOf(e.activeScene.get());
}

int SceneManager::loadCount() {
    return EngineState::Current().sceneLoads;
}

// ---- the engine's side

bool EngineState::SwitchScene(std::string_view name) {
    auto it = sceneBuilders.find(name);
    if (it == sceneBuilders.end()) {
        Log::Error("Scenes: no scene named \"{}\" is registered", name);
        return false;
    }
    SceneManager::Builder builder = it->second;  // the builder may register scenes

    // Unload: the active scene's roots go one after another (OnDestroy may find earlier ones gone).
    SceneData* old = activeScene.get();
    for (int pass = 0; pass < 16; ++pass) {
        std::vector<Ref<GameObject>> roots = RootsOf(old);
        if (roots.empty()) break;
        for (const auto& r : roots) {
            if (GameObject* go = r.Get()) DestroyNow(*go);
        }
        FlushDestroyed();
    }

    activeScene = std::make_unique<SceneData>(SceneData{std::string(name), false});
    ++sceneLoads;
    BeginDefer();
    PushTarget(activeScene.get());
    builder();
    PopTarget();
    EndDefer();  // Awake and OnEnable of the whole scene, in creation order
    return true;
}

void EngineState::ProcessSceneRequests() {
    if (sceneRequests.empty()) return;
    std::vector<SceneRequest> requests;
    requests.swap(sceneRequests);
    size_t i = 0;
    for (; i < requests.size(); ++i) {
        SceneRequest& r = requests[i];
        const bool async = !r.operation.IsNone();
        if (async && r.frame >= clock.frameCount) break;  // asynchronous loads take effect in a later frame
        SwitchScene(r.name);
        if (async) r.operation.Complete();
    }
    // What is not due yet stays ahead of requests made while these were processed.
    requests.erase(requests.begin(), requests.begin() + ptrdiff_t(i));
    requests.insert(requests.end(), std::make_move_iterator(sceneRequests.begin()),
                    std::make_move_iterator(sceneRequests.end()));
    sceneRequests = std::move(requests);
}

}  // namespace engine
