#pragma once
// The game's interface, headless: the shipped content (strings, catalogue, art, window templates), a fresh
// SQLite store, the null renderer (canvases still build their batches), scripted input, a 1080 x 1920 screen,
// and the real first scene with its managers. Start() plays the launch until the first scene change to the
// level screen has completed. The game's static state is put back around each test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/layouts/PreviewPictures.h"
#include "content/layouts/Scenes.h"
#include "game/audio/SoundManager.h"
#include "game/audio/VibrationManager.h"
#include "game/level/WinPanel.h"
#include "game/localization/Localizing.h"
#include "game/scenes/ScenesManager.h"
#include "game/ui/SafeArea.h"
#include "game/ui/WindowsManager.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputManager.h"
#include "platform/render/SceneRenderSystem.h"
#include "platform/resources/Resources.h"
#include "platform/screen/Screen.h"
#include "platform/ui/CanvasDrawing.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFonts.h"
#include "tests/game/ContentFixture.h"

namespace brittle::test {

inline void ResetGameStatics() {
    ForgetDrawnPreviewsForTests();
    ScenesManager::ResetForTests();
    SoundManager::ResetForTests();
    VibrationManager::ResetForTests();
    Localizing::ResetForTests();
    SafeArea::ResetForTests();
    WindowsManager::OnWindowShow.Clear();
    WindowsManager::OnWindowHide.Clear();
    WindowsManager::OnAllWindowsHide.Clear();
    // What the last win found the level to be: a test that shows the win panel itself, without a win,
    // must not meet the state an earlier test left.
    WinPanel::prevState = LevelState::Uncompleted;
}

class GameUiTest : public testing::Test {
protected:
    static constexpr double kFrame = engine::Engine::kDefaultFrameTime;

    explicit GameUiTest(int screenWidth = 1080, int screenHeight = 1920) {
        ResetGameStatics();
        engine::Screen::Reset();
        engine::Screen::PretendSize(screenWidth, screenHeight);
        mPreviousRoot = engine::Resources::contentRoot();
        engine::Resources::SetContentRoot(BRITTLE_CONTENT_DIR);
        auto render = std::make_unique<engine::SceneRenderSystem>(engine::CreateNullRenderer());
        engine.SetRenderer(std::move(render));
        auto input = std::make_unique<engine::InputManager>();
        input_ = input.get();
        engine.SetInput(std::move(input));
        engine::ui::RegisterSpriteLoader();
        RegisterContent();
    }
    ~GameUiTest() override {
        engine::ui::CanvasDrawing::ResetContexts();
        engine::Screen::Reset();
        engine::Resources::SetContentRoot(mPreviousRoot);
        ResetGameStatics();
    }

    // The launch: the first scene, then frames until the first scene change has fully completed.
    void Start() {
        ASSERT_TRUE(engine::SceneManager::LoadFirstScene(kFirstScene));
        ASSERT_GT(FramesUntil(
                      [] { return ScenesManager::currentScene == "Level" && !ScenesManager::isFadeShown(); }),
                  0);
        ASSERT_EQ(engine::SceneManager::activeSceneName(), "Level");
    }

    void Frame(int count = 1) { engine.RunFrames(count, kFrame); }
    // Frames until the condition holds (at most `limit`); the number run, or -1.
    template <class F>
    int FramesUntil(F&& condition, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (condition()) return i;
        }
        return -1;
    }
    // The back key, pressed in the next frame and released in the one after (both run here).
    void PressBack() {
        input_->PressKey(engine::Time::frameCount() + 1, engine::Key::Escape);
        Frame(2);
    }
    // Objects of the loaded scenes with this name (windows are named after their type).
    static int CountObjects(const std::string& name) {
        int n = 0;
        for (auto& go : engine::FindObjectsOfType<engine::GameObject>(true)) n += go->name == name;
        return n;
    }

    engine::Engine engine;
    FreshStore store;
    engine::InputManager* input_ = nullptr;

private:
    std::filesystem::path mPreviousRoot;
};

// Records a window's notifications in order, e.g. "ShowStart ShowComplete HideStart HideComplete".
struct WindowProbe {
    std::vector<std::string> events;
    void Attach(Window& w) {
        w.OnShowStart.Add([this](engine::Ref<Window>) { events.push_back("ShowStart"); });
        w.OnShowComplete.Add([this](engine::Ref<Window>) { events.push_back("ShowComplete"); });
        w.OnHideStart.Add([this](engine::Ref<Window>) { events.push_back("HideStart"); });
        w.OnHideComplete.Add([this](engine::Ref<Window>) { events.push_back("HideComplete"); });
        w.OnCancel.Add([this](engine::Ref<Window>) { events.push_back("Cancel"); });
    }
    std::string Joined() const {
        std::string out;
        for (const auto& e : events) out += (out.empty() ? "" : " ") + e;
        return out;
    }
};

}  // namespace brittle::test
