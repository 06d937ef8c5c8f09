#pragma once
// One engine's scenes: the registered builders and the scene changes asked for. The engine owns it and
// applies the changes that are due at the end of each frame. Game code uses SceneManager.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/scene/SceneManager.h"

namespace engine {

class ObjectWorld;

class SceneState {
public:
    // The state made last is the current one (SceneManager's functions use it) until it goes.
    explicit SceneState(ObjectWorld& world);
    ~SceneState();
    SceneState(const SceneState&) = delete;
    SceneState& operator=(const SceneState&) = delete;
    // The current engine's; a fatal error when there is no engine.
    static SceneState& Current();

    struct SceneRequest {
        std::string name;
        AsyncOperation operation;  // none for a plain load
        int64_t frame;
    };
    std::map<std::string, SceneManager::Builder, std::less<>> sceneBuilders;
    std::vector<SceneRequest> sceneRequests;
    int sceneLoads = 0;

    // Unloads the active scene and builds `name` in its place; false (with an error line) when no scene of
    // that name is registered.
    bool SwitchScene(std::string_view name);
    // Phase 9: the plain loads of this frame and the asynchronous ones of earlier frames, in order.
    void ProcessSceneRequests();

    ObjectWorld& world;
};

}  // namespace engine
