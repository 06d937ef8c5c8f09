#pragma once
// Frame routines: sequences that span frames, written as C++20 coroutines.
//
//   engine::Routine Level::StartTimer() {
//       co_await engine::WaitSeconds(3.5f);           // seconds of game time
//       started = true;
//   }
//   ...
//   mTimer = StartRoutine(StartTimer());             // runs at once up to its first wait
//
// Ownership and lifetime
//   A routine belongs to the component that started it (Component::StartRoutine). It is stopped, and its
//   coroutine frame freed, when that component is destroyed or its object is deactivated; disabling only
//   the component does not stop it. StopRoutine(handle) and StopAllRoutines() stop it early; a routine that
//   stops itself runs on until its next wait. Starting a routine on an inactive object logs a warning and
//   starts nothing.
//
// The rule for writing one
//   A routine is a member function of its component, or a free function that takes its parameters by
//   value. Never write a coroutine lambda with captures: the lambda object dies before the routine
//   resumes, and its captures with it. Do not keep references or raw pointers to other objects across a
//   wait; keep Refs and test them after the wait.
//
// Waits (each resumes in a fixed step of a later frame; see Engine.h for the frame order)
//   co_await WaitFrame();            the routine step of the next frame (after Update)
//   co_await WaitEndOfFrame();       the end of this frame (after rendering), in the order routines began
//                                    to wait; a routine waiting again from there resumes at the next end
//   co_await WaitSeconds(s);         the first routine step, in a later frame, at which game time has
//                                    advanced by s since the wait began (never while timeScale is 0)
//   co_await WaitRealSeconds(s);     the same on real time (ignores timeScale)
//   co_await operation;              the routine step of the frame in which the AsyncOperation finished;
//                                    at once when it is already done
//   co_await OtherRoutine(args);     runs the nested routine at once up to its first wait; the outer one
//                                    resumes right after the nested one ends. Stopping the outer routine
//                                    stops the nested one.

#include <coroutine>
#include <cstdint>

#include "platform/core/AsyncOperation.h"

namespace engine {

namespace detail {
struct RoutineTask;
}

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        detail::RoutineTask* task = nullptr;   // the started routine this frame belongs to
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;  // logs and terminates: routines must not throw
    };

    Routine(Routine&& other) noexcept : mHandle(other.mHandle) { other.mHandle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine from inside another one (see above).
    bool await_ready() const noexcept { return !mHandle; }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() noexcept {}

    // Gives up ownership of the coroutine frame (used by the scheduler that runs it).
    Handle Release() {
        Handle h = mHandle;
        mHandle = {};
        return h;
    }

private:
    explicit Routine(Handle h) : mHandle(h) {}
    Handle mHandle;
};

// A handle of a started routine; reads as none once it finished or was stopped. Copies of components made
// by Instantiate get none handles: a routine belongs to the component that started it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t serial) : mSerial(serial) {}
    RoutineHandle(const RoutineHandle& other);
    RoutineHandle& operator=(const RoutineHandle& other);

    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    uint64_t serial() const { return mSerial; }
    bool operator==(const RoutineHandle& other) const { return mSerial == other.mSerial; }

private:
    uint64_t mSerial = 0;
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;  // of game time
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    explicit WaitRealSeconds(float s) : seconds(s) {}
    float seconds;  // of real time
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitOperation {
    AsyncOperation operation;
    bool await_ready() const noexcept { return operation.isDone(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitOperation operator co_await(const AsyncOperation& operation) {
    return WaitOperation{operation};
}

}  // namespace engine
