#pragma once
// The list of one engine's started routines and their waits; the engine owns it and resumes the routines
// in its frame. Game code uses Component::StartRoutine.

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/routine/Routine.h"

namespace engine {

namespace detail {

enum class WaitKind { None, Frame, EndOfFrame, GameSeconds, RealSeconds, Operation };

struct RoutineTask {
    uint64_t serial = 0;
    ObjectId owner;
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // the innermost routine frame, resumed when the wait is over
    WaitKind wait = WaitKind::None;
    int64_t waitFrame = 0;  // frame in which the wait began; frame waits resume in a later one
    double until = 0;       // for second waits: the clock value to reach
    AsyncOperation operation;
    bool running = false;
    bool finished = false;  // the root routine returned
    bool stopped = false;   // frames destroyed (or to be destroyed once it suspends)
};

}  // namespace detail

class RoutineScheduler {
public:
    // The scheduler made last is the current one until it goes.
    explicit RoutineScheduler(const FrameClock& clock);
    ~RoutineScheduler();
    // The current engine's; a fatal error when there is no engine.
    static RoutineScheduler& Current();
    static RoutineScheduler* TryCurrent();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait; the handle is none when it already finished.
    RoutineHandle Start(ObjectId owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(ObjectId owner);
    void StopEverything();
    bool IsRunning(uint64_t serial) const;
    int RunningCount() const;

    // Phase 5: frame waits, elapsed waits and finished operations, in the order the routines started.
    void ResumeFrameWaits();
    // Phase 9: end-of-frame waits in the order they began.
    void ResumeEndOfFrame();

    // Called by the wait awaiters.
    void Suspend(detail::RoutineTask* task, std::coroutine_handle<> leaf, detail::WaitKind kind,
                 double seconds, AsyncOperation operation);

private:
    bool Ready(const detail::RoutineTask& task) const;
    void Resume(detail::RoutineTask& task);
    void DestroyFrames(detail::RoutineTask& task);
    void Compact();

    const FrameClock& mClock;
    std::vector<std::unique_ptr<detail::RoutineTask>> mTasks;  // in start order
    std::unordered_map<uint64_t, detail::RoutineTask*> mBySerial;
    std::vector<uint64_t> mEndOfFrame;  // serials, in the order they began to wait
    uint64_t mNextSerial = 0;
    int mDeadCount = 0;
};

}  // namespace engine
