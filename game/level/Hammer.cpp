/*
 * Swings a hammer at struck points and brings it back. Start hangs the model under the pivot and
 * records the rest pose; Hit turns the holder, puts the pivot on the point and starts the return.
 * Hit and Hide share TweenPivotBack, which reads the current distances and duration, so Hide
 * changes those first.
 */
#include "game/level/Hammer.h"

#include <cmath>
#include <string>

#include "game/core/ResourcePaths.h"
#include "game/level/HammerModel.h"
#include "game/profile/Profile.h"

namespace brittle {

namespace {
constexpr float kDegrees = 57.29578f;  // degrees per radian
constexpr float kRadians = 3.14159265358979f / 180.0f;
}  // namespace

void Hammer::Start() {
    if (Profile::currentLevel) {
        const engine::Ref<engine::Transform> parent =
            pivot ? pivot : engine::Ref<engine::Transform>(transform());
        engine::Ref<engine::GameObject> go = engine::Resources::Instantiate(
            HammerTemplatePath(Profile::currentLevel->info.hammerId), parent, false);
        if (go) model = go->GetComponent<HammerModel>();
    }
    xDistance = 0.5f;
    yDistance = 0.7f;
    // This has to be taken before the first strike, since the return leads back to it.
    restRotation = transform().localRotation();
    StartRoutine(PlacePivot());
}

engine::Routine Hammer::PlacePivot() {
    co_await engine::WaitEndOfFrame();
    co_await engine::WaitEndOfFrame();
    UpdatePivotDistance();
}

float Hammer::GetPivotDistance() const {
    return PivotDistanceAt(transform().eulerAngles().x);
}

float Hammer::PivotDistanceAt(float degrees) const {
    // The absolute value makes pitches up and down count alike. With 0.5 and 0.7, a pitch of 30 or
    // 330 degrees gives -0.6.
    return -(xDistance + std::abs((yDistance - xDistance) * std::sin(degrees * kRadians)));
}

void Hammer::UpdatePivotDistance() {
    if (pivot) pivot->SetLocalPosition(engine::Vector3(0, 0, GetPivotDistance()));
}

// A yaw of 200 becomes 20, while 100 is first folded to 280 and then held at 315.
float Hammer::FoldYaw(float y) {
    if (y > 90 && y <= 180)
        y += 180;
    else if (y > 180 && y <= 270)
        y -= 180;
    if (y > 45 && y <= 135)
        y = 45;
    else if (y > 225 && y < 315)
        y = 315;
    return y;
}

void Hammer::Hit(engine::Vector3 pos) {
    engine::Transform& holder = transform();
    // Turned so that the hammer, which rests on the holder's -z side, lies towards the struck point.
    holder.LookAt(holder.position() - pos);
    const float yaw = FoldYaw(holder.localEulerAngles().y);
    holder.SetLocalEulerAngles(engine::Vector3(holder.localEulerAngles().x, yaw, 0));

    const engine::Vector3 at = holder.position();
    const float h = at.y;
    const float d = glm::length(engine::Vector2(pos.x - at.x, pos.z - at.z));
    // The pitch is worked out anew from height and horizontal distance. A point 1 below and 1
    // across gives a = 45 and t = -45; one straight above gives 90, as atan2 accepts a zero
    // distance.
    const float a = std::atan2(std::abs(pos.y - h), d) * kDegrees;
    const float t = pos.y < h ? -a : a;
    holder.SetLocalEulerAngles(engine::Vector3(t, holder.localEulerAngles().y, 0));

    if (pivot) {
        // The pivot is a child of the holder, so it is placed after the holder's turns; they would
        // carry it off the point otherwise.
        pivot->SetPosition(pos);
        const engine::Vector3 angles = pivot->localEulerAngles();
        // For a point below the holder the pivot pitches the opposite way, 45 for a t of -45; for
        // one level or above its pitch is 0.
        pivot->SetLocalEulerAngles(engine::Vector3(t < 0 ? -t : 0, angles.y, angles.z));
        TweenPivotBack();
    }
    if (model && model->hitFX) {
        engine::Ref<engine::GameObject> fx =
            engine::Instantiate(model->hitFX, pos, engine::kIdentityRotation);
        if (fx) fx->SetActive(true);
    }
}

void Hammer::Hide() {
    xDistance = 2.0f;
    yDistance = 2.8f;
    moveBackDuration = 1.5f;
    TweenPivotBack();
}

void Hammer::TweenPivotBack() {
    // A strike during a return replaces the running tweens, so old and new ones never pull at the
    // same transform.
    pivotTween.Kill();
    mHolderTurn.Kill();
    mPivotTurn.Kill();
    if (!pivot) return;
    // The rest distance is the one of the pitch the holder returns to.
    const engine::Transform* parent = transform().parent().Get();
    // The distance depends on world pitch, so the local rest rotation is combined with the
    // parent's rotation as it is now.
    const engine::Quaternion rest = parent ? parent->rotation() * restRotation : restRotation;
    const float distance = PivotDistanceAt(engine::ToEuler(rest).x);
    pivotTween = engine::Tweens::MoveLocal(pivot, engine::Vector3(0, 0, distance), moveBackDuration)
                     .SetEase(engine::Ease::OutQuad);
    mHolderTurn = engine::Tweens::RotateLocal(engine::Ref<engine::Transform>(transform()), restRotation,
                                              moveBackDuration)
                      .SetEase(engine::Ease::OutQuad);
    mPivotTurn = engine::Tweens::RotateLocal(pivot, engine::kIdentityRotation, moveBackDuration)
                     .SetEase(engine::Ease::OutQuad);
}

}  // namespace brittle
