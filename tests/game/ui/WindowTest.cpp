// The window life cycle and the windows manager on the real first scene: notifications of immediate and
// animated shows and hides, a deferred show cancelled by a hide, the cancel gesture gated by the end of the
// show, the open list and the two layers, the back key and hiding everything at once.

#include "content/layouts/UiLayout.h"
#include "game/ui/CenterWindow.h"
#include "game/ui/FullscreenWindow.h"
#include "game/ui/WindowButton.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/game/ui/GameUiFixture.h"

namespace brittle::test {
namespace {

using engine::Ref;

// Test windows: "TestCenter" and "TestCenter2" (centered boxes), "TestPage" (a full-screen page) and
// "TestPlain" (the base window alone).
template <class TWindow>
Ref<engine::GameObject> BuildTestWindow(const char* name) {
    auto root = layout::Element(name, {}, layout::Fill());
    // The component is added before its children exist, so background and container are filled in
    // below, once they are built.
    auto window = root->AddComponent<TWindow>();
    // The plain Window gets no parts. Because the test is made at compile time, this block is not
    // instantiated for it, and the base class need not declare background or container.
    if constexpr (!std::is_same_v<TWindow, Window>) {
        auto background = layout::Element("Background", root->transform(), layout::Fill());
        layout::AddImage(background, "");
        window->background = background->template AddComponent<engine::ui::CanvasGroup>();
        auto container =
            layout::Element("Container", root->transform(), layout::At({0.5f, 0.5f}, {0, 0}, {600, 400}));
        layout::AddImage(container, "");
        window->container = container->template AddComponent<engine::ui::CanvasGroup>();
    }
    return root;
}

// Registers the test templates under the "Windows/" path, where the manager looks up a bare window
// name, and then starts the game. A registered function builds a new object when it is called, so
// a window destroyed in a test can be made again under the same name.
class WindowTest : public GameUiTest {
protected:
    WindowTest() {
        engine::Resources::RegisterTemplate("Windows/TestCenter",
                                            [] { return BuildTestWindow<CenterWindow>("TestCenter"); });
        engine::Resources::RegisterTemplate("Windows/TestCenter2",
                                            [] { return BuildTestWindow<CenterWindow>("TestCenter2"); });
        engine::Resources::RegisterTemplate("Windows/TestPage",
                                            [] { return BuildTestWindow<FullscreenWindow>("TestPage"); });
        engine::Resources::RegisterTemplate("Windows/TestPlain",
                                            [] { return BuildTestWindow<Window>("TestPlain"); });
        Start();
    }

