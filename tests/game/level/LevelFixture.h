#pragma once
// The level screen, headless, on the game's real content: the first scene with its managers, real physics,
// the headless audio and haptics, scripted input, the null renderer, the SQLite store in a temporary data
// folder and a recording analytics client. Frames last 1/64 s, so every game time is exact and the level's
// time rules can be met to the frame.
//
// PlayLevel(kind) launches the game, moves the level order to the first level of that kind, lets the test
// adjust it (a Bomb level's taps, a Time level's limit), loads the level screen as the result panels do
// and waits until the fade has uncovered it. The view is held still (the camera pivot's LevelCamera off) so
// that a tap aims where the test computed it.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/level/BreakableObject.h"
#include "game/level/BreakablePart.h"
#include "game/level/Hammer.h"
#include "game/level/Level.h"
#include "game/level/LevelCamera.h"
#include "game/level/TapTarget.h"
#include "game/level/Treasure.h"
#include "game/level/TreasureModel.h"
#include "game/level/WinPanel.h"
#include "game/profile/LevelsRandomizer.h"
#include "game/profile/Profile.h"
#include "platform/audio/AudioDevices.h"
#include "platform/physics/PhysicsSimulation.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Analytics.h"
#include "platform/services/RecordingHaptics.h"
#include "platform/store/SqliteStore.h"
#include "tests/game/HeadlessGame.h"
#include "tests/game/ui/GameUiFixture.h"

namespace brittle::test {

class LevelPlayTest : public testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 64.0;

    LevelPlayTest() : mRun("brittle-level-") {
        dataDir = mRun.dataDir;
        analytics = mRun.analytics;
        input_ = &mRun.SetUpEngine(engine, 20241224);
    }

