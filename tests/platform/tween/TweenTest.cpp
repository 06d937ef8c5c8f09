/*
 * Checks the easing curves at fixed points, then steps tweens with frames of known length and
 * reads the driven values in between. Time moves only through engine.RunFrames, so an expected
 * value follows from the sum of the frames run since the tween was made. The fader supplied by the
 * fixture gives a tween a getter for its start value and a setter for its progress. The later
 * tests cover how a tween ends: by finishing, by Kill, or with the object it belongs to.
 */
#include "tests/platform/core/EngineFixture.h"

using namespace engine;
using namespace testing_engine;

namespace {

TEST(Ease, StandardFormulas) {
    struct Case {
        Ease ease;
        float quarter, half, threeQuarters;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.5f, 0.75f},
        {Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
        {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
        {Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
        {Ease::InCubic, 0.015625f, 0.125f, 0.421875f},
        {Ease::OutCubic, 0.578125f, 0.875f, 0.984375f},
        {Ease::InOutCubic, 0.0625f, 0.5f, 0.9375f},
    };
    // Quarter steps are exact in binary, so the table holds exact results: OutCubic at 0.25 is 1 -
    // 0.75^3 = 0.578125.
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 0.25f), c.quarter) << int(c.ease);
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 0.5f), c.half) << int(c.ease);
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 0.75f), c.threeQuarters) << int(c.ease);
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 0.f), 0.f);
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 1.f), 1.f);
    }
}

// A component whose field the tweens drive.
class Fader : public Behaviour<Fader> {
public:
    float alpha = 0;
    // Both lambdas hold a bare this, so the tween must stop once the component is gone; the Ref
    // passed first ties it to that lifetime.
    Tween To(float end, float seconds) {
        return Tweens::To<float>(
            Ref<Object>(this), [this] { return alpha; }, [this](const float& v) { alpha = v; }, end, seconds);
    }
};

class Tweening : public EngineTest {
protected:
    Tweening() : fader(GameObject::Create("fader")->AddComponent<Fader>()) {}
    Ref<Fader> fader;
};

TEST_F(Tweening, FromTheCurrentValueWithEaseAndCallbacks) {
    fader->alpha = 0.2f;
    int starts = 0, updates = 0, completes = 0;
    Tween t = fader->To(1.f, 0.1f)
                  .SetEase(Ease::OutQuad)
                  .OnStart([&] { ++starts; })
                  .OnUpdate([&] { ++updates; })
                  .OnComplete([&] { ++completes; });
    engine.RunFrames(1, 0.05);
    // Half the duration gives OutQuad 0.75, applied to the remaining distance of 0.8: 0.2 + 0.6 =
    // 0.8.
    EXPECT_FLOAT_EQ(fader->alpha, 0.2f + 0.8f * 0.75f);
    EXPECT_TRUE(t);
    engine.RunFrames(1, 0.05);
    EXPECT_FLOAT_EQ(fader->alpha, 1.f);
    EXPECT_FALSE(t) << "an ended tween's handle reads none";
    EXPECT_EQ(starts, 1);
    // The finishing frame counts as an update too, besides raising the completion.
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completes, 1);
    t.Kill(true);  // a dead handle: nothing happens
    EXPECT_EQ(completes, 1);
}

TEST_F(Tweening, DelayThenTheValueIsReadWhenTheTweenStarts) {
    fader->To(1.f, 0.1f).SetDelay(0.1f);
    engine.RunFrames(1, 0.05);
    fader->alpha = 0.5f;  // changed during the delay: the tween starts from here
    // This frame uses up the 0.1 s delay exactly, so the value stays at 0.5; the next one covers
    // half of the way from 0.5 to 1, giving 0.75.
    engine.RunFrames(1, 0.05);
    EXPECT_FLOAT_EQ(fader->alpha, 0.5f);
    engine.RunFrames(1, 0.05);
    EXPECT_FLOAT_EQ(fader->alpha, 0.75f);
    engine.RunFrames(1, 0.05);
    EXPECT_FLOAT_EQ(fader->alpha, 1.f);
}

