#pragma once
// The bootstrap: the component on the first scene's "App" object. On creation it fixes the engine-wide
// settings and initialises the game's static services in their fixed order (strings, catalogue, profile);
// before its first frame it hands over to the managers and the first scene change.

#include "game/core/ContentProblems.h"
#include "platform/core/Component.h"

namespace brittle {

class App : public engine::Behaviour<App> {
public:
    // The one instance that survives scene changes; none until the first App is created.
    static inline engine::Ref<App> instance;
    // Content faults met by the start-up sequence. The program checks its content before the first scene
    // is built, so this stays empty in a normal launch; the game cannot go on when it is not.
    static inline ContentProblems startupProblems;
    // Whether the hand-over ends with the first scene change to the level screen; off in the content
    // authors' viewer, whose scene shows one object and has no scenes manager.
    bool startsLevelScene = true;

protected:
    void Awake() override;  // the start-up sequence
    void Start() override;  // the hand-over
    void OnDestroy() override;
};

}  // namespace brittle