    // The probe is attached when ShowWindow has returned, so it misses ShowStart, and ShowComplete
    // too if the show was immediate. The event lists the tests expect begin after that point.
    Ref<CenterWindow> ShowCenter(bool immediate, WindowProbe& probe, const char* name = "TestCenter") {
        // The probe must hear the show itself: create first, subscribe, then show through the manager.
        Ref<CenterWindow> w = WindowsManager::ShowWindow(name, immediate).As<CenterWindow>();
        probe.Attach(*w);
        return w;
    }
};

TEST_F(WindowTest, ImmediateShowAndHideDispatchInOrderAndDestroyTheWindow) {
    Ref<Window> w = WindowsManager::ShowWindow("TestCenter", true);
    ASSERT_TRUE(w);
    auto center = w.As<CenterWindow>();
    ASSERT_TRUE(center);
    // An immediate show is finished when ShowWindow returns: no frame has run, yet the alphas and
    // the scale are at their final values.
    EXPECT_TRUE(w->shown());
    EXPECT_TRUE(w->showComplete);
    EXPECT_EQ(w->type, "TestCenter");
    EXPECT_EQ(w->gameObject().name, "TestCenter");
    EXPECT_FLOAT_EQ(center->background->alpha, 1);
    EXPECT_FLOAT_EQ(center->container->alpha, 1);
    EXPECT_FLOAT_EQ(center->container->transform().localScale().x, 1);

    WindowProbe probe;
    probe.Attach(*w);
    WindowsManager::HideWindow(w, true);
    EXPECT_EQ(probe.Joined(), "HideStart HideComplete");
    // The object lives on until the end of the step, so its parts can still be read here. The
    // container is left at 0.9, the scale below which the animated show never starts.
    EXPECT_FALSE(center->background->gameObject().activeSelf());
    EXPECT_FALSE(center->container->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(center->container->transform().localScale().x, 0.9f);
    // The open list and the map by name are two separate records; an immediate hide clears both
    // before any frame runs.
    EXPECT_EQ(WindowsManager::openedWindowsCount(), 0);
    EXPECT_TRUE(WindowsManager::instance->windows.empty());
    Frame();
    EXPECT_FALSE(w) << "destroyed at the end of the step";
}

TEST_F(WindowTest, AnimatedCenteredShowCompletesAfterItsDurationOnRealTime) {
    engine::Time::SetTimeScale(0);  // a paused game still animates its windows
    Ref<CenterWindow> w = WindowsManager::ShowWindow("TestCenter", false).As<CenterWindow>();
    ASSERT_TRUE(w);
    WindowProbe probe;
    probe.Attach(*w);
    // ShowStart was sent before the probe was attached, so only ShowComplete is still to come.
    EXPECT_TRUE(probe.events.empty()) << "the show started inside ShowWindow";
    EXPECT_FALSE(w->showComplete);
    EXPECT_TRUE(w->container->gameObject().activeSelf());
    Frame(6);  // 0.1 s: half-way, growing and fading in
    const float scale = w->container->transform().localScale().x;
    EXPECT_GT(scale, 0.9f);
    EXPECT_LT(scale, 1.0f);
    EXPECT_GT(w->container->alpha, 0);
    EXPECT_LT(w->container->alpha, 1);
    EXPECT_FALSE(w->showComplete);
    // The show takes 0.2 s, or 12 frames of 1/60 s. Six have passed, so about six remain, with one
    // frame of tolerance either way.
    const int frames = FramesUntil([&] { return w->showComplete; }, 60);
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 7) << "0.2 s in all";
    EXPECT_EQ(probe.Joined(), "ShowComplete");
    EXPECT_FLOAT_EQ(w->container->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(w->background->alpha, 1);
    // The time scale is set through a static call, not on this test's window, so the test puts it
    // back itself.
    engine::Time::SetTimeScale(1);
}

TEST_F(WindowTest, TheCancelGestureWaitsForTheEndOfTheShow) {
    WindowProbe probe;
    Ref<CenterWindow> w = ShowCenter(false, probe);
    ASSERT_TRUE(w);
    // Three frames are 0.05 s, well inside the show's 0.2 s.
    Frame(3);
    w->OnOutsideClick();
    EXPECT_TRUE(probe.events.empty()) << "ignored during the show animation";
    EXPECT_TRUE(w->shown());
    FramesUntil([&] { return w->showComplete; });
    // The same call now counts: the window reports Cancel and then begins to hide itself.
    w->OnOutsideClick();
    EXPECT_EQ(probe.Joined(), "ShowComplete Cancel HideStart");
    EXPECT_FALSE(w->shown());
    EXPECT_FALSE(WindowsManager::IsWindowOpened("TestCenter")) << "off the list while its hide plays";
    // The map keeps the window until its hide completes, while the open list drops it as the hide
    // starts. Code that asks whether a window is open must use the list.
    EXPECT_EQ(WindowsManager::instance->windows.count("TestCenter"), 1u);
    w->OnOutsideClick();
    EXPECT_EQ(probe.Joined(), "ShowComplete Cancel HideStart") << "hiding: ignored";
    // The reference turns false once the window is destroyed, so this waits for the whole hide
    // animation.
    FramesUntil([&] { return !w; });
    EXPECT_EQ(probe.Joined(), "ShowComplete Cancel HideStart HideComplete");
    EXPECT_TRUE(WindowsManager::instance->windows.empty());
}

TEST_F(WindowTest, AHideDuringTheShowStopsItAndTheShowNeverCompletes) {
    WindowProbe probe;
    Ref<CenterWindow> w = ShowCenter(false, probe);
    Frame(2);
    // Two frames into the show. ShowComplete must be missing from the events, so nothing may rely
    // on it following every ShowStart.
    WindowsManager::HideWindow(w, false);
    FramesUntil([&] { return !w; });
    EXPECT_EQ(probe.Joined(), "HideStart HideComplete");
}

TEST_F(WindowTest, ADeferredShowCancelledByAHideNeverRuns) {
    // The manager always shows at once, so the window is made and shown deferred here.
    auto go = engine::Resources::Instantiate("Windows/TestCenter", WindowsManager::instance->windowsLayer);
    ASSERT_TRUE(go);
    Ref<CenterWindow> center = go->GetComponent<CenterWindow>();
    ASSERT_TRUE(center);
    // ShowWindow is bypassed, so the window is entered in the map by hand.
    WindowsManager::instance->windows["TestCenter"] = center;
    WindowProbe probe;
    probe.Attach(*center);
    // The first argument is the immediate flag, the second asks for the delay.
    center->Show(false, true);
    // The window counts as shown while it still waits, although no event has been sent; the hide
    // below is accepted in that state.
    EXPECT_TRUE(center->shown());
    EXPECT_TRUE(center->delayTween);
    Frame(12);  // 0.2 s of the 0.4 s delay
    EXPECT_TRUE(probe.events.empty());
    // Halfway through the delay the factor should be near 0.5; the wide bounds leave room for
    // frame rounding.
    EXPECT_GT(center->delayFactor, 0.3f);
    EXPECT_LT(center->delayFactor, 0.7f);
    // Hiding drops the delay tween at once. If it kept running, a ShowStart could turn up among
    // the hide events.
    center->Hide(false);
    EXPECT_FALSE(center->delayTween);
    FramesUntil([&] { return !center; }, 120);
    EXPECT_EQ(probe.Joined(), "HideStart HideComplete") << "the deferred show never ran";

    // Left alone, a deferred show starts after 0.4 s of real time.
    go = engine::Resources::Instantiate("Windows/TestCenter", WindowsManager::instance->windowsLayer);
    center = go->GetComponent<CenterWindow>();
    WindowProbe second;
    second.Attach(*center);
    // Both flags set: the wait comes first, and then the show runs without animation.
    center->Show(true, true);
    const int frames = FramesUntil([&] { return !second.events.empty(); }, 60);
    // 0.4 s is 24 frames of 1/60 s, give or take one.
    EXPECT_GE(frames, 23);
    EXPECT_LE(frames, 25);
    // The wait ends at the first event, and ShowComplete is already there beside ShowStart, so
    // both came in the same frame.
    EXPECT_EQ(second.Joined(), "ShowStart ShowComplete") << "the remembered immediate flag";
}

TEST_F(WindowTest, ShowingAnOpenWindowAgainKeepsOneInstanceAndMovesItOnTop) {
    int shows = 0;
    // Added before the first show, so that all three calls are counted, including the one for a
    // window already open.
    WindowsManager::OnWindowShow.Add([&](Ref<Window>, bool) { ++shows; });
    WindowProbe probe;
    Ref<CenterWindow> a = ShowCenter(true, probe);
    ASSERT_TRUE(a);
    Ref<Window> b = WindowsManager::ShowWindow("TestCenter2", true);
    EXPECT_EQ(a->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(WindowsManager::GetOpenedWindows().back(), b);

    // Asks for an animated show, but the window is already open: the manager raises its own event
    // and reorders, and the window does not play its show again.
    Ref<Window> again = WindowsManager::ShowWindow("TestCenter", false);
    EXPECT_EQ(again, a);
    EXPECT_EQ(shows, 3);
    EXPECT_EQ(WindowsManager::openedWindowsCount(), 2);
    EXPECT_EQ(WindowsManager::GetOpenedWindows().back(), a);
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1) << "drawn above the other windows of its layer";
    EXPECT_TRUE(probe.events.empty()) << "the window's own show ran once, before the probe";
    EXPECT_EQ(WindowsManager::GetOpenedWindow("TestCenter"), a);
    EXPECT_FALSE(WindowsManager::GetOpenedWindow("TestPage"));

    // A dialog goes under a parent of its own, yet it shares the open list with the windows and
    // becomes its last entry.
    Ref<Window> dialog = WindowsManager::ShowDialog("TestPage", true);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->transform().parent() == WindowsManager::instance->dialogsLayer);
    EXPECT_TRUE(a->transform().parent() == WindowsManager::instance->windowsLayer);
    EXPECT_EQ(WindowsManager::GetOpenedWindows().back(), dialog);
}

TEST_F(WindowTest, TheBackKeyClosesOnlyTheTopWindowOnceItsShowCompleted) {
    Ref<Window> first = WindowsManager::ShowWindow("TestCenter", true);
    ASSERT_TRUE(first);
    Ref<Window> second = WindowsManager::ShowWindow("TestCenter2", false);
    ASSERT_TRUE(second);
    // The press is swallowed, not passed on to the window below: the first window is still shown
    // after the next press has closed the second.
    PressBack();
    EXPECT_TRUE(second->shown()) << "pressed during the show animation: nothing";
    FramesUntil([&] { return second->showComplete; });
    PressBack();
    EXPECT_FALSE(second->shown());
    EXPECT_TRUE(first->shown());
    EXPECT_EQ(WindowsManager::openedWindowsCount(), 1);
    // The second window left the open list as its hide began, so the first is now on top and takes
    // this press.
    PressBack();
    EXPECT_FALSE(first->shown()) << "a second press closes the next one";
    EXPECT_EQ(WindowsManager::openedWindowsCount(), 0);
    PressBack();  // nothing open: nothing happens
    FramesUntil([&] { return !first && !second; });
    EXPECT_EQ(CountObjects("TestCenter") + CountObjects("TestCenter2"), 0);
}

TEST_F(WindowTest, HideAllWindowsImmediatelyEmptiesTheListAndDestroysEveryWindow) {
    std::vector<bool> allHides;
    int singleHides = 0;
    WindowsManager::OnAllWindowsHide.Add([&](bool immediate) { allHides.push_back(immediate); });
    WindowsManager::OnWindowHide.Add([&](Ref<Window>, bool) { ++singleHides; });
    // Three different states at once: a window still animating, a finished page and a dialog in
    // the other layer.
    std::vector<Ref<Window>> open = {WindowsManager::ShowWindow("TestCenter", false),
                                     WindowsManager::ShowWindow("TestPage", true),
                                     WindowsManager::ShowDialog("TestPlain", true)};
    WindowsManager::HideAllWindows(true);
    EXPECT_EQ(WindowsManager::openedWindowsCount(), 0);
    EXPECT_TRUE(WindowsManager::instance->windows.empty());
    // Hiding everything raises one event for the whole lot, carrying the immediate flag, and no
    // single-window events. A listener that tracks closing windows needs both.
    EXPECT_EQ(allHides, std::vector<bool>{true});
    EXPECT_EQ(singleHides, 0);
    Frame();
    for (const auto& w : open) EXPECT_FALSE(w);

    // After its hide completed, the same name builds a fresh window from its template.
    Ref<Window> again = WindowsManager::ShowWindow("TestCenter", true);
    EXPECT_TRUE(again);
    EXPECT_NE(again, open[0]);
}

TEST_F(WindowTest, ATemplateThatIsMissingOrHasNoWindowGivesNone) {
    engine::Resources::RegisterTemplate("Windows/NoWindow",
                                        [] { return layout::Element("NoWindow", {}, layout::Fill()); });
    std::vector<std::string> errors;
    // Lines below the error level are ignored, so other log output does not disturb the count of
    // two.
    engine::Log::SetCapture([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    EXPECT_FALSE(WindowsManager::ShowWindow("Missing", false));
    EXPECT_FALSE(WindowsManager::ShowWindow("NoWindow", false));
    // The capture holds a reference to the local list, so it is removed before the test can
    // return.
    engine::Log::SetCapture({});
    // One error for each failed show; the check also stops the test before errors[0] and errors[1]
    // are read from a shorter list.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Windows/Missing"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("no Window component"), std::string::npos) << errors[1];
    // A failed show leaves nothing in the open list, also when the template was built but had no
    // window on it.
    EXPECT_EQ(WindowsManager::openedWindowsCount(), 0);
    EXPECT_FALSE(WindowsManager::HasWindowTemplate("Missing"));
    EXPECT_TRUE(WindowsManager::HasWindowTemplate("SettingsWindow"));
}

}  // namespace
}  // namespace brittle::test
