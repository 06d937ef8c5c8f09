/*
 * Pins down the order of work inside one engine frame and the arithmetic of the clocks. Fake
 * input, physics, renderer and audio systems write into the same shared log as the probes, so one
 * list shows systems, callbacks, routines and tweens interleaved. The second test feeds chosen
 * frame lengths to RunFrame and compares the clocks afterwards. Entries logged during setup must
 * be taken before the first frame, or they would turn up in its expected list.
 */
#include "tests/platform/core/EngineFixture.h"

using namespace engine;
using namespace testing_engine;

namespace {

class TriggerProbe : public Behaviour<TriggerProbe> {
protected:
    void OnTriggerEnter(Ref<Component> other) override {
        Record(gameObject().name + ".OnTriggerEnter(" + other->gameObject().name + ")");
    }
};

struct FakeInput : InputSystem {
    void BeginFrame() override { Record("Input"); }
};
struct FakeRenderer : RenderSystem {
    void Render() override { Record("Render"); }
};
struct FakeAudio : AudioSystem {
    void Update(float, float) override { Record("Audio"); }
};
// Reports one trigger enter in its first step, as a physics system does after its simulation step.
struct FakePhysics : PhysicsSystem {
    Ref<Component> trigger, other;
    int steps = 0;
    void BeginFrame() override { Record("Physics.BeginFrame"); }
    void Step(float seconds, std::vector<TriggerEnter>& enters) override {
        Record("Physics.Step " + std::to_string(int(seconds * 1000 + 0.5f)) + "ms");
        // The counter lets the pair through in the first step only. The engine then tells both
        // objects, so the log shows hit meeting piece and piece meeting hit.
        if (steps++ == 0) enters.push_back({trigger, other});
    }
};

// Started from p's Start in frame 1, it first resumes in frame 2, so the first expected list has
// no Routine line.
Routine FrameWaits() {
    for (;;) {
        co_await WaitFrame();
        Record("Routine.Frame");
        co_await WaitEndOfFrame();
        Record("Routine.EndOfFrame");
    }
}

class FrameTest : public EngineTest {};

TEST_F(FrameTest, PhasesRunInTheDocumentedOrder) {
    auto physics = std::make_unique<FakePhysics>();
    // Taken before ownership moves to the engine. Moving the unique_ptr leaves the object where it
    // is, so the reference stays usable for wiring up the trigger pair.
    FakePhysics& fake = *physics;
    engine.SetInput(std::make_unique<FakeInput>());
    engine.SetPhysics(std::move(physics));
    engine.SetRenderer(std::make_unique<FakeRenderer>());
    engine.SetAudio(std::make_unique<FakeAudio>());
    SceneManager::Register("Next", [] { Record("Scene.Build"); });

    auto hit = GameObject::Create("hit");
    fake.trigger = hit->AddComponent<TriggerProbe>();
    auto piece = GameObject::Create("piece");
    fake.other = piece->AddComponent<TriggerProbe>();
    auto p = MakeProbe("p");
    p->onStart = [](Probe& self) {
        self.StartRoutine(FrameWaits());
        Tweens::Value<float>(Ref<Object>(&self), 0.f, 1.f, 10.f, [](const float&) { Record("Tween"); });
    };
    p->onUpdate = [](Probe& self) {
        // Requested in the middle of Update but carried out at the end of the frame: p still gets
        // its LateUpdate and the frame is rendered before the old objects go and the new scene is
        // built.
        if (self.updates == 2) SceneManager::LoadScene("Next");
    };
    TakeLog();

    Frame();  // game time 1/60: no fixed step is due yet
    EXPECT_EQ(TakeLog(true), (Lines{"Input", "Physics.BeginFrame", "p.Start", "p.Update", "Tween",
                                    "p.LateUpdate", "Audio", "Render"}));
    Frame();  // game time 2/60: one step
    EXPECT_EQ(TakeLog(true), (Lines{"Input", "Physics.BeginFrame", "p.FixedUpdate", "Physics.Step 20ms",
                                    "hit.OnTriggerEnter(piece)", "piece.OnTriggerEnter(hit)", "p.Update",
                                    "Routine.Frame", "Tween", "p.LateUpdate", "Audio", "Render",
                                    "Routine.EndOfFrame", "p.OnDisable", "p.OnDestroy", "Scene.Build"}));
    EXPECT_EQ(SceneManager::activeSceneName(), "Next");
}

TEST_F(FrameTest, ClocksScaleCapAndStepDeterministically) {
    struct Step {
        double frame;
        float scale;
        float delta, unscaled;
        int fixedSteps;
    } steps[] = {
        {1.0 / 60, 1.f, 1.f / 60, 1.f / 60, 0},
        {1.0 / 60, 1.f, 1.f / 60, 1.f / 60, 1},    // 0.0333 s: the step at 0.02
        {1.0 / 60, 0.5f, 1.f / 120, 1.f / 60, 1},  // 0.0417 s: the step at 0.04
        {1.0, 1.f, 1.f / 3, 1.f / 3, 16},          // a stall is capped at 1/3 s: 0.375 s, steps to 0.36
        {0.1, 0.f, 0.f, 0.1f, 0},
    };
    auto p = MakeProbe("p");
    int fixed = 0;
    float fixedDelta = 0;
    p->onFixedUpdate = [&](Probe&) {
        ++fixed;
        fixedDelta = Time::deltaTime();
        // Inside a fixed step the general clock reads the fixed one, so deltaTime gives 0.02 here
        // whatever the frame length.
        EXPECT_FLOAT_EQ(Time::time(), Time::fixedTime());
    };
    double real = 0;
    int frame = 0;
    for (const auto& s : steps) {
        Time::SetTimeScale(s.scale);
        fixed = 0;
        engine.RunFrame(s.frame);
        // Real time takes the frame uncapped: the 1.0 s stall adds 1.0 here while
        // unscaledDeltaTime reports 1/3.
        real += s.frame;
        ++frame;
        EXPECT_FLOAT_EQ(Time::deltaTime(), s.delta) << frame;
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), s.unscaled) << frame;
        EXPECT_EQ(fixed, frame == 1 ? 0 : s.fixedSteps) << frame;
        EXPECT_NEAR(Time::realtimeSinceStartup(), real, 1e-5) << frame;
        EXPECT_EQ(Time::frameCount(), frame);
        EXPECT_LE(Time::fixedTime(), Time::time() + 1e-6f);
        // Fixed time trails game time by less than one step; after the stall that is 0.36 <= 0.375
        // < 0.38.
        EXPECT_GT(Time::fixedTime() + Time::fixedDeltaTime(), Time::time());
    }
    EXPECT_FLOAT_EQ(fixedDelta, 0.02f);
}

}  // namespace
