#pragma once
// RectTransform: the Transform of an interface object. Besides position, rotation and scale it holds a
// rectangle placed relative to the parent's rectangle. Create interface objects with
//   auto go = engine::GameObject::CreateWith<engine::ui::RectTransform>("Panel", parent);
//   auto rt = go->transform().As<engine::ui::RectTransform>();   // or ui::RectTransformOf(*go)
//
// Layout, in the parent's local units (canvas units under a canvas; see Canvas.h):
//   anchor box   = parent rect's min + parent rect's size * (anchorMin .. anchorMax)
//   size         = anchor box size + sizeDelta
//   anchor point = the point of the anchor box at `pivot` (lerp of its corners by the pivot)
//   localPosition.xy = anchor point + anchoredPosition      (z is kept as set)
//   rect         = (-pivot * size, size): the rectangle in this object's own units, around its pivot
// So anchors that coincide give a fixed-size rectangle at a point of the parent; anchors apart stretch with
// it. offsetMin / offsetMax are the distances of the lower-left / upper-right corners from the anchor box's
// corners. A RectTransform whose parent is not one (the canvas root, or a stray object) lays out against an
// empty rectangle at the parent's origin: its size is its sizeDelta.
//
// What is stored: anchors, pivot, sizeDelta and anchoredPosition. localPosition follows from them: when the
// parent's rectangle changes, the child keeps its anchoredPosition and its localPosition moves. Moving the
// object through the Transform (SetLocalPosition, a position tween) is read back as a new anchoredPosition
// the next time the rectangle is used. Reads bring the chain of ancestors up to date first, so a value read
// right after a change anywhere above is already right.
//
// Sibling order is draw order: later siblings draw over earlier ones and are hit first (EventSystem.h).

#include <array>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Rect.h"
#include "platform/core/Transform.h"

namespace engine::ui {

class RectTransform : public Behaviour<RectTransform, Transform> {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;
    RectTransform(const RectTransform& other) = default;

    // ---- stored layout (each setter keeps the others as they are)
    Vector2 anchorMin() const { return mAnchorMin; }
    Vector2 anchorMax() const { return mAnchorMax; }
    Vector2 pivot() const { return mPivot; }
    Vector2 sizeDelta() const { return mSizeDelta; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    // Moves the rectangle around its new pivot (anchoredPosition is kept, so the rectangle shifts).
    void SetPivot(Vector2 value);
    void SetSizeDelta(Vector2 value);
    void SetAnchoredPosition(Vector2 value);

    // ---- derived
    // Lower-left corner relative to the anchor box's lower-left corner.
    Vector2 offsetMin() const;
    // Upper-right corner relative to the anchor box's upper-right corner.
    Vector2 offsetMax() const;
    // Moves one corner, keeping the other in place.
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    // The rectangle in own local units: x, y = -pivot * size; width, height = size.
    Rect rect() const;
    Vector2 size() const {
        Rect r = rect();
        return {r.width, r.height};
    }
    // Makes the rectangle `size` long along one axis with the anchors as they are (sizeDelta changes).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // The four corners in world space: lower-left, upper-left, upper-right, lower-right. Under an overlay
    // canvas world space is screen pixels from the bottom-left.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The same in this object's local units (z 0).
    std::array<Vector3, 4> GetLocalCorners() const;

    // Brings localPosition up to date with the parent's rectangle (see the header comment). Reads do it;
    // the canvas's layout pass does it for every element each frame.
    void SyncLayout() const;

protected:
    void OnParentChanged() override;

private:
    friend class Canvas;  // its layout pass syncs the tree top-down, each element once
    // The parent's rectangle (in its own local units), or an empty one when the parent is no RectTransform.
    Rect ParentRect() const;
    Vector2 AnchorPoint(const Rect& parentRect) const;
    // Reads a move made through the Transform, then writes localPosition from the layout.
    void Sync(const Rect& parentRect) const;
    void Apply();

    Vector2 mAnchorMin{0.5f, 0.5f};
    Vector2 mAnchorMax{0.5f, 0.5f};
    Vector2 mPivot{0.5f, 0.5f};
    Vector2 mSizeDelta{100.0f, 100.0f};
    mutable Vector2 mAnchoredPosition{0.0f, 0.0f};
    // What the last sync wrote: the anchor point and the resulting local x, y. A localPosition that differs
    // from mWrittenLocal was moved through the Transform.
    mutable Vector2 mWrittenAnchor{0.0f, 0.0f};
    mutable Vector2 mWrittenLocal{0.0f, 0.0f};
};

// The object's RectTransform, or none when it was created with a plain Transform.
Ref<RectTransform> RectTransformOf(const engine::GameObject& object);

}  // namespace engine::ui
