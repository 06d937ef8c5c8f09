/*
 * Runs coroutines that pause between frames. Start takes the frame out of a Routine, wraps it in a
 * RoutineTask and resumes it at once; each wait awaiter then calls Suspend, which records in that
 * task the innermost frame and what it waits for. ResumeFrameWaits and ResumeEndOfFrame go through
 * the tasks later and resume those that are due. Nested routines have no task of their own but
 * share the root's through their promises. Stopped tasks leave the serial map at once, while
 * Compact removes them from the list afterwards.
 */
#include "platform/routine/Routine.h"

#include <algorithm>
#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectWorld.h"
#include "platform/routine/RoutineScheduler.h"

namespace engine {

using detail::RoutineTask;
using detail::WaitKind;

// A nested routine hands control straight to the one awaiting it, without passing through the
// scheduler. A root has no continuation: it marks its task finished and returns to Resume, which
// then frees the frames.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) return p.continuation;
    if (p.task) p.task->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine: uncaught exception: {}", e.what());
    } catch (...) {
        Log::Error("Routine: uncaught exception");
    }
    std::terminate();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (mHandle) mHandle.destroy();
        mHandle = other.mHandle;
        other.mHandle = {};
    }
    return *this;
}

// A handle still held here belongs to a routine that was not started or to a nested one. The
// nested Routine object lives in the awaiting frame, so destroying the outer frame frees the inner
// one too.
Routine::~Routine() {
    if (mHandle) mHandle.destroy();
}

// The child takes over the parent's task, so a wait at any depth is recorded on the one task the
// scheduler knows. Returning the child's handle starts it from its initial suspend.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = mHandle.promise();
    child.task = parent.promise().task;
    child.continuation = parent;
    return mHandle;
}

RoutineHandle::RoutineHandle(const RoutineHandle& other)
    : mSerial(detail::gCloneRecorder ? 0 : other.mSerial) {}

RoutineHandle& RoutineHandle::operator=(const RoutineHandle& other) {
    mSerial = detail::gCloneRecorder ? 0 : other.mSerial;
    return *this;
}

// Serial 0 means none, and a handle that outlives the scheduler reads as not running.
bool RoutineHandle::IsRunning() const {
    RoutineScheduler* s = RoutineScheduler::TryCurrent();
    return mSerial != 0 && s && s->IsRunning(mSerial);
}

namespace {
void SuspendOn(Routine::Handle h, WaitKind kind, double seconds, AsyncOperation op) {
    RoutineTask* task = h.promise().task;
    RoutineScheduler::Current().Suspend(task, h, kind, seconds, std::move(op));
}
}  // namespace

void WaitFrame::await_suspend(Routine::Handle h) const {
    SuspendOn(h, WaitKind::Frame, 0, {});
}
void WaitEndOfFrame::await_suspend(Routine::Handle h) const {
    SuspendOn(h, WaitKind::EndOfFrame, 0, {});
}
void WaitSeconds::await_suspend(Routine::Handle h) const {
    SuspendOn(h, WaitKind::GameSeconds, seconds, {});
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    SuspendOn(h, WaitKind::RealSeconds, seconds, {});
}
void WaitOperation::await_suspend(Routine::Handle h) const {
    SuspendOn(h, WaitKind::Operation, 0, operation);
}

// ---- scheduler

namespace {
RoutineScheduler* gCurrent = nullptr;
}  // namespace

RoutineScheduler::RoutineScheduler(const FrameClock& clock) : mClock(clock) {
    gCurrent = this;
}

RoutineScheduler& RoutineScheduler::Current() {
    if (!gCurrent) detail::NoEngine();
    return *gCurrent;
}

RoutineScheduler* RoutineScheduler::TryCurrent() {
    return gCurrent;
}

RoutineScheduler::~RoutineScheduler() {
    // Cleared before the frames are destroyed, so destructors that run in them find no current
    // scheduler through TryCurrent.
    if (gCurrent == this) gCurrent = nullptr;
    StopEverything();
}

RoutineHandle RoutineScheduler::Start(ObjectId owner, Routine routine) {
    Routine::Handle root = routine.Release();
    if (!root) return {};
    auto task = std::make_unique<RoutineTask>();
    // Counts up before use, so the first serial is 1 and 0 stays free for none.
    task->serial = ++mNextSerial;
    task->owner = owner;
    task->root = root;
    task->leaf = root;
    root.promise().task = task.get();
    RoutineTask& t = *task;
    // Registered before the first run, so the routine can already be found and stopped from inside
    // itself. The reference t stays valid when mTasks grows, because each task is allocated on its
    // own.
    mBySerial[t.serial] = task.get();
    mTasks.push_back(std::move(task));
    Resume(t);
    return t.stopped ? RoutineHandle() : RoutineHandle(t.serial);
}

void RoutineScheduler::Suspend(RoutineTask* task, std::coroutine_handle<> leaf, WaitKind kind, double seconds,
                               AsyncOperation operation) {
    task->leaf = leaf;
    task->wait = kind;
    task->waitFrame = mClock.frameCount;
    task->operation = std::move(operation);
    // A wait of 3.5 seconds begun at game time 10 gives until = 13.5.
    if (kind == WaitKind::GameSeconds) task->until = mClock.time + seconds;
    if (kind == WaitKind::RealSeconds) task->until = mClock.realtime + seconds;
    // Queued by serial, not by pointer: the task may be stopped and deleted before the end of the
    // frame.
    if (kind == WaitKind::EndOfFrame) mEndOfFrame.push_back(task->serial);
}

