/*
 * Switches between scenes built by registered functions. The static SceneManager calls work on the
 * current SceneState, where load requests queue up with the frame they were made in.
 * ProcessSceneRequests takes the due ones in order and passes each to SwitchScene, which destroys
 * the old scene's objects before it runs the new builder.
 */
#include "platform/scene/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/core/ObjectWorld.h"
#include "platform/scene/SceneState.h"

namespace engine {

namespace {
SceneState* gCurrent = nullptr;
}  // namespace

void SceneManager::Register(std::string name, Builder builder) {
    // Registering a name again replaces its builder.
    SceneState::Current().sceneBuilders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) {
    const auto& b = SceneState::Current().sceneBuilders;
    return b.find(name) != b.end();
}

bool SceneManager::LoadFirstScene(std::string_view name) {
    return SceneState::Current().SwitchScene(name);
}

void SceneManager::LoadScene(std::string_view name) {
    SceneState& s = SceneState::Current();
    // The empty operation is what marks this request as a plain load when the queue is processed.
    s.sceneRequests.push_back({std::string(name), AsyncOperation(), s.world.clock.frameCount});
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name) {
    SceneState& s = SceneState::Current();
    AsyncOperation op = AsyncOperation::Create();
    s.sceneRequests.push_back({std::string(name), op, s.world.clock.frameCount});
    return op;
}

const std::string& SceneManager::activeSceneName() {
    return SceneState::Current().world.activeScene->name;
}

std::vector<Ref<GameObject>> SceneManager::GetRootObjects() {
    ObjectWorld& world = SceneState::Current().world;
    return world.RootsOf(world.activeScene.get());
}

int SceneManager::loadCount() {
    return SceneState::Current().sceneLoads;
}

// ---- the engine's side

SceneState::SceneState(ObjectWorld& world) : world(world) {
    gCurrent = this;
}

SceneState::~SceneState() {
    if (gCurrent == this) gCurrent = nullptr;
}

SceneState& SceneState::Current() {
    if (!gCurrent) detail::NoEngine();
    return *gCurrent;
}

bool SceneState::SwitchScene(std::string_view name) {
    auto it = sceneBuilders.find(name);
    // Checked before anything is unloaded, so an unknown name leaves the active scene as it was.
    if (it == sceneBuilders.end()) {
        Log::Error("Scenes: no scene named \"{}\" is registered", name);
        return false;
    }
    SceneManager::Builder builder = it->second;  // the builder may register scenes

    // Unload: the active scene's roots go one after another (OnDestroy may find earlier ones gone).
    SceneData* old = world.activeScene.get();
    // Lists the roots afresh on each pass, since callbacks run by the destruction may add new
    // ones. The limit of 16 keeps this from looping forever.
    for (int pass = 0; pass < 16; ++pass) {
        std::vector<Ref<GameObject>> roots = world.RootsOf(old);
        if (roots.empty()) break;
        for (const auto& r : roots) {
            if (GameObject* go = r.Get()) world.DestroyNow(*go);
        }
        world.FlushDestroyed();
    }

    // Replacing the pointer frees the old scene's data, so the unload above has to come first.
    world.activeScene = std::make_unique<SceneData>(SceneData{std::string(name), false});
    ++sceneLoads;
    world.BeginDefer();
    world.PushTarget(world.activeScene.get());
    builder();
    // Popped before EndDefer, so the deferred callbacks run without the builder's target in place.
    world.PopTarget();
    world.EndDefer();  // Awake and OnEnable of the whole scene, in creation order
    return true;
}

void SceneState::ProcessSceneRequests() {
    if (sceneRequests.empty()) return;
    std::vector<SceneRequest> requests;
    // Builders may ask for loads while this loop runs. Those go into the emptied member list, so
    // they neither disturb the loop nor run in this pass.
    requests.swap(sceneRequests);
    size_t i = 0;
    for (; i < requests.size(); ++i) {
        SceneRequest& r = requests[i];
        const bool async = !r.operation.IsNone();
        // Asynchronous loads take effect in a later frame.
        if (async && r.frame >= world.clock.frameCount) break;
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
