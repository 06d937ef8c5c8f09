/*
 * Keeps the running tweens of one engine and the handles that reach them. Tweens helpers wrap a
 * getter and setter in a driver and pass it to the current manager, which stores a TweenState and
 * returns its serial; a handle holds only that serial and looks the state up at each call. Advance
 * feeds seconds to Step, which waits out the delay, starts the tween, applies the eased value and
 * passes the last advance to Finish. Callbacks may kill tweens, create new ones or destroy
 * targets, so life is checked again after them, and dead states stay in memory until Advance
 * sweeps them out.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/core/ObjectWorld.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"

namespace engine {

using detail::TweenState;

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2 * t * t;
            // u falls from 1 at the midpoint to 0 at the end, so both halves meet at 0.5. For t =
            // 0.75, u is 0.5 and the result is 1 - 0.25 / 2 = 0.875.
            float u = -2 * t + 2;
            return 1 - u * u / 2;
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = -2 * t + 2;
            return 1 - u * u * u / 2;
        }
    }
    return t;
}

// ---- handle

namespace {
// Set by the newest manager's constructor. Handles and the Tweens functions reach their manager
// through it.
TweenManager* gCurrent = nullptr;

TweenManager* Manager() {
    return gCurrent;
}
TweenState* FindState(uint64_t serial) {
    TweenManager* m = Manager();
    // Serial 0 is the none handle, as Create hands out serials from 1. Null here is what turns the
    // setters of a dead handle into no-ops.
    return m && serial ? m->Find(serial) : nullptr;
}
}  // namespace

// While a clone is being recorded the copy gets serial 0, so a cloned component cannot steer or
// kill the original's tween. Moves come through here too, because the declared copy constructor
// suppresses the implicit move.
Tween::Tween(const Tween& other) : mSerial(detail::gCloneRecorder ? 0 : other.mSerial) {}

Tween& Tween::operator=(const Tween& other) {
    mSerial = detail::gCloneRecorder ? 0 : other.mSerial;
    return *this;
}

bool Tween::IsActive() const {
    return FindState(mSerial) != nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenState* s = FindState(mSerial)) s->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // Elapsed time includes the delay, so changing the delay of a running tween shifts its
    // progress at the next advance.
    if (TweenState* s = FindState(mSerial)) s->delay = std::max(0.f, seconds);
    return *this;
}
Tween& Tween::SetRealTime(bool realTime) {
    if (TweenState* s = FindState(mSerial)) s->realTime = realTime;
    return *this;
}
Tween& Tween::OnStart(std::function<void()> callback) {
    if (TweenState* s = FindState(mSerial)) s->onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenState* s = FindState(mSerial)) s->onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenState* s = FindState(mSerial)) s->onComplete = std::move(callback);
    return *this;
}
void Tween::Kill(bool complete) {
    if (TweenManager* m = Manager(); m && mSerial) m->Kill(mSerial, complete);
}

// ---- manager

TweenManager::TweenManager() {
    gCurrent = this;
}

TweenManager::~TweenManager() {
    // A manager that has already been superseded must not clear its successor.
    if (gCurrent == this) gCurrent = nullptr;
}

TweenManager& TweenManager::Current() {
    // Creating a tween needs a manager, whereas handle calls without one do nothing.
    if (!gCurrent) detail::NoEngine();
    return *gCurrent;
}

TweenManager* TweenManager::TryCurrent() {
    return gCurrent;
}

uint64_t TweenManager::Create(const Ref<Object>& target, std::unique_ptr<detail::TweenDriver> driver,
                              float duration) {
    auto s = std::make_unique<TweenState>();
    s->serial = ++mNextSerial;
    s->target = target.id();
    // Kept apart from the id so that a free-standing tween is not mistaken for one whose target
    // was destroyed.
    s->hasTarget = !target.id().IsNone();
    s->driver = std::move(driver);
    s->duration = std::max(0.f, duration);
    mBySerial[s->serial] = s.get();
    // The state lives on the heap and stays put when the vector grows, so the pointers in
    // mBySerial and the reference Step holds survive a callback that creates tweens.
    mTweens.push_back(std::move(s));
    return mNextSerial;
}

// A lookup also notices a destroyed target and retires its tween at once, without waiting for the
// next Advance.
TweenState* TweenManager::Find(uint64_t serial) {
    auto it = mBySerial.find(serial);
    if (it == mBySerial.end()) return nullptr;
    if (!TargetAlive(*it->second)) {
        MarkDead(*it->second);
        return nullptr;
    }
    return it->second;
}

bool TweenManager::TargetAlive(const TweenState& s) const {
    return !s.hasTarget || ObjectDB::Find(s.target);
}

// Only flags the state and drops its serial. The state itself must stay in mTweens, since one of
// its own callbacks may be running.
void TweenManager::MarkDead(TweenState& s) {
    if (s.dead) return;
    s.dead = true;
    mBySerial.erase(s.serial);
}

// Shared by the last advance and by Kill with complete. Coming from Step the tween has already
// started, so the first block runs only for a tween killed before its start.
void TweenManager::Finish(TweenState& s) {
    if (!s.started) {
        s.started = true;
        if (s.onStart) s.onStart();
        if (!Alive(s)) return;
        if (s.driver) s.driver->Begin();
    }
    // At 1 a ValueDriver passes on the stored end value itself, so no rounding from the
    // interpolation remains.
    if (s.driver) s.driver->Apply(1.f);
    if (!Alive(s)) return;
    if (s.onUpdate) s.onUpdate();
    if (!Alive(s)) return;
    // Dead before OnComplete runs: inside the callback the handle reads as none, and killing it
    // again cannot complete it twice.
    MarkDead(s);
    // The callback may start a new tween that replaces this one; keep the function alive while it runs.
    std::function<void()> complete = std::move(s.onComplete);
    if (complete) complete();
}

void TweenManager::Kill(uint64_t serial, bool complete) {
    TweenState* s = Find(serial);
    if (!s) return;
    if (complete) {
        Finish(*s);
        // Finish returns early when a callback destroyed the target; this retires the tween in
        // that case and does nothing otherwise.
        MarkDead(*s);
    } else {
        MarkDead(*s);
    }
}

int TweenManager::KillTarget(ObjectId target, bool complete) {
    int count = 0;
    // An index stays valid when a completion callback appends tweens, where an iterator might not.
    for (size_t i = 0; i < mTweens.size(); ++i) {
        TweenState& s = *mTweens[i];
        if (!s.dead && s.hasTarget && s.target == target) {
            ++count;
            Kill(s.serial, complete);
        }
    }
    return count;
}

void TweenManager::KillAll() {
    for (auto& s : mTweens) MarkDead(*s);
    // During an advance the vector must keep its elements, because the loop there still indexes
    // them; Advance erases the dead ones itself.
    if (!mAdvancing) mTweens.clear();
}

void TweenManager::Step(TweenState& s, float seconds) {
    s.elapsed += seconds;
    // Time beyond the delay counts towards the duration: with a delay of 0.5 and a duration of 1,
    // an elapsed time of 0.6 starts the tween at t = 0.1.
    if (s.elapsed < s.delay) return;
    if (!s.started) {
        // Set before the callback, so that a completing Kill inside OnStart does not run OnStart
        // again.
        s.started = true;
        if (s.onStart) s.onStart();
        if (!Alive(s)) return;
        // Read after OnStart, so a value changed there becomes the start value.
        if (s.driver) s.driver->Begin();
    }
    // A zero duration skips the division and finishes at once. With delay 0.5, duration 2 and
    // elapsed 1.5, t is 0.5, which InQuad eases to 0.25.
    float t = s.duration > 0 ? std::min(1.f, (s.elapsed - s.delay) / s.duration) : 1.f;
    if (t >= 1.f) {
        Finish(s);
        return;
    }
    if (s.driver) s.driver->Apply(Evaluate(s.ease, t));
    if (!Alive(s)) return;
    if (s.onUpdate) s.onUpdate();
}

void TweenManager::Advance(float gameSeconds, float realSeconds) {
    mAdvancing = true;
    // Tweens appended by callbacks lie beyond this count and wait for the next call.
    const size_t count = mTweens.size();
    for (size_t i = 0; i < count; ++i) {
        TweenState& s = *mTweens[i];
        if (s.dead) continue;
        if (!TargetAlive(s)) {
            MarkDead(s);
            continue;
        }
        Step(s, s.realTime ? realSeconds : gameSeconds);
        // Catches a target destroyed by the tween's own callbacks, so the sweep below removes it
        // in this same call.
        if (!TargetAlive(s)) MarkDead(s);
    }
    mAdvancing = false;
    // No callback of the loop is running any more, so states can be freed. The survivors keep
    // their creation order.
    std::erase_if(mTweens, [](const std::unique_ptr<TweenState>& s) { return s->dead; });
}

// ---- creation helpers

namespace detail {
Tween CreateTween(const Ref<Object>& target, std::unique_ptr<TweenDriver> driver, float duration) {
    return Tween(TweenManager::Current().Create(target, std::move(driver), duration));
}
}  // namespace detail

namespace Tweens {

namespace {
// Transform tweens capture the transform's address: the tween never calls them once it is gone.
template <class T>
Tween TransformTween(const Ref<Transform>& transform, T end, float duration, T (Transform::*get)() const,
                     void (Transform::*set)(const T&)) {
    Transform* t = transform.Get();
    // A missing transform gives a none handle, on which chained setters do nothing.
    if (!t) return {};
    return To<T>(
        Ref<Object>(transform), [t, get] { return (t->*get)(); }, [t, set](const T& v) { (t->*set)(v); }, end,
        duration);
}
Vector3 LocalPositionOf(const Transform& t) {
    return t.localPosition();
}
}  // namespace

Tween Move(const Ref<Transform>& transform, const Vector3& worldPosition, float duration) {
    return TransformTween<Vector3>(transform, worldPosition, duration, &Transform::position,
                                   &Transform::SetPosition);
}
Tween MoveLocal(const Ref<Transform>& transform, const Vector3& localPosition, float duration) {
    Transform* t = transform.Get();
    if (!t) return {};
    return To<Vector3>(
        Ref<Object>(transform), [t] { return LocalPositionOf(*t); },
        [t](const Vector3& v) { t->SetLocalPosition(v); }, localPosition, duration);
}
Tween Scale(const Ref<Transform>& transform, const Vector3& localScale, float duration) {
    Transform* t = transform.Get();
    if (!t) return {};
    return To<Vector3>(
        Ref<Object>(transform), [t] { return t->localScale(); },
        [t](const Vector3& v) { t->SetLocalScale(v); }, localScale, duration);
}
Tween Scale(const Ref<Transform>& transform, float uniformScale, float duration) {
    return Scale(transform, Vector3(uniformScale), duration);
}
// Angles are blended as plain numbers, not the short way round: from 350 to 10 degrees the
// midpoint is 180.
Tween RotateLocalEuler(const Ref<Transform>& transform, const Vector3& localEulerDegrees, float duration) {
    return TransformTween<Vector3>(transform, localEulerDegrees, duration, &Transform::localEulerAngles,
                                   &Transform::SetLocalEulerAngles);
}
Tween RotateLocal(const Ref<Transform>& transform, const Quaternion& localRotation, float duration) {
    Transform* t = transform.Get();
    if (!t) return {};
    return To<Quaternion>(
        Ref<Object>(transform), [t] { return t->localRotation(); },
        [t](const Quaternion& q) { t->SetLocalRotation(q); }, localRotation, duration);
}
Tween Rotate(const Ref<Transform>& transform, const Quaternion& worldRotation, float duration) {
    return TransformTween<Quaternion>(transform, worldRotation, duration, &Transform::rotation,
                                      &Transform::SetRotation);
}

Tween DelayedCall(float seconds, std::function<void()> callback, const Ref<Object>& target) {
    // With no driver and no duration, the tween finishes at the first advance that reaches the
    // delay, which is why Step and Finish test the driver.
    Tween t = detail::CreateTween(target, nullptr, 0);
    t.SetDelay(seconds).OnComplete(std::move(callback));
    return t;
}

int Kill(const Ref<Object>& target, bool complete) {
    // Without this, a none target would still need a manager, though KillTarget skips
    // free-standing tweens anyway.
    if (target.id().IsNone()) return 0;
    return TweenManager::Current().KillTarget(target.id(), complete);
}

int ActiveCount() {
    return TweenManager::Current().ActiveCount();
}

}  // namespace Tweens

}  // namespace engine
