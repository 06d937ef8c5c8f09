/*
 * Starts small coroutines on a probe component, steps the engine frame by frame and compares the
 * lines they record with the expected ones, so that both the order and the frame of each resume
 * are checked. The fixture supplies the owner and a log that empties as it is read. A check
 * therefore sees just what was recorded since the one before, and the calls to Frame and
 * RoutineLog have to stay in their order.
 */
#include "platform/routine/RoutineScheduler.h"
#include "tests/platform/core/EngineFixture.h"

using namespace engine;
using namespace testing_engine;

namespace {

// Routines are free functions taking their parameters by value, as the game writes them.
Routine Frames(std::string name, int count) {
    for (int i = 1; i <= count; ++i) {
        co_await WaitFrame();
        Record(name + " frame " + std::to_string(Time::frameCount()));
    }
}

// Two waits in a row show that the second does not resume in the same end of frame: started before
// frame 1, the routine records frame 1 and then frame 2.
Routine EndsOfFrame(std::string name) {
    Record(name + " begins");
    co_await WaitEndOfFrame();
    Record(name + " end of frame " + std::to_string(Time::frameCount()));
    co_await WaitEndOfFrame();
    Record(name + " end of frame " + std::to_string(Time::frameCount()));
}

Routine GameSeconds(float s) {
    co_await WaitSeconds(s);
    Record("game wait over at frame " + std::to_string(Time::frameCount()));
}

Routine RealSeconds(float s) {
    co_await WaitRealSeconds(s);
    Record("real wait over at frame " + std::to_string(Time::frameCount()));
}

Routine Inner(std::string name) {
    Record(name + " inner begins");
    co_await WaitFrame();
    Record(name + " inner ends");
}

Routine Outer() {
    Record("outer begins");
    co_await Inner("a");
    Record("outer after a");
    co_await Inner("b");
    Record("outer ends");
}

Routine Forever(std::string name) {
    for (;;) {
        co_await WaitFrame();
        Record(name + " tick");
    }
}

Routine WaitFor(AsyncOperation op) {
    co_await op;
    Record("operation done at frame " + std::to_string(Time::frameCount()));
}

class Routines : public EngineTest {
protected:
    // Creating the probe may log callbacks of its own; taking the log here lets each test start
    // with an empty one.
    Routines() : owner(MakeProbe("owner")) { TakeLog(); }

    // The routine lines of the log, without the owner's callbacks.
    Lines RoutineLog() {
        Lines out;
        for (auto& l : TakeLog())
            if (!l.starts_with("owner.")) out.push_back(l);
        return out;
    }

