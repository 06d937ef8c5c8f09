// Many scene changes in one process, as a long session plays them: level, replay, next, again and again. What
// each change leaves behind must not pile up: the live objects, the asset and template caches, the running
// routines and tweens, the handlers on the game's static events and the heap are the same every time the same
// level is on screen, and the resident memory does not grow beyond noise.

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "game/localization/Localizing.h"
#include "game/profile/Profile.h"
#include "platform/core/EngineState.h"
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
// sanitizer, its quarantine of freed blocks too), so that what is left is what the program uses. Read after
// every change: a quarantine left to fill over many changes is not all handed back at once.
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
    int objects = 0;
    size_t assets = 0, templates = 0;
    int routines = 0, tweens = 0;
    int staticHandlers = 0;
    size_t heap = 0, resident = 0;

    bool SameAs(const Gauge& o) const {
        return objects == o.objects && assets == o.assets && templates == o.templates &&
               routines == o.routines && tweens == o.tweens && staticHandlers == o.staticHandlers;
    }
};

std::ostream& operator<<(std::ostream& out, const Gauge& g) {
    return out << g.objects << " objects, " << g.assets << " assets, " << g.templates << " templates, "
               << g.routines << " routines, " << g.tweens << " tweens, " << g.staticHandlers
               << " static handlers, " << g.heap << " heap bytes, " << g.resident << " resident bytes";
}

Gauge Measure() {
    engine::EngineState& e = engine::EngineState::Current();
    Gauge g;
    g.objects = e.objectCount();
    g.assets = e.resources.assets.size();
    g.templates = e.resources.templates.size();
    g.routines = e.routines.RunningCount();
    g.tweens = e.tweens.ActiveCount();
    g.staticHandlers = Localizing::OnLanguageChange.Count() + WindowsManager::OnWindowShow.Count() +
                       WindowsManager::OnWindowHide.Count() + WindowsManager::OnAllWindowsHide.Count() +
                       ScenesManager::OnFadeOutComplete.Count() + ScenesManager::OnLoadComplete.Count() +
                       ScenesManager::OnFadeInComplete.Count();
    g.heap = LiveHeapBytes();
    g.resident = ResidentBytes();
    return g;
}

class ReloadsTest : public GameUiTest {
protected:
    ReloadsTest() : GameUiTest(540, 960) {}

    // A frame of a tenth of a second: the overlay's 0.3 s in 3 frames, so 500 changes stay quick.
    void LongFrame() { engine.RunFrame(0.1); }

    // One change to the level screen, run until the overlay has fully hidden; false when it never does.
    bool Change() {
        ScenesManager::LoadScene(ScenesManager::kLevelScene);
        for (int i = 0; i < 200; ++i) {
            LongFrame();
            if (!ScenesManager::isFadeShown()) return engine::SceneManager::activeSceneName() == "Level";
        }
        return false;
    }
};

TEST_F(ReloadsTest, FiveHundredChangesLeaveNothingBehind) {
    Start();
    constexpr int kChanges = 500;
    constexpr int kWarmUp = 60;  // every level of the order visited, every cache filled once
    // Each level's gauge at its first and at its latest visit after the warm-up.
    std::map<const LevelProfile*, std::pair<Gauge, Gauge>> visits;
    for (int i = 0; i < kChanges; ++i) {
        // level, replay, next: the win panel's next button steps the profile on before its change.
        if (i % 3 == 2) {
            Profile::IncreaseCurrentLevelIndex();
            Profile::SwitchToNextLevel();
        }
        ASSERT_TRUE(Change()) << "change " << i;
        const Gauge now = Measure();
        if (i < kWarmUp) continue;
        auto [visit, first] = visits.emplace(Profile::currentLevel, std::pair(now, now));
        if (first) continue;
        ASSERT_TRUE(now.SameAs(visit->second.first))
            << "change " << i << " leaves " << now << "\nwhere the same level left " << visit->second.first;
        visit->second.second = now;
    }
    EXPECT_GE(visits.size(), 2u) << "next moved on to other levels";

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