void RoutineScheduler::Resume(RoutineTask& task) {
    // The old wait must be cleared before the resume, since the coroutine normally sets its next
    // one through Suspend inside that call.
    task.wait = WaitKind::None;
    task.operation = {};
    task.running = true;
    task.leaf.resume();
    task.running = false;
    if (task.finished || task.stopped) DestroyFrames(task);
}

// May run twice for one task. The first call marks it stopped and drops its serial, so handles
// read as none at once; if the routine is running then, Resume calls again after it suspends to
// free the frames.
void RoutineScheduler::DestroyFrames(RoutineTask& task) {
    if (!task.stopped) {
        task.stopped = true;
        ++mDeadCount;
        mBySerial.erase(task.serial);
    }
    if (task.running) return;  // stopped from inside itself: its frames go once it suspends
    if (task.root) {
        Routine::Handle root = task.root;
        task.root = {};
        root.destroy();  // destroys the nested routines it awaits with it
    }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto it = mBySerial.find(handle.serial());
    if (it != mBySerial.end()) DestroyFrames(*it->second);
}

void RoutineScheduler::StopAll(ObjectId owner) {
    // Goes by index because destructors in a destroyed frame may start routines and grow mTasks.
    // Nothing is erased here; that is left to Compact.
    for (size_t i = 0; i < mTasks.size(); ++i) {
        RoutineTask& t = *mTasks[i];
        if (t.owner == owner && !t.stopped) DestroyFrames(t);
    }
}

void RoutineScheduler::StopEverything() {
    for (size_t i = 0; i < mTasks.size(); ++i) {
        if (!mTasks[i]->stopped) DestroyFrames(*mTasks[i]);
    }
    Compact();
}

bool RoutineScheduler::IsRunning(uint64_t serial) const {
    auto it = mBySerial.find(serial);
    return it != mBySerial.end() && !it->second->stopped;
}

int RoutineScheduler::RunningCount() const {
    return int(mBySerial.size());
}

bool RoutineScheduler::Ready(const RoutineTask& t) const {
    switch (t.wait) {
        case WaitKind::Frame:
            return mClock.frameCount > t.waitFrame;
        // The tolerance keeps sums of float frame times from costing a wait one more frame.
        case WaitKind::GameSeconds:
            // Even a wait of 0 seconds needs a later frame. With until = 13.5, a clock at
            // 13.4999995 already counts as reached.
            return mClock.frameCount > t.waitFrame && mClock.time >= t.until - 1e-6;
        case WaitKind::RealSeconds:
            return mClock.frameCount > t.waitFrame && mClock.realtime >= t.until - 1e-6;
        case WaitKind::Operation:
            // No frame check here: an operation that finishes before this frame's routine step
            // resumes its routine in the same frame.
            return t.operation.isDone();
        default:
            // End-of-frame waits land here, so ResumeFrameWaits leaves them to ResumeEndOfFrame.
            return false;
    }
}

void RoutineScheduler::ResumeFrameWaits() {
    const size_t count = mTasks.size();  // routines started during this step wait for their own frame
    for (size_t i = 0; i < count; ++i) {
        RoutineTask& t = *mTasks[i];
        if (!t.stopped && !t.running && Ready(t)) Resume(t);
    }
    // Only after the loop, as erasing inside it would shift the indexes.
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    std::vector<uint64_t> due;
    // Swapping keeps the loop apart from new waits, which go into the emptied list for the next
    // end of frame.
    due.swap(mEndOfFrame);
    for (uint64_t serial : due) {
        auto it = mBySerial.find(serial);
        // Stopped since it began to wait, perhaps by a routine resumed earlier in this loop.
        if (it == mBySerial.end()) continue;
        RoutineTask& t = *it->second;
        if (!t.stopped && !t.running && t.wait == WaitKind::EndOfFrame) Resume(t);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (mDeadCount == 0) return;
    // A task stopped while running is still on the stack; it is kept until a later pass.
    std::erase_if(
        mTasks, [](const std::unique_ptr<RoutineTask>& t) { return t->stopped && !t->running && !t->root; });
    // Counted anew, so tasks that had to be kept make the next call look again instead of
    // returning early.
    mDeadCount = 0;
    for (const auto& t : mTasks) {
        if (t->stopped) ++mDeadCount;
    }
}

// ---- the routines of a component (declared in Component.h)

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!mGameObject || !mGameObject->activeInHierarchy() || mDestroying) {
        Log::Warning("Routine not started: \"{}\" is {}", mGameObject ? mGameObject->name : std::string("?"),
                     mDestroying ? "being destroyed" : "inactive");
        return {};  // the routine's frame is freed with `routine`
    }
    // The component's own id is the owner, which is what StopAllRoutines matches.
    return RoutineScheduler::Current().Start(id(), std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    // Uses TryCurrent so that a component outliving the scheduler can still call this; there is
    // then nothing to stop.
    if (RoutineScheduler* s = RoutineScheduler::TryCurrent()) s->Stop(handle);
}

void Component::StopAllRoutines() {
    if (RoutineScheduler* s = RoutineScheduler::TryCurrent()) s->StopAll(id());
}

}  // namespace engine
