// A whole start-up, the way the program does it: the first scene's App on a real store in a temporary
// data folder, with the shipped content.

#include <gtest/gtest.h>

#include <filesystem>

#include "content/layouts/Scenes.h"
#include "game/core/App.h"
#include "game/localization/Localizing.h"
#include "game/profile/Profile.h"
#include "game/scenes/ScenesManager.h"
#include "platform/core/Application.h"
#include "platform/engine/Engine.h"
#include "platform/store/SqliteStore.h"
#include "tests/TempFolder.h"

namespace fs = std::filesystem;
using namespace brittle;

namespace {

class StartupTest : public testing::Test {
protected:
    void SetUp() override {
        mSavedRoot = engine::Resources::contentRoot();
        engine::Resources::SetContentRoot(BRITTLE_CONTENT_DIR);
    }
    void TearDown() override {
        engine::Application::targetFrameRate = mSavedSettings.targetFrameRate;
        engine::Application::vSyncCount = mSavedSettings.vSyncCount;
        engine::Application::multiTouchEnabled = mSavedSettings.multiTouchEnabled;
        engine::Application::qualityLevel = mSavedSettings.qualityLevel;
        engine::SetStore(nullptr);
        engine::Resources::SetContentRoot(mSavedRoot);
        Localizing::ResetForTests();
    }

    // One launch: the store is opened, the first scene built and a few frames run, then all is torn down.
    template <class During>
    void Launch(During during) {
        engine::SetStore(std::make_unique<engine::SqliteStore>((dir / "store.sqlite").string()));
        {
            engine::Engine engine;
            RegisterContent();
            ASSERT_TRUE(engine::SceneManager::LoadFirstScene(kFirstScene));
            engine.RunFrames(3);
            ASSERT_TRUE(App::instance);
            EXPECT_TRUE(App::startupProblems.empty());
            during(engine);
        }
        EXPECT_FALSE(App::instance);
        engine::SetStore(nullptr);
    }

    brittle::test::TempFolder folder{"brittle-startup-"};
    const fs::path dir = folder.path();

private:
    fs::path mSavedRoot;
    struct {
        int targetFrameRate = engine::Application::targetFrameRate;
        int vSyncCount = engine::Application::vSyncCount;
        bool multiTouchEnabled = engine::Application::multiTouchEnabled;
        int qualityLevel = engine::Application::qualityLevel;
    } mSavedSettings;
};

TEST_F(StartupTest, ASecondLaunchReadsBackWhatTheFirstStored) {
    Launch([](engine::Engine&) {
        EXPECT_EQ(Profile::coins(), 0);
        EXPECT_TRUE(Profile::isFirstRun());
        ASSERT_NE(Profile::currentLevel, nullptr);
        EXPECT_FALSE(engine::Store().HasKey("Profile.Info"));
        EXPECT_FALSE(engine::Store().HasKey("Profile.Levels"));
        // What a first win stores.
        Profile::currentLevel->SetCompleted(12);
        Profile::SetCoins(Profile::coins() + 25);
        Profile::IncreaseCurrentLevelIndex();
    });
    Launch([](engine::Engine&) {
        EXPECT_EQ(Profile::coins(), 25);
        EXPECT_EQ(Profile::currentLevelIndex(), 1);
        int completed = 0;
        for (const auto& level : Profile::levels) completed += level->state() == LevelState::Completed;
        EXPECT_EQ(completed, 1);
    });
}

TEST_F(StartupTest, EveryLaunchPlaysInEnglishWhateverWasStored) {
    {
        engine::SqliteStore store((dir / "store.sqlite").string());
        store.SetText("Language", "fr");
    }
    Launch([](engine::Engine&) {
        EXPECT_EQ(Localizing::currentLanguage(), "en");
        EXPECT_EQ(engine::Store().GetText("Language"), "en");
    });
}

// The engine-wide settings the start-up fixes, whatever they were before: 60 frames a second with no
// vertical sync, one touch at a time, the highest quality level.
TEST_F(StartupTest, TheStartUpFixesTheEngineSettings) {
    engine::Application::targetFrameRate = 30;
    engine::Application::vSyncCount = 1;
    engine::Application::multiTouchEnabled = true;
    engine::Application::qualityLevel = 0;
    Launch([](engine::Engine&) {
        EXPECT_EQ(engine::Application::targetFrameRate, 60);
        EXPECT_EQ(engine::Application::vSyncCount, 0);
        EXPECT_FALSE(engine::Application::multiTouchEnabled);
        EXPECT_EQ(engine::Application::qualityLevel, engine::Application::kQualityLevelCount - 1);
    });
}

// A second bootstrap object removes itself at once: the first stays the instance, nothing is initialised
// again and no second hand-over (no second scene change) follows.
TEST_F(StartupTest, ASecondBootstrapObjectDestroysItself) {
    Launch([](engine::Engine& engine) {
        ASSERT_GT(engine::SceneManager::loadCount(), 0);
        // Past the first scene change, so a second one would show.
        for (int i = 0; i < 600 && (ScenesManager::isFadeShown() ||
                                    engine::SceneManager::activeSceneName() != ScenesManager::kLevelScene);
             ++i)
            engine.RunFrame(engine::Engine::kDefaultFrameTime);
        ASSERT_FALSE(ScenesManager::isFadeShown());
        const engine::Ref<App> first = App::instance;
        const LevelProfile* level = Profile::currentLevel;
        const int loads = engine::SceneManager::loadCount();
        int languageChanges = 0;
        const engine::EventToken token = Localizing::OnLanguageChange.Add([&] { ++languageChanges; });

        auto second = engine::GameObject::Create("App");
        const engine::Ref<App> secondApp = second->AddComponent<App>();
        EXPECT_EQ(App::instance, first);
        engine.RunFrames(30);
        Localizing::OnLanguageChange.Remove(token);
        EXPECT_FALSE(second) << "its object is gone";
        EXPECT_FALSE(secondApp);
        EXPECT_EQ(App::instance, first);
        EXPECT_EQ(engine::FindObjectsOfType<App>().size(), 1u);
        EXPECT_EQ(Profile::currentLevel, level) << "the profile was not built again";
        EXPECT_EQ(languageChanges, 0) << "the language was not set again";
        EXPECT_FALSE(ScenesManager::isFadeShown()) << "no second hand-over";
        EXPECT_EQ(engine::SceneManager::loadCount(), loads);
    });
}

}  // namespace
