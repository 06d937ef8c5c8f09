#pragma once
// The level HUD, headless: the game launched as a player launches it (shipped content, the managers of the
// first scene), then a small level scene of the test's own in place of the level screen: the level canvas
// with the HUD that BuildLevelHud makes, the indicator container with the indicator template of the level's
// kind, a breakable object of bare pieces and a Level component wired by hand. The Level component stays
// disabled: it registers itself as Level::instance, and the test plays its part (accepted taps, start,
// completion) through its public fields and notifications, so these tests hold the HUD to its timings
// whatever the level controller does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/layouts/LevelHud.h"
#include "content/layouts/UiLayout.h"
#include "game/core/LevelKind.h"
#include "game/level/BreakableObject.h"
#include "game/level/BreakablePart.h"
#include "game/level/CoinsIndicator.h"
#include "game/level/Level.h"
#include "game/level/ProgressIndicator.h"
#include "game/level/StartDescription.h"
#include "game/profile/Profile.h"
#include "game/ui/SafeArea.h"
#include "platform/scene/SceneManager.h"
#include "tests/game/ui/GameUiFixture.h"

namespace brittle::test {

class HudTest : public GameUiTest {
protected:
    static constexpr const char* kHudScene = "HudFixture";

    // The launch, then the first level of `kind` of the catalogue becomes the current level.
    void Launch(LevelKind kind) {
        Start();
        ASSERT_NE(Profile::currentLevel, nullptr);
        Choose(kind);
    }
    // The first level of `kind` of the catalogue becomes the current level.
    void Choose(LevelKind kind) {
        for (const auto& level : Profile::levels) {
            if (level->info.kind == kind) {
                Profile::currentLevel = level.get();
                break;
            }
        }
        ASSERT_EQ(Profile::currentLevel->info.kind, kind);
    }
    LevelInfo& info() { return Profile::currentLevel->info; }

    // Replaces the level screen with the HUD scene (built at the end of the next frame); after this the
    // scene has run `framesRun` frames of its own, the first of which started its components.
    void OpenHud(int pieceCount = 8, std::vector<int> chain = {}, int framesRun = 0) {
        pieces = pieceCount;
        chainIndexes = std::move(chain);
        engine::SceneManager::Register(kHudScene, [this] { BuildScene(); });
        engine::SceneManager::LoadScene(kHudScene);
        Frame();
        ASSERT_EQ(engine::SceneManager::activeSceneName(), kHudScene);
        ASSERT_TRUE(level);
        Frame(framesRun);
    }

    // ---- the level's part, played by the test
    void Break(int index) { parts[size_t(index)]->Break(); }
    // An accepted tap: the count grows, then OnHit.
    void Hit() {
        ++level->hitsCount;
        level->OnHit.Invoke();
    }
    void StartPlay() {
        level->started = true;
        level->startTime = engine::Time::time();
        level->OnStart.Invoke();
    }
    void Complete() {
        level->completed = true;
        level->OnComplete.Invoke();
    }

    // Game seconds since the HUD scene's first frame.
    float SceneTime() const { return engine::Time::time() - sceneStartTime; }

    engine::Ref<Level> level;
    engine::Ref<BreakableObject> object;
    std::vector<engine::Ref<BreakablePart>> parts;
    engine::Ref<ProgressIndicator> indicator;
    LevelHud hud;
    float sceneStartTime = 0;

private:
    void BuildScene() {
        auto canvas = layout::ScreenCanvas("LevelCanvas", {}, 0);
        auto safe = layout::Element("SafeArea", canvas->transform(), layout::Fill());
        safe->AddComponent<SafeArea>();
        hud = BuildLevelHud(safe->transform());
        auto container = layout::Element("ProgressIndicatorContainer", safe->transform(),
                                         layout::At({0.5f, 1}, {0, -300}, {900, 200}));

        auto root = engine::GameObject::Create("Object");
        object = root->AddComponent<BreakableObject>();
        parts.clear();
        for (int i = 0; i < pieces; ++i) {
            auto piece = engine::GameObject::Create("Part " + std::to_string(i), root->transform());
            piece->tag = "BreakablePart";
            parts.push_back(piece->AddComponent<BreakablePart>());
        }
        for (int i : chainIndexes) object->chainParts.push_back(parts[size_t(i)]);

        auto host = engine::GameObject::Create("Level");
        host->SetActive(false);  // wired before its Awake, as a scene file would be
        level = host->AddComponent<Level>();
        level->SetEnabled(false);
        level->winPanel = hud.winPanel;
        level->losePanel = hud.losePanel;
        level->leftPanel = engine::GameObject::Create("LeftPanel");
        level->rightPanel = engine::GameObject::Create("RightPanel");
        level->startDescription = hud.startDescription;
        level->progressIndicatorContainer = container->transform();
        level->breakableObject = object;
        const std::string kindName(LevelKindName(Profile::currentLevel->info.kind));
        auto shown =
            engine::Resources::Instantiate(kProgressIndicatorPath + kindName, container->transform(), false);
        shown->name = "ProgressIndicator_" + kindName;
        indicator = shown->GetComponent<ProgressIndicator>();
        level->progressIndicator = indicator;
        host->SetActive(true);
        sceneStartTime = engine::Time::time() + float(kFrame);  // the scene's first frame is the next one
    }

    int pieces = 8;
    std::vector<int> chainIndexes;
};

}  // namespace brittle::test
