#pragma once
// Tweens: values that move from where they are to a target value over a duration, DOTween style.
//
//   mShowTween = engine::Tweens::To(Ref<Object>(this), [this] { return alphaFactor; },
//                                   [this](float v) { alphaFactor = v; Apply(); }, 1.f, 0.3f)
//                    .SetEase(engine::Ease::OutCubic)
//                    .SetRealTime()
//                    .OnComplete([this] { mShowTween = {}; OnShowComplete.Invoke(); });
//
// Timing. Tweens advance in the frame's tween step (after Update and the routines, before LateUpdate), in
// the order they were created: game-time tweens by deltaTime, real-time tweens (SetRealTime) by
// unscaledDeltaTime, so a real-time tween runs on while timeScale is 0. A tween created before the tween
// step of a frame (in Start, Update, a routine) makes its first advance in that same step; a tween created
// during the tween step (in another tween's callback) makes its first advance in the next frame.
// After the delay, the first advance captures the start value (To reads the getter then) and runs
// OnStart; every advance sets the value and runs OnUpdate; the advance that reaches the duration sets the
// exact end value, runs OnUpdate and then OnComplete, and the tween ends. A duration of 0 ends at its
// first advance.
//
// Targets. Every tween has a target object (a component or object whose value it drives), or none for
// free-standing tweens. Once the target is destroyed the tween dies silently: no callback runs again, so the
// getter, setter and callbacks may capture the target's `this`. They must not capture other raw pointers.
//
// Handles. A Tween is a handle that reads as none once the tween has ended or was killed; calling its
// setters or Kill on a dead handle does nothing. Copies of components made by Instantiate get none handles.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

namespace engine {

class Transform;

class Tween {
public:
    Tween() = default;
    explicit Tween(uint64_t serial) : mSerial(serial) {}
    Tween(const Tween& other);
    Tween& operator=(const Tween& other);

    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    uint64_t serial() const { return mSerial; }

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // Runs on real time (unscaledDeltaTime): independent of timeScale.
    Tween& SetRealTime(bool realTime = true);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    // Ends the tween now. With complete, it first jumps to the end value and runs OnStart (if it had not
    // started), OnUpdate and OnComplete; without, no callback runs. Harmless on a dead handle.
    void Kill(bool complete = false);

private:
    uint64_t mSerial = 0;
};

namespace detail {

// How a tween reads its start value and sets the interpolated one.
class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    virtual void Begin() = 0;             // captures the start value
    virtual void Apply(float eased) = 0;  // 0 = start value, 1 = end value
};

Tween CreateTween(const Ref<Object>& target, std::unique_ptr<TweenDriver> driver, float duration);

inline float TweenLerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vector2 TweenLerp(const Vector2& a, const Vector2& b, float t) {
    return a + (b - a) * t;
}
inline Vector3 TweenLerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}
inline Vector4 TweenLerp(const Vector4& a, const Vector4& b, float t) {
    return a + (b - a) * t;
}
inline Color TweenLerp(const Color& a, const Color& b, float t) {
    return Color::Lerp(a, b, t);
}
inline Quaternion TweenLerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, t);
}

template <class T>
class ValueDriver final : public TweenDriver {
public:
    ValueDriver(std::function<T()> getter, std::function<void(const T&)> setter, T end)
        : mGetter(std::move(getter)), mSetter(std::move(setter)), mEnd(end) {}
    ValueDriver(T from, std::function<void(const T&)> setter, T end)
        : mSetter(std::move(setter)), mFrom(from), mEnd(end) {}
    void Begin() override {
        if (mGetter) mFrom = mGetter();
    }
    void Apply(float eased) override { mSetter(eased >= 1.f ? mEnd : TweenLerp(mFrom, mEnd, eased)); }

private:
    std::function<T()> mGetter;
    std::function<void(const T&)> mSetter;
    T mFrom{};
    T mEnd;
};

}  // namespace detail

namespace Tweens {

// The general form: drives any value through a getter and a setter (alphas, slider values, scroll
// positions, audio volume...). T is float, Vector2, Vector3, Vector4, Color or Quaternion (slerped).
template <class T>
Tween To(const Ref<Object>& target, std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration) {
    return detail::CreateTween(
        target, std::make_unique<detail::ValueDriver<T>>(std::move(getter), std::move(setter), end),
        duration);
}

// From a fixed start value instead of the current one; `onValue` receives every value.
template <class T>
Tween Value(const Ref<Object>& target, const T& from, const T& to, float duration,
            std::type_identity_t<std::function<void(const T&)>> onValue) {
    return detail::CreateTween(target, std::make_unique<detail::ValueDriver<T>>(from, std::move(onValue), to),
                               duration);
}

// Transforms (the tween's target is the transform).
Tween Move(const Ref<Transform>& transform, const Vector3& worldPosition, float duration);
Tween MoveLocal(const Ref<Transform>& transform, const Vector3& localPosition, float duration);
Tween Scale(const Ref<Transform>& transform, const Vector3& localScale, float duration);
Tween Scale(const Ref<Transform>& transform, float uniformScale, float duration);
// Local Euler angles interpolated numerically from the current ones (each read in [0, 360)), so an end of
// (0, 360, 0) from (0, 0, 0) makes a full turn.
Tween RotateLocalEuler(const Ref<Transform>& transform, const Vector3& localEulerDegrees, float duration);
// Spherical interpolation to a rotation (the shortest way round).
Tween RotateLocal(const Ref<Transform>& transform, const Quaternion& localRotation, float duration);
Tween Rotate(const Ref<Transform>& transform, const Quaternion& worldRotation, float duration);

// Calls `callback` once after `seconds` (OnComplete of an empty tween). Dies with the target, if given.
Tween DelayedCall(float seconds, std::function<void()> callback, const Ref<Object>& target = {});

// Kills every tween of this target (see Tween::Kill); returns how many.
int Kill(const Ref<Object>& target, bool complete = false);
// Tweens alive now.
int ActiveCount();

}  // namespace Tweens

}  // namespace engine
