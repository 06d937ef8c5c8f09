#pragma once
// A piece of work that finishes in a later frame: an asynchronous scene load, template load or text read.
//
// An AsyncOperation is a shared handle: copies see the same operation. It is done once the engine has
// finished the work on the main thread (always at a fixed point of a frame, never in the middle of game
// code). A routine can wait for it: `co_await op;` resumes in the routine step of the frame in which it
// finished (at once when it is already done). A default-constructed operation is none and reads as done.

#include <memory>
#include <utility>

namespace engine {

class AsyncOperation {
public:
    AsyncOperation() = default;

    bool isDone() const { return !mState || mState->done; }
    float progress() const { return !mState ? 1.f : (mState->done ? 1.f : mState->progress); }
    bool IsNone() const { return !mState; }

    // For the code that performs the work.
    static AsyncOperation Create() { return AsyncOperation(std::make_shared<State>()); }
    void SetProgress(float value) const {
        if (mState) mState->progress = value;
    }
    void Complete() const {
        if (mState) mState->done = true;
    }

protected:
    struct State {
        virtual ~State() = default;
        bool done = false;
        float progress = 0;
    };
    explicit AsyncOperation(std::shared_ptr<State> state) : mState(std::move(state)) {}

    std::shared_ptr<State> mState;
};

// An operation with a result (the loaded template, the text read), valid once isDone().
template <class T>
class AsyncResult : public AsyncOperation {
public:
    AsyncResult() = default;

    static AsyncResult Create() { return AsyncResult(std::make_shared<ResultState>()); }
    const T& result() const {
        static const T kNone{};
        return mState ? static_cast<const ResultState&>(*mState).value : kNone;
    }
    void Complete(T value) const {
        if (!mState) return;
        static_cast<ResultState&>(*mState).value = std::move(value);
        mState->done = true;
    }

private:
    struct ResultState : State {
        T value{};
    };
    explicit AsyncResult(std::shared_ptr<State> state) : AsyncOperation(std::move(state)) {}
};

}  // namespace engine
