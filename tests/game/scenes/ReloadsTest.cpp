// Many scene changes in one process, as a long session plays them: level, replay, next, again and again. What
// each change leaves behind must not pile up: the live objects, the asset and template caches, the running
// routines and tweens, the handlers on the game's static events and the heap are the same every time the same
// level is on screen, and the resident memory does not grow beyond noise.

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "EngineState.h"
#include "game/level/BreakableObject.h"
#include "game/level/BreakablePart.h"
#include "game/level/Level.h"
#include "game/level/WinPanel.h"
#include "game/localization/Localizing.h"
#include "game/profile/LevelsRandomizer.h"
#include "game/profile/Profile.h"
#include "platform/audio/AudioDevices.h"
#include "platform/physics/PhysicsSimulation.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Button.h"
#include "tests/TempFolder.h"
#include "tests/game/ui/GameUiFixture.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocator interface (GCC installs no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" void __sanitizer_purge_allocator();
#endif

namespace brittle::test {
namespace {

// Bytes the program holds on its heap now (the sanitizer's count when it owns the heap).
size_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Resident memory in bytes, after handing back to the system what the allocator holds free (with the
// sanitizer, its quarantine of freed blocks too), so that what is left is what the program uses. Read every
// few changes: a quarantine left to fill over many changes is not all handed back at once.
size_t ResidentBytes() {
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_purge_allocator();
#else
    malloc_trim(0);
#endif
    std::ifstream statm("/proc/self/statm");
    size_t total = 0, resident = 0;
    statm >> total >> resident;
    return resident * size_t(::sysconf(_SC_PAGESIZE));
}

// What one change leaves standing, read once the overlay has fully hidden.
struct Gauge {
    int objects = 0, liveIdentities = 0;  // scene objects (templates included); objects and components
    size_t assets = 0, templates = 0;
    int routines = 0, tweens = 0;
    int staticHandlers = 0;
    size_t heap = 0, resident = 0;

    bool SameAs(const Gauge& o) const {
        return objects == o.objects && liveIdentities == o.liveIdentities && assets == o.assets &&
               templates == o.templates && routines == o.routines && tweens == o.tweens &&
               staticHandlers == o.staticHandlers;
    }
};

std::ostream& operator<<(std::ostream& out, const Gauge& g) {
    return out << g.objects << " objects, " << g.liveIdentities << " objects and components, " << g.assets
               << " assets, " << g.templates << " templates, " << g.routines << " routines, " << g.tweens
               << " tweens, " << g.staticHandlers << " static handlers, " << g.heap << " heap bytes, "
               << g.resident << " resident bytes";
}

// The resident memory is read (which costs a purge of the allocator) when asked.
Gauge Measure(bool withResident) {
    engine::EngineState& e = engine::EngineState::Current();
    Gauge g;
    g.objects = e.world.objectCount();
    g.liveIdentities = engine::ObjectDB::LiveCount();
    g.assets = e.resources.assets.size();
    g.templates = e.resources.templates.size();
    g.routines = e.routines.RunningCount();
    // The music's fade (to the level tracks, or a duck under the win fanfare) may still run across a change:
    // the music's own, not something a scene left behind.
    const bool musicFades = SoundManager::instance && SoundManager::instance->volumeTween.IsActive();
    g.tweens = e.tweens.ActiveCount() - (musicFades ? 1 : 0);
    g.staticHandlers = Localizing::OnLanguageChange.Count() + WindowsManager::OnWindowShow.Count() +
                       WindowsManager::OnWindowHide.Count() + WindowsManager::OnAllWindowsHide.Count() +
                       ScenesManager::OnFadeOutComplete.Count() + ScenesManager::OnLoadComplete.Count() +
                       ScenesManager::OnFadeInComplete.Count();
    g.heap = LiveHeapBytes();
    g.resident = withResident ? ResidentBytes() : 0;
    return g;
}

class ReloadsTest : public GameUiTest {
protected:
    ReloadsTest() : GameUiTest(540, 960) {
        engine.SetPhysics(std::make_unique<engine::PhysicsSimulation>());
        engine::AudioDevices::InstallForRun(true);
        engine::Random::InitState(20241224);
        // The program's analytics client, its queue file in a folder of this test: the recording one that
        // is installed by default keeps every event in memory, and would grow the heap with every level.
        engine::SetAnalytics(std::make_unique<engine::QueueFileAnalytics>(mDataFolder.path().string()));
    }
    ~ReloadsTest() override {
        engine::SetAnalytics(nullptr);
        WinPanel::prevState = LevelState::Uncompleted;
    }

    // Frames of a third of a second, the longest the game clock takes: the overlay's fades and a Time
    // level's countdown in as few frames as they can take, so 500 changes stay affordable.
    void LongFrame() { engine.RunFrame(1.0 / 3.0); }
    template <class F>
    bool LongFramesUntil(F&& condition, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            LongFrame();
            if (condition()) return true;
        }
        return false;
    }

    // Plays the level on screen to its end and presses the result panel's button: on a win "NextButton" or
    // "ReplayButton" as asked, on a loss the lose panel's "ReplayButton". The level is won as the taps win
    // it, by breaking every piece once play has started.
    testing::AssertionResult PlayAndPress(bool next) {
        const engine::Ref<Level> level = Level::instance;
        if (!LongFramesUntil([&] { return level && level->started; }))
            return testing::AssertionFailure() << "play never starts";
        std::vector<engine::Ref<BreakablePart>> parts = level->breakableObject->parts;
        for (const auto& part : parts)
            if (part && !part->broken()) part->Break();
        // Short frames while the pieces fall: fewer physics steps to a frame.
        bool decided = false;
        for (int i = 0; i < 60 && !decided; ++i) {
            engine.RunFrame(kFrame);
            decided = level->completed;
        }
        if (!decided) return testing::AssertionFailure() << "a level with every piece broken is not decided";
        const bool won = level->winPanel->activeSelf();
        const engine::Ref<engine::GameObject> panel = won ? level->winPanel : level->losePanel;
        const char* name = won && next ? "NextButton" : "ReplayButton";
        auto child = panel->transform().Find(name);
        auto button = child ? child->gameObject().GetComponent<engine::ui::Button>()
                            : engine::Ref<engine::ui::Button>();
        if (!button) return testing::AssertionFailure() << "no " << name << " on the result panel";
        engine.RunFrame(kFrame);
        button->Press();
        // The fall of the broken pieces is not what this test is about: the game clock stops while the
        // overlay (on real time) covers the change.
        engine::Time::SetTimeScale(0);
        if (!ScenesManager::isFadeShown()) return testing::AssertionFailure() << name << " changes no scene";
        return testing::AssertionSuccess();
    }

    // Runs the change under way until the overlay has fully hidden on a level screen.
    bool FinishChange() {
        const bool done = LongFramesUntil([] { return !ScenesManager::isFadeShown(); });
        engine::Time::SetTimeScale(1);
        return done && engine::SceneManager::activeSceneName() == "Level";
    }

private:
    TempFolder mDataFolder{"brittle-reloads-"};  // the analytics queue file
};

TEST_F(ReloadsTest, FiveHundredChangesLeaveNothingBehind) {
    Start();
    constexpr int kChanges = 500;
    // Warm-up: each level of the order once (three changes a level), so every template and cache has been
    // filled once; from then on a visit of a level finds everything as the last visit of it did.
    const int warmUp = 3 * int(LevelsRandomizer::indexes.size()) + 3;
    ASSERT_LT(warmUp, kChanges / 2);
    // The gauge at the first and at the latest visit after the warm-up, for each level and each step of the
    // cycle (the visit after a next is compared with earlier visits after a next, and so on: what the
    // screen before left in the caches differs between them).
    std::map<std::pair<const LevelProfile*, int>, std::pair<Gauge, Gauge>> visits;
    const bool realLevel = bool(Level::instance);
    for (int i = 0; i < kChanges; ++i) {
        // level, replay, next: the result panels move the profile on as the player does.
        if (realLevel) {
            ASSERT_TRUE(PlayAndPress(i % 3 == 2)) << "change " << i;
        } else {
            if (i % 3 == 2) {
                Profile::IncreaseCurrentLevelIndex();
                Profile::SwitchToNextLevel();
            }
            ScenesManager::LoadScene(ScenesManager::kLevelScene);
        }
        ASSERT_TRUE(FinishChange()) << "change " << i;
        const Gauge now = Measure(i % 3 == 0);
        if (i < warmUp) continue;
        auto [visit, first] = visits.emplace(std::pair(Profile::currentLevel, i % 3), std::pair(now, now));
        if (first) continue;
        ASSERT_TRUE(now.SameAs(visit->second.first))
            << "change " << i << " leaves " << now << "\nwhere the same level left " << visit->second.first;
        visit->second.second = now;
    }
    EXPECT_GE(visits.size(), 6u) << "next moved on to other levels";

    // The heap and the resident memory at a level's latest visit are where they were at its first, give or
    // take what a long run keeps (the log's buffers, the allocator's bookkeeping, a page or two): kilobytes,
    // not hundreds of screens' worth.
    for (const auto& [level, seen] : visits) {
        const Gauge &first = seen.first, &latest = seen.second;
        EXPECT_LT(latest.heap, first.heap + 256 * 1024)
            << "the heap grew by " << (latest.heap - first.heap) << " bytes between two visits of a level";
        EXPECT_LT(latest.resident, first.resident + 8 * 1024 * 1024)
            << "the resident memory grew by " << (latest.resident - first.resident)
            << " bytes between two visits of a level";
    }
}

}  // namespace
}  // namespace brittle::test
