// Scene changes on the real first scene: the fade's first and later transitions, isFadeShown across the
// load, windows gone after the change, LoadScene while a transition runs; and the pointer over the level
// screen's interface.

#include "game/input/TouchManager.h"
#include "game/profile/Profile.h"
#include "game/scenes/ScenesFade.h"
#include "game/ui/SettingsButton.h"
#include "platform/scene/SceneState.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerHits.h"
#include "platform/ui/RectTransform.h"
#include "tests/game/ui/GameUiFixture.h"

namespace brittle::test {
namespace {

using engine::Ref;

class ScenesTest : public GameUiTest {
protected:
    static ScenesFade& Fade() { return *ScenesManager::instance->fade; }
    // One frame; records the fade's factors and isFadeShown after it.
    struct Sample {
        float alpha, color;
        bool fadeShown;
        std::string scene;
    };
    Sample Step() {
        Frame();
        return {Fade().alphaFactor, Fade().colorFactor, ScenesManager::isFadeShown(),
                engine::SceneManager::activeSceneName()};
    }
    // Frames until the transition has fully completed; the samples of each.
    std::vector<Sample> RunTransition() {
        std::vector<Sample> samples;
        for (int i = 0; i < 300; ++i) {
            samples.push_back(Step());
            if (!samples.back().fadeShown) break;
        }
        return samples;
    }
};

TEST_F(ScenesTest, TheFirstTransitionIsOpaqueAtOnceAndDarkensThePictureBeforeFadingOut) {
    std::vector<std::string> events;
    ScenesManager::OnFadeOutComplete.Add([&] { events.push_back("FadeOut"); });
    ScenesManager::OnLoadComplete.Add(
        [&] { events.push_back("Load:" + engine::SceneManager::activeSceneName()); });
    ScenesManager::OnFadeInComplete.Add([&] { events.push_back("FadeIn"); });
    ASSERT_TRUE(engine::SceneManager::LoadFirstScene(kFirstScene));
    EXPECT_EQ(ScenesManager::currentScene, "");
    Sample first = Step();  // the bootstrap starts and hands over
    EXPECT_EQ(ScenesManager::currentScene, "Level");
    EXPECT_EQ(ScenesManager::previousScene, "");
    EXPECT_TRUE(first.fadeShown);
    EXPECT_FLOAT_EQ(first.alpha, 1) << "opaque from the first frame";
    EXPECT_FLOAT_EQ(first.color, 1) << "the picture in its own colours";
    ASSERT_NE(Profile::currentLevel, nullptr);
    const engine::Color back = Fade().back->color;
    const engine::Color level = Profile::currentLevel->info.backColor;
    EXPECT_EQ(engine::Color(back.r, back.g, back.b), engine::Color(level.r, level.g, level.b));
    EXPECT_FLOAT_EQ(back.a, 1);
    EXPECT_TRUE(Fade().image->gameObject().activeSelf());

    std::vector<Sample> samples = RunTransition();
    ASSERT_FALSE(samples.back().fadeShown);
    EXPECT_EQ(samples.back().scene, "Level");
    // The colour step runs first (alpha still 1), then the alpha step (picture already black).
    bool darkened = false, fadedWhileColoured = false;
    for (const Sample& s : samples) {
        if (s.color < 1 && s.color > 0 && s.alpha == 1) darkened = true;
        if (s.alpha < 1 && s.color > 0) fadedWhileColoured = true;
        EXPECT_TRUE(s.fadeShown || &s == &samples.back()) << "shown across the load";
    }
    EXPECT_TRUE(darkened);
    EXPECT_FALSE(fadedWhileColoured);
    EXPECT_FLOAT_EQ(Fade().colorFactor, 0);
    EXPECT_FLOAT_EQ(Fade().alphaFactor, 0);
    EXPECT_FALSE(Fade().back->gameObject().activeSelf());
    EXPECT_EQ(events, (std::vector<std::string>{"FadeOut", "Load:Level", "FadeIn"}));
}

TEST_F(ScenesTest, ALaterTransitionFadesInBlackOnRealTimeAndClosesEveryWindow) {
    Start();
    WindowsManager::ShowWindow("SettingsWindow", true);
    WindowsManager::ShowMessage(MessageDialog::Kind::Info, "Hi", false);
    const int loads = engine::SceneManager::loadCount();
    engine::Time::SetTimeScale(0);  // a paused game still changes scenes

    ScenesManager::LoadScene("Level");
    EXPECT_EQ(ScenesManager::previousScene, "Level");
    EXPECT_TRUE(ScenesManager::isFadeShown());
    std::vector<Sample> samples = RunTransition();
    // Fade-in from transparent, 0.3 s, with the picture black; no colour step on the way out.
    EXPECT_GT(samples[0].alpha, 0);
    EXPECT_LT(samples[0].alpha, 1);
    int opaqueAt = -1;
    for (size_t i = 0; i < samples.size(); ++i) {
        EXPECT_FLOAT_EQ(samples[i].color, 0);
        if (opaqueAt < 0 && samples[i].alpha == 1) opaqueAt = int(i) + 1;
    }
    EXPECT_GE(opaqueAt, 17);
    EXPECT_LE(opaqueAt, 19) << "0.3 s at 60 frames a second";
    EXPECT_EQ(engine::SceneManager::loadCount(), loads + 2) << "through Empty, then Level";
    EXPECT_EQ(samples.back().scene, "Level");
    EXPECT_EQ(WindowsManager::openedWindowsCount(), 0);
    EXPECT_EQ(CountObjects("SettingsWindow") + CountObjects("MessageDialog"), 0);
    EXPECT_TRUE(engine::FindObjectOfType<SettingsButton>()) << "a fresh level screen";
    engine::Time::SetTimeScale(1);
}

TEST_F(ScenesTest, AssetsNothingHoldsAreDroppedOnTheWay) {
    Start();
    struct Picture {
        int serial;
    };
    int made = 0;
    engine::Resources::RegisterAsset<Picture>("Test/Picture",
                                              [&] { return std::make_shared<Picture>(Picture{++made}); });
    auto held = engine::Resources::Load<Picture>("Test/Picture");
    held.reset();  // only the cache holds it now
    ScenesManager::LoadScene("Level");
    RunTransition();
    EXPECT_EQ(engine::Resources::Load<Picture>("Test/Picture")->serial, 2) << "dropped, then made again";
}

// A component of the old level screen that holds an asset until the scene destroys it.
struct Picture {
    int serial;
};
class PictureHolder : public engine::Behaviour<PictureHolder> {
public:
    std::shared_ptr<Picture> picture;
    std::function<void()> onDestroy;

protected:
    void OnDestroy() override {
        if (onDestroy) onDestroy();
        picture.reset();
    }
};

// The order of one change, as the steps see each other: the windows close once the overlay covers the
// screen, the old scene is destroyed and "Empty" replaces it (and is the scene for at least one frame), the
// asset only the old scene held is dropped after it let go, and only then does "Level" build.
TEST_F(ScenesTest, TheOldSceneGoesAndEmptyStandsBeforeTheLevelBuilds) {
    Start();
    int made = 0;
    engine::Resources::RegisterAsset<Picture>("Test/Picture",
                                              [&] { return std::make_shared<Picture>(Picture{++made}); });
    std::vector<std::string> log;
    auto holderObject = engine::GameObject::Create("PictureHolder");  // on the level screen
    auto holder = holderObject->AddComponent<PictureHolder>();
    holder->picture = engine::Resources::Load<Picture>("Test/Picture");
    holder->onDestroy = [&log] { log.push_back("old scene destroyed"); };
    const std::weak_ptr<Picture> picture = holder->picture;
    WindowsManager::ShowWindow("SettingsWindow", true);

    // The steps' own builders, wrapped to see the state in which each scene builds.
    auto& builders = engine::SceneState::Current().sceneBuilders;
    const engine::SceneManager::Builder buildEmpty = builders.at("Empty"), buildLevel = builders.at("Level");
    int emptyFrame = -1, levelFrame = -1;
    engine::SceneManager::Register("Empty", [&, buildEmpty] {
        log.push_back("Empty builds");
        emptyFrame = engine::Time::frameCount();
        buildEmpty();
    });
    engine::SceneManager::Register("Level", [&, buildLevel] {
        log.push_back(std::string("Level builds: the old scene ") + (holderObject ? "still there" : "gone") +
                      ", the picture " + (picture.expired() ? "dropped" : "still cached"));
        levelFrame = engine::Time::frameCount();
        buildLevel();
    });
    const engine::EventToken hidden = WindowsManager::OnAllWindowsHide.Add([&](bool immediate) {
        log.push_back(std::string("windows hidden ") + (immediate ? "at once" : "animated") + " at alpha " +
                      std::to_string(Fade().alphaFactor));
    });
    ScenesManager::OnFadeOutComplete.Add([&] { log.push_back("covered"); });

    ScenesManager::LoadScene("Level");
    for (int i = 0; i < 300 && Fade().alphaFactor < 1; ++i) {
        EXPECT_TRUE(WindowsManager::IsWindowOpened("SettingsWindow"))
            << "closed before the screen is covered";
        Step();
    }
    RunTransition();
    WindowsManager::OnAllWindowsHide.Remove(hidden);
    builders["Empty"] = buildEmpty;
    builders["Level"] = buildLevel;

    EXPECT_EQ(log, (std::vector<std::string>{
                       "windows hidden at once at alpha 1.000000",
                       "covered",
                       "old scene destroyed",
                       "Empty builds",
                       "Level builds: the old scene gone, the picture dropped",
                   }));
    EXPECT_GT(levelFrame, emptyFrame) << "Empty is the scene at the end of a frame before the level builds";
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Level");
    EXPECT_EQ(engine::Resources::Load<Picture>("Test/Picture")->serial, 2) << "made again for whoever asks";
}

// A second LoadScene once the load has begun ("Empty" is up, the level is on its way): the names and the
// backdrop change, but no second show or load starts, and the level that was asked for first arrives.
TEST_F(ScenesTest, LoadSceneOnceTheLoadHasBegunChangesOnlyTheNames) {
    Start();
    int shows = 0, loadsDone = 0;
    Fade().OnShowStart.Add([&] { ++shows; });
    ScenesManager::OnLoadComplete.Add([&] { ++loadsDone; });
    const int loads = engine::SceneManager::loadCount();
    ScenesManager::LoadScene("Level");
    ASSERT_GT(FramesUntil([] { return engine::SceneManager::activeSceneName() == "Empty"; }), 0);
    ScenesManager::LoadScene("Empty");
    EXPECT_EQ(ScenesManager::currentScene, "Empty");
    EXPECT_EQ(ScenesManager::previousScene, "Level");
    const engine::Color back = Fade().back->color;
    EXPECT_EQ(engine::Color(back.r, back.g, back.b), engine::Color(0, 0, 0));

    std::vector<Sample> samples = RunTransition();
    ASSERT_FALSE(samples.back().fadeShown);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Level")
        << "the load ends with the name it began with";
    EXPECT_EQ(ScenesManager::currentScene, "Empty") << "and currentScene names a scene that was not loaded";
    EXPECT_TRUE(engine::FindObjectOfType<SettingsButton>()) << "a whole level screen";
    Frame(60);
    EXPECT_EQ(engine::SceneManager::loadCount(), loads + 2) << "through Empty to Level, nothing after";
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(loadsDone, 1);
    EXPECT_FALSE(ScenesManager::isFadeShown());
}

TEST_F(ScenesTest, AnyOtherSceneGetsABlackBackdrop) {
    Start();
    ScenesManager::LoadScene("Empty");
    const engine::Color back = Fade().back->color;
    EXPECT_EQ(engine::Color(back.r, back.g, back.b), engine::Color(0, 0, 0));
    RunTransition();
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Empty");
    EXPECT_EQ(ScenesManager::previousScene, "Level");
}

TEST_F(ScenesTest, LoadSceneDuringATransition) {
    Start();
    // While the overlay shows: only the names change, and the load uses the newest one.
    const int loads = engine::SceneManager::loadCount();
    ScenesManager::LoadScene("Level");
    Frame(3);
    ScenesManager::LoadScene("Empty");
    EXPECT_EQ(ScenesManager::previousScene, "Level");
    RunTransition();
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Empty");
    EXPECT_EQ(engine::SceneManager::loadCount(), loads + 2) << "one transition";

    // While it hides: it shows again from where it is, and a whole new transition follows.
    ScenesManager::LoadScene("Level");
    ASSERT_GT(FramesUntil([] { return !ScenesManager::instance->fade->shown; }), 0);
    Frame(3);
    const float alpha = Fade().alphaFactor;
    ASSERT_GT(alpha, 0);
    ASSERT_LT(alpha, 1);
    const int before = engine::SceneManager::loadCount();
    ScenesManager::LoadScene("Level");
    Frame();
    EXPECT_GT(Fade().alphaFactor, alpha) << "fading in again from the present alpha";
    RunTransition();
    EXPECT_EQ(engine::SceneManager::loadCount(), before + 2);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Level");
}

TEST_F(ScenesTest, FadeShowAndHideIgnoreRepeats) {
    Start();
    int events = 0;
    Fade().OnShowStart.Add([&] { ++events; });
    Fade().OnHideStart.Add([&] { ++events; });
    Fade().Hide();
    EXPECT_EQ(events, 0) << "not shown";
    Fade().Show();
    Fade().Show();
    EXPECT_EQ(events, 1);
}

// The level screen's settings button is interface: a tap on it is not a tap on the playing field, and it
// opens the settings window through the event system.
TEST_F(ScenesTest, ATapOnTheSettingsButtonIsNotAFieldTap) {
    Start();
    Ref<SettingsButton> button = engine::FindObjectOfType<SettingsButton>();
    ASSERT_TRUE(button);
    const auto corners = engine::ui::RectTransformOf(button->gameObject())->GetWorldCorners();
    const engine::Vector2 onButton((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    const engine::Vector2 field(540, 700);
    // The game's own test asks the interface's event system.
    EXPECT_TRUE(TouchManager::IsPointerOverUIObject(engine::Vector3(onButton, 0)));
    EXPECT_FALSE(TouchManager::IsPointerOverUIObject(engine::Vector3(field, 0))) << "the open field";
    EXPECT_EQ(TouchManager::GetUIObjectUnderPointer(engine::Vector3(onButton, 0)).size(),
              engine::ui::RaycastAll(onButton).size());
    auto hits = engine::ui::RaycastAll(onButton);
    ASSERT_FALSE(hits.empty());
    EXPECT_TRUE(hits.front().gameObject == Ref<engine::GameObject>(button->gameObject())) << "topmost first";

    input_->Tap(engine::Time::frameCount() + 1, onButton);
    Frame(2);
    ASSERT_TRUE(WindowsManager::IsWindowOpened("SettingsWindow"));
    EXPECT_TRUE(engine::ui::IsPointerOverUI(field)) << "the page covers the field";
    // During a scene change the overlay swallows every tap.
    WindowsManager::HideAllWindows(true);
    Frame();
    EXPECT_FALSE(engine::ui::IsPointerOverUI(field));
    ScenesManager::LoadScene("Level");
    Frame();
    EXPECT_TRUE(engine::ui::IsPointerOverUI(field));
}

}  // namespace
}  // namespace brittle::test
