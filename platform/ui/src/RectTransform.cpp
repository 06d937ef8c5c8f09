/*
 * Derives a rectangle's local position from its anchors, pivot and anchored position, measured
 * against the parent's rect. Layout is lazy: the setters, anchoredPosition and GetWorldCorners
 * first run SyncLayout, which goes from the topmost connected RectTransform down to this one and
 * rewrites positions that are out of date. A setter then stores its value and calls Apply to
 * rewrite this position. mWrittenAnchor and mWrittenLocal hold the last derived result, which
 * tells a direct move through the Transform apart from a stale layout.
 */
#include "platform/ui/RectTransform.h"

#include <vector>

namespace engine::ui {

namespace {

Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) {
    return a + (b - a) * t;
}

}  // namespace

Ref<RectTransform> RectTransformOf(const engine::GameObject& object) {
    return Ref<RectTransform>(dynamic_cast<RectTransform*>(&object.transform()));
}

Rect RectTransform::ParentRect() const {
    Transform* parent = this->parent().Get();
    auto* rectParent = dynamic_cast<RectTransform*>(parent);
    if (!rectParent) return {};
    return rectParent->rect();
}

// The point of the anchor box at the pivot's fraction, in the parent's local space. If the parent
// spans -100 to 100 in x, anchors 0.5 and 1 give a box from 0 to 100, and pivot 0.25 lands on 25.
Vector2 RectTransform::AnchorPoint(const Rect& parentRect) const {
    const Vector2 parentMin{parentRect.x, parentRect.y};
    const Vector2 parentSize{parentRect.width, parentRect.height};
    const Vector2 boxMin = parentMin + parentSize * mAnchorMin;
    const Vector2 boxMax = parentMin + parentSize * mAnchorMax;
    return Lerp2(boxMin, boxMax, mPivot);
}

void RectTransform::Sync(const Rect& parentRect) const {
    const Vector3 local = localPosition();
    const Vector2 localXy{local.x, local.y};
    // Moved through the Transform since the last sync: that move is the new anchoredPosition.
    if (localXy != mWrittenLocal) mAnchoredPosition = localXy - mWrittenAnchor;
    // A direct move must be read against the old anchor before this one replaces it. With a
    // written anchor of 50 and x moved to 75, the anchored position becomes 25; if the anchor is
    // now 80, x is written as 105.
    const Vector2 anchor = AnchorPoint(parentRect);
    const Vector2 target = anchor + mAnchoredPosition;
    mWrittenAnchor = anchor;
    mWrittenLocal = target;
    if (target != localXy) {
        // Writing the derived position from a read: the layout is a cache of the stored values.
        const_cast<RectTransform*>(this)->SetLocalPosition(Vector3(target.x, target.y, local.z));
    }
}

void RectTransform::SyncLayout() const {
    // Ancestors first: their positions make this one's world values, their rects this one's rect.
    std::vector<const RectTransform*> chain;
    for (const Transform* t = this; t; t = t->parent().Get()) {
        const auto* rt = dynamic_cast<const RectTransform*>(t);
        if (!rt) break;
        chain.push_back(rt);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync((*it)->ParentRect());
}

void RectTransform::Apply() {
    // A stored value changed: rewrite the position from it (children follow when they are next read).
    Sync(ParentRect());
}

Vector2 RectTransform::anchoredPosition() const {
    SyncLayout();
    return mAnchoredPosition;
}

// The anchored position and size delta stay as they are, so the rect itself moves or resizes with
// its anchors.
void RectTransform::SetAnchorMin(Vector2 value) {
    SyncLayout();
    mAnchorMin = value;
    Apply();
}

void RectTransform::SetAnchorMax(Vector2 value) {
    SyncLayout();
    mAnchorMax = value;
    Apply();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    SyncLayout();
    mAnchorMin = min;
    mAnchorMax = max;
    Apply();
}

void RectTransform::SetPivot(Vector2 value) {
    SyncLayout();
    mPivot = value;
    Apply();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    SyncLayout();
    mSizeDelta = value;
    Apply();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    // Takes in a pending direct move first; otherwise Apply would see it and overwrite the value
    // set below.
    SyncLayout();
    mAnchoredPosition = value;
    Apply();
}

// The lower-left corner relative to the anchor box's lower-left. The stretched part of the size
// cancels out, so only mSizeDelta counts.
Vector2 RectTransform::offsetMin() const {
    const Vector2 position = anchoredPosition();
    return position - mSizeDelta * mPivot;
}

Vector2 RectTransform::offsetMax() const {
    const Vector2 position = anchoredPosition();
    return position + mSizeDelta * (Vector2(1.0f) - mPivot);
}

// Moves the lower-left corner and keeps the upper-right one. With pivot 0.5 and size delta 40,
// raising the offset by 10 leaves 30 and shifts the position by 5, so offsetMax is unchanged.
void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 offset = value - offsetMin();
    SyncLayout();
    mSizeDelta -= offset;
    mAnchoredPosition += offset * (Vector2(1.0f) - mPivot);
    Apply();
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 offset = value - offsetMax();
    SyncLayout();
    mSizeDelta += offset;
    mAnchoredPosition += offset * mPivot;
    Apply();
}

Rect RectTransform::rect() const {
    const Rect parentRect = ParentRect();
    const Vector2 size =
        Vector2(parentRect.width, parentRect.height) * (mAnchorMax - mAnchorMin) + mSizeDelta;
    // The origin is the pivot: a width of 200 with pivot 0.5 starts at x = -100.
    return {-mPivot.x * size.x, -mPivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect parentRect = ParentRect();
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const float parentSize = i == 0 ? parentRect.width : parentRect.height;
    Vector2 delta = mSizeDelta;
    // Solves the size formula of rect() for the delta: 300 wide in a parent of 400 with anchors
    // 0.25 and 0.75 needs 300 - 200 = 100.
    delta[i] = size - parentSize * (mAnchorMax[i] - mAnchorMin[i]);
    SetSizeDelta(delta);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f),
            Vector3(r.xMax(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    SyncLayout();
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& c : corners) c = TransformPoint(c);
    return corners;
}

void RectTransform::OnParentChanged() {
    // This runs before SyncLayout because Sync would measure the new local position against the
    // old parent's anchor. If the local position is unchanged, mAnchoredPosition is kept and
    // SyncLayout derives a new position from it.
    const Rect parentRect = ParentRect();
    const Vector3 local = localPosition();
    const Vector2 localXy{local.x, local.y};
    if (localXy != mWrittenLocal) {
        // The world position was kept: read the new local position against the new parent's anchors.
        const Vector2 anchor = AnchorPoint(parentRect);
        mAnchoredPosition = localXy - anchor;
        mWrittenAnchor = anchor;
        mWrittenLocal = localXy;
    }
    SyncLayout();
}

}  // namespace engine::ui