TEST_F(Tweening, RealTimeTweensRunWhileTheGameIsPaused) {
    Time::SetTimeScale(0);
    Tween game = fader->To(1.f, 0.1f);
    float real = 0;
    // An empty Ref means no owner, and the time scale of 0 holds back only the tween without
    // SetRealTime.
    Tweens::Value<float>(Ref<Object>(), 0.f, 1.f, 0.1f, [&](const float& v) { real = v; }).SetRealTime();
    engine.RunFrames(1, 0.05);
    EXPECT_FLOAT_EQ(fader->alpha, 0.f);
    EXPECT_FLOAT_EQ(real, 0.5f);
    EXPECT_TRUE(game);
}

TEST_F(Tweening, KillWithAndWithoutCompleting) {
    int completes = 0;
    Tween a = fader->To(1.f, 1.f).OnComplete([&] { ++completes; });
    engine.RunFrames(1, 0.25);
    // Without the argument the value stays where the last frame left it, a quarter of the way, and
    // no completion is raised.
    a.Kill();
    engine.RunFrames(1, 0.25);
    EXPECT_FLOAT_EQ(fader->alpha, 0.25f);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(a);

    Tween b = fader->To(0.f, 1.f).SetDelay(5).OnComplete([&] { ++completes; });
    b.Kill(true);  // not even started: jumps to the end anyway
    EXPECT_FLOAT_EQ(fader->alpha, 0.f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(b);
}

TEST_F(Tweening, DiesSilentlyWithItsTarget) {
    int calls = 0;
    Tween t = fader->To(1.f, 1.f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    auto obj = GameObject::Create("mover");
    Tween move = Tweens::Move(obj->transform(), {1, 0, 0}, 1.f);
    engine.RunFrames(1, 0.1);
    EXPECT_EQ(calls, 1);
    Destroy(fader->gameObject());
    DestroyImmediate(obj);
    // Two seconds outlast both one-second tweens, so a completion that still fired would raise the
    // count above the single update.
    engine.RunFrames(20, 0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(t);
    EXPECT_FALSE(move);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Tweening, ATweenCreatedInATweenCallbackAdvancesFromTheNextFrame) {
    float second = -1;
    fader->To(1.f, 0.f).OnComplete(
        [&] { Tweens::Value<float>(Ref<Object>(), 0.f, 1.f, 0.1f, [&](const float& v) { second = v; }); });
    engine.RunFrames(1, 0.05);
    EXPECT_FLOAT_EQ(fader->alpha, 1.f);
    // Still -1, so the new tween has not even written its start value of 0 in the frame that
    // created it.
    EXPECT_FLOAT_EQ(second, -1.f);
    engine.RunFrames(1, 0.05);
    EXPECT_FLOAT_EQ(second, 0.5f);
}

TEST_F(Tweening, TransformTargets) {
    auto go = GameObject::Create("go");
    Ref<Transform> t = go->transform();
    Tweens::MoveLocal(t, {2, 0, 0}, 0.1f);
    Tweens::Scale(t, 3.f, 0.1f);
    Tweens::RotateLocalEuler(t, {0, 90, 0}, 0.1f);
    engine.RunFrames(1, 0.05);
    EXPECT_NEAR(t->localPosition().x, 1.f, 1e-5f);
    // Scale starts at 1, so half of the way to 3 is 2.
    EXPECT_NEAR(t->localScale().y, 2.f, 1e-5f);
    EXPECT_NEAR(t->localEulerAngles().y, 45.f, 1e-3f);
    engine.RunFrames(1, 0.05);
    EXPECT_NEAR(t->localEulerAngles().y, 90.f, 1e-3f);
    // Kill by target returns how many tweens it ended; the three above have finished, so none is
    // left.
    EXPECT_EQ(Tweens::Kill(Ref<Object>(t)), 0);
    Tweens::Rotate(t, Euler(0, 0, 0), 1.f);
    EXPECT_EQ(Tweens::Kill(Ref<Object>(t), true), 1);
    EXPECT_NEAR(t->eulerAngles().y, 0.f, 1e-3f);
}

}  // namespace