    Ref<Probe> owner;
};

TEST_F(Routines, AStartedRoutineRunsAtOnceToItsFirstWait) {
    auto h = owner->StartRoutine(Outer());
    EXPECT_EQ(RoutineLog(), (Lines{"outer begins", "a inner begins"}));
    EXPECT_TRUE(h);
    Frame();
    EXPECT_EQ(RoutineLog(), (Lines{"a inner ends", "outer after a", "b inner begins"}));
    Frame();
    EXPECT_EQ(RoutineLog(), (Lines{"b inner ends", "outer ends"}));
    EXPECT_FALSE(h) << "the handle reads none once the routine ended";
    EXPECT_EQ(RoutineScheduler::Current().RunningCount(), 0);
}

TEST_F(Routines, EachWaitResumesInItsStep) {
    // Started first, yet f records nothing until its first wait is over, so the line e writes on
    // starting comes before it.
    owner->StartRoutine(Frames("f", 2));
    owner->StartRoutine(EndsOfFrame("e"));
    Frame();
    EXPECT_EQ(RoutineLog(), (Lines{"e begins", "f frame 1", "e end of frame 1"}));
    Frame();
    EXPECT_EQ(RoutineLog(), (Lines{"f frame 2", "e end of frame 2"}));
}

TEST_F(Routines, SecondWaitsRunOnTheirClock) {
    Time::SetTimeScale(0.5f);
    owner->StartRoutine(GameSeconds(0.1f));  // 0.2 s of real time at half speed: frame 12 at 60 fps
    owner->StartRoutine(RealSeconds(0.1f));  // frame 6
    Frame(12);
    EXPECT_EQ(RoutineLog(), (Lines{"real wait over at frame 6", "game wait over at frame 12"}));

    // The clock is at frame 12 here. One frame at 60 fps is about 0.017 s, longer than 0.01 s, so
    // the real wait ends at frame 13, while the game wait gains nothing in 30 frames.
    Time::SetTimeScale(0);
    owner->StartRoutine(GameSeconds(0.01f));
    owner->StartRoutine(RealSeconds(0.01f));
    Frame(30);
    EXPECT_EQ(RoutineLog(), (Lines{"real wait over at frame 13"}))
        << "game time stands still at time scale 0";
}

TEST_F(Routines, AsyncOperationsResumeTheFrameTheyFinish) {
    AsyncOperation op = AsyncOperation::Create();
    owner->StartRoutine(WaitFor(op));
    Frame(2);
    EXPECT_TRUE(RoutineLog().empty());
    // Completed between frames 2 and 3, so the waiting routine goes on in the next Frame call, not
    // inside Complete.
    op.Complete();
    Frame();
    EXPECT_EQ(RoutineLog(), (Lines{"operation done at frame 3"}));
    owner->StartRoutine(WaitFor(op));
    EXPECT_EQ(RoutineLog(), (Lines{"operation done at frame 3"})) << "a finished operation does not wait";
}

TEST_F(Routines, StoppedWithTheirOwnerOnDestroyAndDeactivationButNotOnDisable) {
    auto h = owner->StartRoutine(Forever("x"));
    Frame();
    EXPECT_EQ(RoutineLog(), (Lines{"x tick"}));
    owner->SetEnabled(false);
    Frame();
    EXPECT_EQ(RoutineLog(), (Lines{"x tick"})) << "a disabled component's routines go on";
    owner->SetEnabled(true);

    owner->gameObject().SetActive(false);
    EXPECT_FALSE(h);
    Frame();
    EXPECT_TRUE(RoutineLog().empty());
    owner->gameObject().SetActive(true);
    Frame();
    EXPECT_TRUE(RoutineLog().empty()) << "reactivation does not bring them back";

    Log::SetCapture([](LogLevel, std::string_view) {});
    owner->gameObject().SetActive(false);
    EXPECT_FALSE(owner->StartRoutine(Forever("never"))) << "no routines on inactive objects";
    Log::SetCapture({});
    owner->gameObject().SetActive(true);

    h = owner->StartRoutine(Outer());  // nested frames die with the outer one
    auto h2 = owner->StartRoutine(Forever("y"));
    Destroy(owner->gameObject());
    Frame();
    EXPECT_FALSE(h);
    EXPECT_FALSE(h2);
    EXPECT_EQ(RoutineScheduler::Current().RunningCount(), 0);
}

Routine StopsItself(Ref<Probe> owner, RoutineHandle* self) {
    // Needed before self is read: StartRoutine runs the body up to here, and the caller's handle
    // is assigned only after it returns.
    co_await WaitFrame();
    owner->StopRoutine(*self);
    // Stopping does not cut off a routine that is running; it goes on to the next co_await and is
    // not resumed from there.
    Record("runs on to its next wait");
    co_await WaitFrame();
    Record("never");
}

TEST_F(Routines, StopRoutineAndStopAll) {
    auto a = owner->StartRoutine(Forever("a"));
    auto b = owner->StartRoutine(Forever("b"));
    owner->StopRoutine(a);
    owner->StopRoutine(a);  // harmless twice
    Frame();
    EXPECT_EQ(RoutineLog(), (Lines{"b tick"}));
    owner->StopAllRoutines();
    EXPECT_FALSE(b);
    Frame();
    EXPECT_TRUE(RoutineLog().empty());

    // Declared apart from the call, as its address goes into the routine that the call starts. It
    // must stay alive until the routine has read it.
    RoutineHandle self;
    self = owner->StartRoutine(StopsItself(owner, &self));
    Frame(3);
    EXPECT_EQ(RoutineLog(), (Lines{"runs on to its next wait"}));
    EXPECT_FALSE(self);
}

}  // namespace