    // ---- frames
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(kFrame);
            ListenToEffects();
        }
    }
    template <class F>
    int FramesUntil(F&& condition, int limit = 900) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (condition()) return i;
        }
        return -1;
    }
    double Elapsed() const { return engine::Time::timeAsDouble() - level->startTime; }

    // ---- the level
    // The launch and the level screen of the first level of `kind` in the level order, adjusted by `adjust`
    // before the screen loads.
    void PlayLevel(LevelKind kind, const std::function<void(LevelInfo&)>& adjust = {}) {
        ASSERT_TRUE(engine::SceneManager::LoadFirstScene(kFirstScene));
        ASSERT_GT(FramesUntil(
                      [] { return ScenesManager::currentScene == "Level" && !ScenesManager::isFadeShown(); }),
                  0);
        int position = -1;
        for (size_t i = 0; i < LevelsRandomizer::indexes.size() && position < 0; ++i)
            if (Profile::levels[size_t(LevelsRandomizer::indexes[i])]->info.kind == kind) position = int(i);
        ASSERT_GE(position, 0) << "no level of kind " << LevelKindName(kind);
        while (Profile::currentLevelIndex() != position) Profile::IncreaseCurrentLevelIndex();
        Profile::SwitchToNextLevel();
        if (adjust) adjust(Profile::currentLevel->info);
        Reload();
    }
    // The level screen again, as the result panels' buttons load it.
    void Reload() {
        OpenLevelScene();
        ASSERT_GT(FramesUntil([] { return !ScenesManager::isFadeShown(); }), 0);
        level = Level::instance;
        object = level->breakableObject;
        ASSERT_TRUE(object);
        if (auto turning = engine::FindObjectOfType<LevelCamera>()) turning->SetEnabled(false);
    }
    // Asks for the level screen and runs frames until its level controller exists (the scene was built at
    // the end of the last frame run; the controller starts in the next). openedAt is that frame's time.
    void OpenLevelScene() {
        const engine::Ref<Level> previous = Level::instance;
        ScenesManager::LoadScene(ScenesManager::kLevelScene);
        ASSERT_GT(FramesUntil([&previous] { return Level::instance && Level::instance != previous; }), 0);
        openedAt = engine::Time::timeAsDouble();
    }
    int Broken() const {
        int n = 0;
        for (const auto& part : object->parts) n += part->broken();
        return n;
    }
    std::vector<engine::Ref<BreakablePart>> Unbroken() const {
        std::vector<engine::Ref<BreakablePart>> out;
        for (const auto& part : object->parts)
            if (!part->broken()) out.push_back(part);
        return out;
    }
    // Takes out of `parts` the last one that stands on the ground: alone, it stays up when the others break.
    static engine::Ref<BreakablePart> TakeStandingPart(std::vector<engine::Ref<BreakablePart>>& parts) {
        for (size_t i = parts.size(); i-- > 0;) {
            if (!parts[i]->onGround) continue;
            const engine::Ref<BreakablePart> part = parts[i];
            parts.erase(parts.begin() + std::ptrdiff_t(i));
            return part;
        }
        ADD_FAILURE() << "no part stands on the ground";
        return {};
    }
    // Breaks parts between two frames, as a hit area would in the next frame's physics: the level hears
    // the breaks now and decides at the end of the next frame.
    static void BreakNow(const std::vector<engine::Ref<BreakablePart>>& parts) {
        for (const auto& part : parts) part->Break();
    }

    // "won" or "lost" once the level is decided, "" before: the analytics client's game-finished event of
    // this level (Randomized order), checked against the result panels and the side panels on screen.
    std::string Result() const {
        if (!level->completed) return "";
        if (analytics->events.empty() || !analytics->events.back().finished) return "decided, unreported";
        const bool won = analytics->events.back().won;
        const bool shown = level->leftPanel->activeSelf() && level->rightPanel->activeSelf() &&
                           (!level->winPanel || level->winPanel->activeSelf() == won) &&
                           (!level->losePanel || level->losePanel->activeSelf() == !won);
        if (!shown) return won ? "won, not shown" : "lost, not shown";
        return won ? "won" : "lost";
    }

    // ---- aiming
    // What a tap at a screen point would strike now.
    std::optional<engine::RaycastHit> StruckAt(engine::Vector2 point) const {
        auto hits = engine::Physics::RaycastAll(
            level->levelCamera->ScreenPointToRay(engine::Vector3(point, 0)), Level::kTapDistance);
        return ChooseTapTarget(hits, Profile::currentLevel->info.kind, level->completed);
    }
    // A screen point whose tap strikes the object `target`, tried over its box; none when it is hidden.
    std::optional<engine::Vector2> PointOn(const engine::GameObject& target, engine::Vector3 center,
                                           engine::Vector3 extents) const {
        const float steps[] = {0, 0.3f, -0.3f, 0.6f, -0.6f};
        for (float sx : steps)
            for (float sy : steps)
                for (float sz : steps) {
                    const engine::Vector3 world = center + extents * engine::Vector3(sx, sy, sz);
                    const engine::Vector3 s = level->levelCamera->WorldToScreenPoint(world);
                    if (s.z <= 0) continue;
                    const engine::Vector2 point(s.x, s.y);
                    auto struck = StruckAt(point);
                    if (struck && &struck->collider->gameObject() == &target) return point;
                }
        return std::nullopt;
    }
    std::optional<engine::Vector2> PointOn(const engine::Ref<BreakablePart>& part) const {
        const engine::Bounds b = part->GetComponent<engine::MeshRenderer>()->bounds();
        return PointOn(part->gameObject(), b.Center(), b.Extents());
    }
    // Breaks the parts between the camera and a point until nothing is in the way of the target (falling
    // pieces included); false when it does not come free.
    bool ClearWayTo(const engine::GameObject& target, engine::Vector3 point, float radius) {
        for (int round = 0; round < 8; ++round) {
            if (PointOn(target, point, engine::Vector3(radius))) return true;
            const engine::Vector3 eye = level->levelCamera->transform().position();
            for (const engine::Vector3 offset :
                 {engine::Vector3(0), engine::Vector3(radius, 0, 0), engine::Vector3(-radius, 0, 0),
                  engine::Vector3(0, radius, 0), engine::Vector3(0, -radius, 0)}) {
                const engine::Vector3 to = point + offset;
                for (const auto& hit :
                     engine::Physics::RaycastAll(eye, to - eye, glm::length(to - eye) + 0.05f)) {
                    if (!hit.collider || &hit.collider->gameObject() == &target) continue;
                    if (auto part = hit.collider->GetComponent<BreakablePart>()) part->Break();
                }
            }
            Frame(48);
        }
        return PointOn(target, point, engine::Vector3(radius)).has_value();
    }
    // A tap at a point in the next frame (pressed there, released in the one after); runs that frame.
    void TapAt(engine::Vector2 point) {
        input_->Tap(engine::Time::frameCount() + 1, point);
        Frame();
    }
    // Taps a part where it can be struck; false when no point of it is in view.
    bool TapPart(const engine::Ref<BreakablePart>& part) {
        auto point = PointOn(part);
        if (!point) return false;
        TapAt(*point);
        return true;
    }
    // Taps any unbroken part that can be struck; false when none can.
    bool TapSomePart() {
        for (const auto& part : Unbroken())
            if (TapPart(part)) return true;
        return false;
    }

    // ---- what was heard and felt
    bool Heard(const std::string& effect) const { return mHeard.count(effect) > 0; }
    void ForgetHeard() { mHeard.clear(); }
    static engine::RecordingHaptics& haptics() {
        return dynamic_cast<engine::RecordingHaptics&>(engine::AudioDevices::haptics());
    }

    engine::Engine engine;
    std::string dataDir;
    engine::RecordingAnalytics* analytics = nullptr;
    engine::InputManager* input_ = nullptr;
    engine::Ref<Level> level;
    engine::Ref<BreakableObject> object;
    double openedAt = 0;

private:
    void ListenToEffects() {
        if (!SoundManager::instance) return;
        for (const auto& source : SoundManager::instance->soundAudioSources)
            if (source && source->isPlaying() && source->clip()) mHeard.insert(source->clip()->Name());
    }

    // Declared after `engine`: set up once the engine is made, put back before the engine goes.
    HeadlessGame mRun;
    std::set<std::string> mHeard;
};

}  // namespace brittle::test
