#pragma once
// Transform: position, rotation and scale of a GameObject, and the object hierarchy (parent, children in
// sibling order). Every GameObject has exactly one, created with it; the interface layer creates objects
// with a RectTransform (a subclass) instead.
//
// Local values are relative to the parent; world values to the scene. The local-to-world matrix is cached:
// a change marks the transform and its descendants dirty and the matrix is rebuilt when next read, so
// moving a parent costs nothing until somebody reads a child's world values.
// Units: positions in world units, angles in degrees, rotations as unit quaternions.

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Rotation.h"

namespace engine {

class Transform : public Behaviour<Transform> {
public:
    Transform() = default;
    // Copies the local position, rotation and scale; the copy has no parent and no children until the
    // engine places it (Instantiate rebuilds the hierarchy).
    Transform(const Transform& other);
    ~Transform() override;

    // ---- hierarchy
    Ref<Transform> parent() const { return Ref<Transform>(mParent); }
    // The topmost ancestor (this transform when it has no parent).
    Ref<Transform> root() const;
    // Moves this transform under `parent` (none: to the top of its scene), as the last child. With
    // worldPositionStays the world position, rotation and scale are kept; otherwise the local values are
    // kept. Setting a descendant (or itself) as parent is refused with an error line. An object moved
    // under a parent of another scene (or a template) joins that scene.
    void SetParent(const Ref<Transform>& parent, bool worldPositionStays = true);
    int childCount() const { return int(mChildren.size()); }
    Ref<Transform> GetChild(int index) const;  // none when out of range
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // limited to the valid range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Ref<Transform>& ancestor) const;  // true for itself too
    // A descendant by name, or by path of names ("Panel/Button"); none when there is no such child.
    Ref<Transform> Find(std::string_view path) const;
    // Raw access for engine modules walking the hierarchy in one call; never keep the pointers.
    const std::vector<Transform*>& childrenForEngine() const { return mChildren; }

    // ---- local values
    const Vector3& localPosition() const { return mLocalPosition; }
    void SetLocalPosition(const Vector3& value);
    const Quaternion& localRotation() const { return mLocalRotation; }
    void SetLocalRotation(const Quaternion& value);
    const Vector3& localScale() const { return mLocalScale; }
    void SetLocalScale(const Vector3& value);
    Vector3 localEulerAngles() const { return ToEuler(mLocalRotation); }  // each in [0, 360)
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Euler(degrees)); }

    // ---- world values
    Vector3 position() const;
    void SetPosition(const Vector3& value);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& value);
    Vector3 eulerAngles() const { return ToEuler(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }
    // World scale as the product of the local scales up the hierarchy (exact without skewing rotations).
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 forward() const;  // world direction of local +z
    Vector3 right() const;    // local +x
    Vector3 up() const;       // local +y

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    // Directions: rotation only (unit length is kept).
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;
    // Vectors: rotation and scale, no translation.
    Vector3 TransformVector(const Vector3& local) const;
    Vector3 InverseTransformVector(const Vector3& world) const;

    // Turns the transform so its forward points at the world point and its up is as near worldUp as
    // possible. Nothing happens when the point is the transform's own position.
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3(0, 1, 0));
    // Adds a rotation of these Euler angles (degrees), in local space (after the current rotation) or
    // in world space (before it).
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void Translate(const Vector3& offset, bool worldSpace = false);

    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;

protected:
    // A RectTransform hears when its parent changes (to recompute its rectangle).
    virtual void OnParentChanged() {}

private:
    friend class ObjectWorld;
    friend class GameObject;

    void MarkWorldDirty();
    void AttachTo(Transform* parent, int index);  // raw re-linking; no world-value bookkeeping
    void Detach();

    Transform* mParent = nullptr;
    std::vector<Transform*> mChildren;  // owned by the engine's object list, not by the transform
    Vector3 mLocalPosition{0, 0, 0};
    Quaternion mLocalRotation = kIdentityRotation;
    Vector3 mLocalScale{1, 1, 1};
    void UpdateWorld() const;
    void UpdateWorldIfDirty() const {
        if (mWorldDirty) UpdateWorld();
    }

    mutable Matrix4 mLocalToWorld{1};
    mutable Quaternion mWorldRotation = kIdentityRotation;
    mutable Vector3 mLossyScale{1, 1, 1};
    mutable bool mWorldDirty = true;
};

}  // namespace engine
