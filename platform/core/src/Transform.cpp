/*
 * Keeps an object's position, rotation and scale relative to its parent, along with the parent and
 * child links. World values are derived from these and cached: a change marks the transform and
 * its descendants dirty, and the next read recomputes the chain from the topmost dirty ancestor
 * down. World setters convert their input into the parent's space and store it as local values, so
 * the local values remain the single source.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectWorld.h"

namespace engine {

// Only the local values are carried over by this class. The parent and child links are not, so the
// copy has to be attached separately.
Transform::Transform(const Transform& other)
    : Behaviour<Transform>(other),
      mLocalPosition(other.mLocalPosition),
      mLocalRotation(other.mLocalRotation),
      mLocalScale(other.mLocalScale) {}

// The engine unlinks the hierarchy before it frees objects; a transform dies with nothing to undo.
Transform::~Transform() = default;

// ---- hierarchy

Ref<Transform> Transform::root() const {
    const Transform* t = this;
    while (t->mParent) t = t->mParent;
    return Ref<Transform>(const_cast<Transform*>(t));
}

// The caller must have detached this transform first and ruled out a cycle; neither is checked
// here. The index is clamped, so a too large one appends.
void Transform::AttachTo(Transform* parent, int index) {
    mParent = parent;
    index = std::clamp(index, 0, int(parent->mChildren.size()));
    parent->mChildren.insert(parent->mChildren.begin() + index, this);
    MarkWorldDirty();
}

void Transform::Detach() {
    if (!mParent) return;
    auto& siblings = mParent->mChildren;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    mParent = nullptr;
    MarkWorldDirty();
}

// Refuses cycles and objects being destroyed, then relinks, optionally restores the world pose,
// and lastly tells the component and the world about the change.
void Transform::SetParent(const Ref<Transform>& parentRef, bool worldPositionStays) {
    Transform* parent = parentRef.Get();
    if (parent == mParent) return;
    GameObject& go = gameObject();
    // IsChildOf counts the transform itself, so this also refuses making it its own parent.
    if (parent && parent->IsChildOf(Ref<Transform>(this))) {
        Log::Error("Transform \"{}\": cannot be put under \"{}\", its own descendant", go.name,
                   parent->gameObject().name);
        return;
    }
    if (go.mDestroying || (parent && parent->gameObject().mDestroying)) {
        Log::Warning("Transform \"{}\": not moved, an object involved is being destroyed", go.name);
        return;
    }
    // World values and the scene depend on the old parent chain, so they must be read before
    // Detach cuts it.
    const Vector3 position = this->position();
    const Quaternion rotation = this->rotation();
    const Vector3 scale = lossyScale();
    SceneData* oldScene = root()->gameObject().mScene;

    Detach();
    if (parent) {
        AttachTo(parent, parent->childCount());
    } else {
        go.mScene = oldScene;  // a new root stays in its scene
    }
    if (worldPositionStays) {
        SetPositionAndRotation(position, rotation);
        // Local scale is the wanted world scale divided by the new parent's: 6 under a parent of 3
        // becomes 2. An axis where the parent's scale is 0 keeps the old world scale as its local
        // value, avoiding a division by zero.
        const Vector3 ps = parent ? parent->lossyScale() : Vector3(1);
        SetLocalScale(Vector3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                              ps.z != 0 ? scale.z / ps.z : scale.z));
    }
    // OnParentChanged may lead to this object being destroyed, so its id is saved first and looked
    // up afterwards, before go is touched again.
    const ObjectId id = this->id();
    OnParentChanged();
    if (ObjectDB::Find(id)) ObjectWorld::Current().RefreshActive(go);
}

Ref<Transform> Transform::GetChild(int index) const {
    if (index < 0 || index >= int(mChildren.size())) return {};
    return Ref<Transform>(mChildren[size_t(index)]);
}

int Transform::GetSiblingIndex() const {
    if (!mParent) return 0;
    const auto& s = mParent->mChildren;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!mParent) return;
    auto& s = mParent->mChildren;
    // The index counts positions after removal: moving A to 1 in A, B, C gives B, A, C. Sibling
    // order does not affect world values, so nothing is marked dirty.
    s.erase(std::find(s.begin(), s.end(), this));
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // One less than the count is the end of the list once this transform has been taken out.
    if (mParent) SetSiblingIndex(int(mParent->mChildren.size()) - 1);
}

bool Transform::IsChildOf(const Ref<Transform>& ancestor) const {
    const Transform* a = ancestor.Get();
    if (!a) return false;
    for (const Transform* t = this; t; t = t->mParent) {
        if (t == a) return true;
    }
    return false;
}

// Walks down one name per step, so "Arm/Hand" looks for Arm among the direct children and then
// Hand among Arm's. The first sibling with a matching name is taken with no backtracking: a second
// Arm is not tried if the first has no Hand. An empty path gives an empty Ref.
Ref<Transform> Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* child : current->mChildren) {
            if (child->gameObject().name == part) {
                next = child;
                break;
            }
        }
        if (!next) return {};
        current = next;
    }
    return current == this ? Ref<Transform>() : Ref<Transform>(const_cast<Transform*>(current));
}

// ---- local values

void Transform::MarkWorldDirty() {
    if (mWorldDirty) return;  // a dirty transform's descendants are all dirty already
    mWorldDirty = true;
    for (Transform* child : mChildren) child->MarkWorldDirty();
}

void Transform::SetLocalPosition(const Vector3& value) {
    mLocalPosition = value;
    MarkWorldDirty();
}

void Transform::SetLocalRotation(const Quaternion& value) {
    // Normalising here keeps rounding errors from building up over repeated rotations.
    mLocalRotation = glm::normalize(value);
    MarkWorldDirty();
}

void Transform::SetLocalScale(const Vector3& value) {
    mLocalScale = value;
    MarkWorldDirty();
}

// ---- world values

void Transform::UpdateWorld() const {
    // Applied to a point, this scales first, then rotates, then moves.
    Matrix4 local = glm::translate(Matrix4(1), mLocalPosition) * glm::mat4_cast(mLocalRotation);
    local = glm::scale(local, mLocalScale);
    if (mParent) {
        // The parent must be brought up to date first, both for the product below and to keep the
        // rule MarkWorldDirty relies on. A clean child under a dirty parent would be skipped by
        // its early return and keep stale values.
        mParent->UpdateWorldIfDirty();
        mLocalToWorld = mParent->mLocalToWorld * local;
        mWorldRotation = glm::normalize(mParent->mWorldRotation * mLocalRotation);
        // Scales are multiplied axis by axis, so skew from a rotated child under an unevenly
        // scaled parent shows in the matrix but not here.
        mLossyScale = mParent->mLossyScale * mLocalScale;
    } else {
        mLocalToWorld = local;
        mWorldRotation = mLocalRotation;
        mLossyScale = mLocalScale;
    }
    mWorldDirty = false;
}

const Matrix4& Transform::localToWorldMatrix() const {
    UpdateWorldIfDirty();
    return mLocalToWorld;
}

Matrix4 Transform::worldToLocalMatrix() const {
    // The inverse is not cached, so to convert many points it is cheaper to fetch this matrix
    // once.
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
    // GLM stores columns, and the fourth one holds the translation.
    return Vector3(localToWorldMatrix()[3]);
}

void Transform::SetPosition(const Vector3& value) {
    // Under an unrotated parent at x = 10 with scale 2, world x = 14 is stored as local x = 2.
    SetLocalPosition(mParent ? mParent->InverseTransformPoint(value) : value);
}

Quaternion Transform::rotation() const {
    UpdateWorldIfDirty();
    return mWorldRotation;
}

void Transform::SetRotation(const Quaternion& value) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(mParent ? glm::inverse(mParent->rotation()) * value : value);
}

Vector3 Transform::lossyScale() const {
    UpdateWorldIfDirty();
    return mLossyScale;
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::forward() const {
    return rotation() * Vector3(0, 0, 1);
}
Vector3 Transform::right() const {
    return rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::up() const {
    return rotation() * Vector3(0, 1, 0);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // A fourth component of 1 makes the translation apply.
    return Vector3(localToWorldMatrix() * Vector4(local, 1));
}
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(worldToLocalMatrix() * Vector4(world, 1));
}
Vector3 Transform::TransformDirection(const Vector3& local) const {
    // Uses rotation only, so the length is kept whatever the scale.
    return rotation() * local;
}
Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return glm::inverse(rotation()) * world;
}
Vector3 Transform::TransformVector(const Vector3& local) const {
    // The upper 3x3 part applies rotation and scale but leaves out the translation.
    return glm::mat3(localToWorldMatrix()) * local;
}
Vector3 Transform::InverseTransformVector(const Vector3& world) const {
    return glm::inverse(glm::mat3(localToWorldMatrix())) * world;
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    const Vector3 dir = worldPoint - position();
    // A target at the transform's own position gives no direction, so the rotation is left as it
    // is.
    if (glm::length(dir) <= 1e-6f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    if (worldSpace) {
        // Multiplying on the left turns about the world axes; on the right, as below, about the
        // transform's own.
        SetRotation(Euler(eulerDegrees) * rotation());
    } else {
        SetLocalRotation(mLocalRotation * Euler(eulerDegrees));
    }
}

void Transform::Translate(const Vector3& offset, bool worldSpace) {
    // A local offset follows the transform's axes but ignores its scale: turned 90 degrees about
    // y, (0, 0, 1) moves it by 1 along world x.
    SetPosition(position() + (worldSpace ? offset : TransformDirection(offset)));
}

}  // namespace engine
