// A whole start-up, the way the program does it: the first scene's App on a real store in a temporary
// data folder, with the shipped content.

#include "content/layouts/Scenes.h"
#include "game/core/App.h"
#include "game/localization/Localizing.h"
#include "game/profile/Profile.h"
#include "platform/core/Engine.h"
#include "platform/store/SqliteStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace brittle;

namespace {

class StartupTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("brittle-startup-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        mSavedRoot = engine::Resources::contentRoot();
        engine::Resources::SetContentRoot(BRITTLE_CONTENT_DIR);
    }
    void TearDown() override {
        engine::SetStore(nullptr);
        engine::Resources::SetContentRoot(mSavedRoot);
        Localizing::ResetForTests();
        fs::remove_all(dir);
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
            during();
        }
        EXPECT_FALSE(App::instance);
        engine::SetStore(nullptr);
    }

    fs::path dir;

private:
    fs::path mSavedRoot;
};

TEST_F(StartupTest, ASecondLaunchReadsBackWhatTheFirstStored) {
    Launch([] {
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
    Launch([] {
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
    Launch([] {
        EXPECT_EQ(Localizing::currentLanguage(), "en");
        EXPECT_EQ(engine::Store().GetText("Language"), "en");
    });
}

}  // namespace
