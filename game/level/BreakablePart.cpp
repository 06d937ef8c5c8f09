/*
 * Breaks a piece in one of three ways and runs its blinking. Each way marks the piece broken,
 * stops the blink, frees the body, sets its velocity and only then reports a first break. The
 * blink is a pair of tweens that start each other on completion and share mBlinkFactor, until
 * StopBlink kills the running one.
 */
#include "game/level/BreakablePart.h"

#include <glm/geometric.hpp>

#include "game/core/MyUtils.h"
#include "game/core/ResourcePaths.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace brittle {

using engine::Vector3;

namespace {

// The unit vector along v, or zero for a zero vector.
Vector3 Direction(Vector3 v) {
    const float length = glm::length(v);
    // Dividing by a zero length would put NaN into the velocity.
    return length > 0 ? v / length : Vector3(0.f);
}

}  // namespace

void BreakablePart::Start() {
    rigidbody = GetComponent<engine::Rigidbody>();
}

engine::Ref<engine::Rigidbody> BreakablePart::Body() {
    // A break can come before Start, so the body is looked up on demand.
    if (!rigidbody) rigidbody = GetComponent<engine::Rigidbody>();
    return rigidbody;
}

void BreakablePart::Release() {
    if (auto body = Body()) {
        body->SetUseGravity(true);
        body->SetIsKinematic(false);
    }
}

void BreakablePart::Break() {
    // The old state is read before the flag is set. A listener that breaks this piece again from
    // OnBreak therefore causes no second report.
    const bool wasBroken = mBroken;
    mBroken = true;
    StopBlink();
    Release();
    const Vector3 p = transform().position();
    // Height is left out of the direction: a piece at (3, 5, 4) is pushed at (0.6, 0, 0.8).
    if (auto body = Body()) body->SetVelocity(Direction(Vector3(p.x, 0, p.z)) * 1.f);
    if (!wasBroken) OnBreak.Invoke(engine::Ref<BreakablePart>(this));
}

void BreakablePart::Explode(Vector3 center) {
    const bool wasBroken = mBroken;
    mBroken = true;
    StopBlink();
    Release();
    if (auto body = Body()) {
        // With the center at the origin, a piece at (0, 3, 4) flies off at (0, 1.2, 1.6).
        body->SetVelocity(Direction(transform().position() - center) * 2.f);
        // Separate statements fix the order of the draws; C++ leaves the order of evaluating
        // function arguments open.
        const float r1 = engine::Random::Range(-1.f, 1.f);
        const float r2 = engine::Random::Range(-1.f, 1.f);
        const float r3 = engine::Random::Range(-1.f, 1.f);
        body->AddTorque(Vector3(r1, r2, r3), engine::ForceMode::Force);
    }
    if (!wasBroken) OnBreak.Invoke(engine::Ref<BreakablePart>(this));
}

void BreakablePart::Loosen() {
    const bool wasBroken = mBroken;
    mBroken = true;
    StopBlink();
    Release();
    // Any speed the body already had is cancelled, so the fall begins from a standstill.
    if (auto body = Body()) body->SetVelocity(Vector3(0.f));
    if (!wasBroken) OnBreak.Invoke(engine::Ref<BreakablePart>(this));
}

void BreakablePart::StartBlink() {
    mMeshRenderer = GetComponent<engine::MeshRenderer>();
    if (!mMeshRenderer) {
        engine::Log::Error("{}: a blinking piece needs a mesh renderer", gameObject().name);
        return;
    }
    // Started again without a stop: the piece's own material is already kept, and must stay so.
    if (!mBlinking) mInitMaterial = mMeshRenderer->sharedMaterial();
    mBlinking = true;
    // A swing still running would otherwise drive mBlinkFactor together with the new one.
    mBlinkTween.Kill();
    mMeshRenderer->SetMaterial(engine::Resources::Load<engine::Material>(kBlinkingMaterialPath));
    mColor1 = engine::Color(1, 1, 1, 1);
    mColor2 = MyUtils::HexToColor(kBlinkColor);
    BlinkIn();
}

void BreakablePart::BlinkIn() {
    // The swing starts from the current factor and takes kBlinkSeconds even when less than the
    // full way is left.
    mBlinkTween = engine::Tweens::To<float>(
                      engine::Ref<engine::Object>(this), [this] { return mBlinkFactor; },
                      [this](float v) { mBlinkFactor = v; }, 1.f, kBlinkSeconds)
                      .SetEase(engine::Ease::InOutCubic)
                      .OnUpdate([this] { BlinkUpdate(); })
                      .OnComplete([this] { BlinkOut(); });
}

void BreakablePart::BlinkOut() {
    mBlinkTween = engine::Tweens::To<float>(
                      engine::Ref<engine::Object>(this), [this] { return mBlinkFactor; },
                      [this](float v) { mBlinkFactor = v; }, 0.f, kBlinkSeconds)
                      .SetEase(engine::Ease::InOutCubic)
                      .OnUpdate([this] { BlinkUpdate(); })
                      .OnComplete([this] { BlinkIn(); });
}

void BreakablePart::BlinkUpdate() {
    if (!mMeshRenderer) return;
    mMeshRenderer->material()->SetColor("_Color", engine::Color::Lerp(mColor1, mColor2, mBlinkFactor));
}

void BreakablePart::StopBlink() {
    mBlinkTween.Kill();
    mBlinking = false;
    // A piece that never blinked has no kept material and is left as it is. The material stays
    // kept after a stop, so stopping twice just sets it again.
    if (mInitMaterial && mMeshRenderer) mMeshRenderer->SetSharedMaterial(mInitMaterial);
}

}  // namespace brittle
