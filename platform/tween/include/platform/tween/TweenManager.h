#pragma once
// One engine's running tweens; the engine owns it and advances them in its frame. Game code uses Tween.h.

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

namespace engine {

namespace detail {

struct TweenState {
    uint64_t serial = 0;
    ObjectId target;
    bool hasTarget = false;
    std::unique_ptr<TweenDriver> driver;
    float duration = 0;
    float delay = 0;
    float elapsed = 0;  // seconds advanced, delay included
    Ease ease = Ease::Linear;
    bool realTime = false;
    bool started = false;
    bool dead = false;
    std::function<void()> onStart, onUpdate, onComplete;
};

}  // namespace detail

class TweenManager {
public:
    // The manager made last is the current one until it goes.
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    // The current engine's; a fatal error when there is no engine.
    static TweenManager& Current();
    static TweenManager* TryCurrent();

    uint64_t Create(const Ref<Object>& target, std::unique_ptr<detail::TweenDriver> driver, float duration);
    detail::TweenState* Find(uint64_t serial);  // nullptr once dead
    void Kill(uint64_t serial, bool complete);
    int KillTarget(ObjectId target, bool complete);
    void KillAll();
    int ActiveCount() const { return int(mBySerial.size()); }

    // Phase 6: advances the tweens that existed when the step began.
    void Advance(float gameSeconds, float realSeconds);

private:
    bool TargetAlive(const detail::TweenState& s) const;
    bool Alive(const detail::TweenState& s) const { return !s.dead && TargetAlive(s); }
    void Step(detail::TweenState& s, float seconds);
    void Finish(detail::TweenState& s);
    void MarkDead(detail::TweenState& s);

    std::vector<std::unique_ptr<detail::TweenState>> mTweens;  // creation order
    std::unordered_map<uint64_t, detail::TweenState*> mBySerial;
    uint64_t mNextSerial = 0;
    bool mAdvancing = false;
};

}  // namespace engine
