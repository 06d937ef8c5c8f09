#pragma once
// BreakablePart: one loose piece of a breakable object, next to the piece's collider (tagged
// "BreakablePart"), its rigid body and its mesh renderer. It rests in place, held by its kinematic body,
// until it breaks; then it falls under the world's gravity with a small push, for good.
//
//   resting (kinematic) --Break() / Explode(center) / Loosen()--> broken (falling; never cleared)
//
// The object's contact graph, set by the template: the pieces this one touches and whether it stands on the
// ground. A piece that has lost every way down to the ground through unbroken pieces comes loose
// (BreakableObject drops it): it falls where it is, and counts as broken.
//
// Blinking marks the current piece of a chain: StartBlink gives the renderer its own copy of the material
// "Objects/Blinking" and swings its "_Color" between white and a deep violet (0.3 s each way, in-out cubic,
// for as long as it blinks); StopBlink puts the piece's own material back. The swing's position (blinkFactor)
// is kept, so blinking that starts again goes on from where it stopped. Breaking a piece stops its blinking.

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Material.h"

namespace engine {
class MeshRenderer;
class Rigidbody;
}  // namespace engine

namespace brittle {

class BreakablePart : public engine::Behaviour<BreakablePart> {
public:
    // Invoked once, with this piece, when it first breaks; a later break reports nothing.
    engine::Event<engine::Ref<BreakablePart>> OnBreak;
    // The piece's rigid body, taken when the piece starts (or at its first break, if that comes first).
    engine::Ref<engine::Rigidbody> rigidbody;
    std::vector<engine::Ref<BreakablePart>> neighbours;  // the pieces it touches as built
    bool onGround = false;                               // it stands on the ground as built

    // False until the piece breaks; never cleared.
    bool broken() const { return mBroken; }

    // A hit area's break: gravity on, kinematic off, and a horizontal push of 1 unit per second away from
    // the vertical axis through the world origin (none for a piece on that axis). Again on a broken piece:
    // the push is given again, nothing is reported.
    void Break();
    // An explosion's break: gravity on, kinematic off, thrown at 2 units per second away from `center` (a
    // world position), spun by a torque (continuous force) of three random numbers in [-1, 1], drawn x, y,
    // z in that order from the engine's random numbers.
    void Explode(engine::Vector3 center);
    // Nothing holds the piece up any more: gravity on, kinematic off, no push; it drops where it is. Reported
    // as a break, the first time.
    void Loosen();

    void StartBlink();
    void StopBlink();
    bool blinking() const { return mBlinking; }
    // 0: white, 1: violet; where the blink stands now.
    float blinkFactor() const { return mBlinkFactor; }

    static constexpr float kBlinkSeconds = 0.3f;  // one way; a whole blink lasts twice that
    // The far end of the swing: a deep violet (the catalogue's "b314e1" darkened), so that one end or the
    // other stands out from every object: white from dark ones, the violet from light ones. Both are drawn
    // as they are, unlit (the "Blinking" shader), so neither light nor glass washes them out.
    static constexpr const char* kBlinkColor = "4b0a78";

protected:
    void Start() override;

private:
    engine::Ref<engine::Rigidbody> Body();
    void Release();  // gravity on, kinematic off
    void BlinkIn();
    void BlinkOut();
    void BlinkUpdate();

    bool mBroken = false;
    bool mBlinking = false;  // between StartBlink and StopBlink: mInitMaterial is the piece's own material
    engine::Ref<engine::MeshRenderer> mMeshRenderer;
    std::shared_ptr<engine::Material> mInitMaterial;
    engine::Tween mBlinkTween;
    float mBlinkFactor = 0;
    engine::Color mColor1{1, 1, 1, 1};
    engine::Color mColor2{1, 1, 1, 1};
};

}  // namespace brittle
