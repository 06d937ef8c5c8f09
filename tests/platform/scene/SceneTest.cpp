/*
 * Loads scenes through the engine fixture and checks, from an ordered text log, when builders run,
 * when objects wake and when they are destroyed. The Scenes fixture registers two builders before
 * each test; the builders, Wired and the coroutine write to the log with Record, and TakeLog
 * returns the lines and empties it. Each test loads a first scene outside any frame, requests
 * another load, then advances time with Frame, so the recorded frame numbers show when the switch
 * took place.
 */
#include "tests/platform/core/EngineFixture.h"

using namespace engine;
using namespace testing_engine;

namespace {

class Wired : public Behaviour<Wired> {
public:
    Ref<Wired> partner;

protected:
    void Awake() override { Record(gameObject().name + (partner ? " sees its partner" : " has no partner")); }
};

// The name is taken by value so that the coroutine's own frame holds the string, whatever becomes
// of the caller's temporary. The body runs up to co_await inside StartRoutine, which is why the
// request is logged with the current frame.
Routine LoadAndReport(std::string name) {
    AsyncOperation op = SceneManager::LoadSceneAsync(name);
    Record("requested at frame " + std::to_string(Time::frameCount()));
    co_await op;
    Record("loaded, resumed at frame " + std::to_string(Time::frameCount()));
}

class Scenes : public EngineTest {
protected:
    Scenes() {
        SceneManager::Register("Level", [] {
            Record("build Level at frame " + std::to_string(Time::frameCount()));
            auto a = GameObject::Create("a")->AddComponent<Wired>();
            auto b = GameObject::Create("b")->AddComponent<Wired>();
            a->partner = b;  // wired after b exists: Awake must come after the whole build
            b->partner = a;
        });
        SceneManager::Register("Empty", [] { Record("build Empty"); });
    }
};

TEST_F(Scenes, ABuiltSceneWakesAfterItsBuilderAndUnloadsWhenReplaced) {
    ASSERT_TRUE(SceneManager::LoadFirstScene("Level"));
    EXPECT_EQ(TakeLog(), (Lines{"build Level at frame 0", "a sees its partner", "b sees its partner"}));
    EXPECT_EQ(SceneManager::activeSceneName(), "Level");
    auto roots = SceneManager::GetRootObjects();
    ASSERT_EQ(roots.size(), 2u);
    // Kept across the next load on purpose: a Ref turns false once its object is destroyed, and
    // that is how the unload is detected below.
    Ref<GameObject> a = roots[0];
    EXPECT_EQ(a->sceneName(), "Level");

    SceneManager::LoadScene("Empty");
    Frame();
    EXPECT_EQ(TakeLog(), (Lines{"build Empty"}));
    EXPECT_FALSE(a);
    EXPECT_EQ(SceneManager::activeSceneName(), "Empty");
}

TEST_F(Scenes, PlainLoadsTakeEffectAtTheEndOfTheFramePersistentObjectsSurvive) {
    SceneManager::LoadFirstScene("Empty");
    auto manager = MakeProbe("manager");
    DontDestroyOnLoad(manager->gameObject());
    EXPECT_EQ(manager->gameObject().sceneName(), SceneManager::kPersistentSceneName);
    auto doomed = MakeProbe("doomed");
    doomed->onUpdate = [](Probe&) { SceneManager::LoadScene("Level"); };
    Frame();
    auto log = TakeLog();
    // The indexes below count back from the end because earlier lines hold the probes' own
    // start-up calls. Without this guard a shorter log would wrap size() - 4 to a huge unsigned
    // index.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[log.size() - 4], "doomed.OnDestroy");
    EXPECT_EQ(log[log.size() - 3], "build Level at frame 1");
    EXPECT_TRUE(manager);
    EXPECT_FALSE(doomed);
    EXPECT_TRUE(manager->gameObject().activeInHierarchy());
    Frame();
    // Only the two per-frame calls appear, so surviving the load did not wake or start the manager
    // a second time.
    EXPECT_EQ(TakeLog(), (Lines{"manager.Update", "manager.LateUpdate"}));
}

TEST_F(Scenes, AsyncLoadsBuildInALaterFrame) {
    SceneManager::LoadFirstScene("Empty");
    auto manager = MakeProbe("manager");
    DontDestroyOnLoad(manager->gameObject());
    Frame();
    TakeLog();
    manager->StartRoutine(LoadAndReport("Level"));
    // Runs frames 2, 3 and 4: the build falls in the first of them and the waiting coroutine
    // resumes in the second.
    Frame(3);
    Lines log;
    for (auto& l : TakeLog())
        if (!l.starts_with("manager.")) log.push_back(l);
    EXPECT_EQ(log, (Lines{"requested at frame 1", "build Level at frame 2", "a sees its partner",
                          "b sees its partner", "loaded, resumed at frame 3"}));
}

TEST_F(Scenes, AnUnknownSceneChangesNothingAndReleasesItsWaiters) {
    SceneManager::LoadFirstScene("Empty");
    std::vector<std::string> errors;
    Log::SetCapture([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    AsyncOperation op = SceneManager::LoadSceneAsync("Nowhere");
    Frame(2);
    Log::SetCapture({});
    // A failed load must still complete its operation, or a coroutine awaiting it would never
    // resume.
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(SceneManager::activeSceneName(), "Empty");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Nowhere"), std::string::npos);
}

}  // namespace
