/*
 * Keeps the list of enabled canvases, fits root canvases to the screen and lays out the trees
 * under them. OnEnable puts a canvas in the shared list and registers it for drawing, and
 * OnDisable undoes both. A layout request on a nested canvas goes to its root, which is placed
 * first and then walked from parent to child, because a child is synced against its parent's
 * rectangle. The draw order is worked out from the list on request, by sorting order and then by
 * enabling number.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SceneRenderSystem.h"
#include "platform/screen/Screen.h"
#include "platform/ui/CanvasDrawing.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

namespace {

// Enabled canvases, in enabling order.
std::vector<Ref<Canvas>>& EnabledCanvases() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

uint64_t NextEnableOrder() {
    static uint64_t next = 0;
    return ++next;
}

}  // namespace

void Canvas::SetScaleFactor(float value) {
    // Zero, negative and NaN values become 1, because PlaceRoot divides the screen size by this
    // factor.
    mScaleFactor = value > 0 ? value : 1.0f;
}

Ref<Canvas> Canvas::rootCanvas() const {
    // The walk goes on to the top and each enabled canvas found replaces the last, so the
    // outermost one wins. With none above, the canvas is its own root, even when it is disabled
    // itself.
    Ref<Canvas> root(const_cast<Canvas*>(this));
    for (Transform* t = transform().parent().Get(); t; t = t->parent().Get()) {
        for (const Ref<Canvas>& c : t->gameObject().GetComponents<Canvas>()) {
            if (c->isActiveAndEnabled()) root = c;
        }
    }
    return root;
}

bool Canvas::isRootCanvas() const {
    return rootCanvas().Get() == this;
}

bool Canvas::usesCamera() const {
    return renderMode == RenderMode::ScreenSpaceCamera && worldCamera && worldCamera->isActiveAndEnabled();
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

Vector3 Canvas::WorldToScreenPoint(const Vector3& world) const {
    if (usesCamera()) return worldCamera->WorldToScreenPoint(world);
    return {world.x, world.y, 0.0f};
}

void Canvas::PlaceRoot() {
    const Vector2 screen{float(Screen::width()), float(Screen::height())};
    if (auto scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        SetScaleFactor(scaler->ComputeScaleFactor(screen));
    }
    RectTransform* rt = rectTransform();
    if (!rt) return;
    rt->SetPivot({0.5f, 0.5f});
    // The size is in canvas units, and the scale set below turns it back into pixels: 1920 x 1080
    // at a factor of 1.5 gives 1280 x 720 units.
    rt->SetSizeDelta(screen / mScaleFactor);
    if (usesCamera()) {
        const Transform& cam = worldCamera->transform();
        const float distance = planeDistance;
        // Height of the view at the plane's distance. A 60 degree field of view at distance 10
        // sees 2 * 10 * tan(30) = 11.55 units, so on a 1080 pixel screen one pixel is about 0.0107
        // units.
        const float viewHeight = 2.0f * distance * std::tan(glm::radians(worldCamera->fieldOfView) * 0.5f);
        const float unitsPerPixel = screen.y > 0 ? viewHeight / screen.y : 1.0f;
        rt->SetPositionAndRotation(cam.position() + cam.forward() * distance, cam.rotation());
        rt->SetLocalScale(Vector3(mScaleFactor * unitsPerPixel));
    } else {
        // Without a camera one world unit is one pixel, which lets WorldToScreenPoint pass x and y
        // through unchanged.
        rt->SetPositionAndRotation(Vector3(screen.x * 0.5f, screen.y * 0.5f, 0.0f), Quaternion(1, 0, 0, 0));
        rt->SetLocalScale(Vector3(mScaleFactor));
    }
}

void Canvas::LayoutTree(Transform& t) {
    if (auto* rt = dynamic_cast<RectTransform*>(&t)) {
        const Rect parentRect = rt->ParentRect();
        rt->Sync(parentRect);
        GameObject& go = t.gameObject();
        for (const Ref<ContentSizeFitter>& fitter : go.GetComponents<ContentSizeFitter>()) {
            if (fitter->enabled()) fitter->SetLayout();
        }
        for (const Ref<LayoutGroup>& group : go.GetComponents<LayoutGroup>()) {
            if (group->enabled()) group->SetLayout();
        }
    }
    // The walk uses a copy of the child list, so layout code that adds or reorders children cannot
    // invalidate the loop. An inactive child is skipped with its whole subtree.
    for (Transform* child : std::vector<Transform*>(t.childrenForEngine())) {
        if (!child->gameObject().activeSelf()) continue;
        LayoutTree(*child);
    }
}

void Canvas::UpdateLayout() {
    if (!isRootCanvas()) {
        if (Ref<Canvas> root = rootCanvas(); root && root.Get() != this) root->UpdateLayout();
        return;
    }
    PlaceRoot();
    LayoutTree(transform());
}

void Canvas::ForceUpdateCanvases() {
    for (const Ref<Canvas>& canvas : RootCanvasesInDrawOrder()) {
        if (canvas) canvas->UpdateLayout();
    }
}

std::vector<Ref<Canvas>> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Ref<Canvas>> roots;
    auto& all = EnabledCanvases();
    // Dead references must go first, since the loop below dereferences each entry.
    std::erase_if(all, [](const Ref<Canvas>& c) { return !c; });
    for (const Ref<Canvas>& c : all) {
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Ref<Canvas>& a, const Ref<Canvas>& b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->mEnableOrder < b->mEnableOrder;
    });
    return roots;
}

void Canvas::OnEnable() {
    // Enabling again takes a new number, so the canvas moves behind others of equal sorting order.
    mEnableOrder = NextEnableOrder();
    EnabledCanvases().emplace_back(this);
    CanvasDrawing::Register(*this);
}

void Canvas::OnDisable() {
    CanvasDrawing::Unregister(*this);
    auto& all = EnabledCanvases();
    std::erase_if(all, [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
}

void Canvas::LateUpdate() {
    // Enabled before a render system was installed: hook in now.
    if (mOverlayId == 0) {
        CanvasDrawing::Register(*this);
        return;
    }
    // A new sorting order takes effect from the next frame drawn.
    if (mOverlaySortOrder != sortingOrder) {
        // The sorting order is handed over at registration, so a change needs a new registration.
        CanvasDrawing::Unregister(*this);
        mEnableOrder = NextEnableOrder();
        CanvasDrawing::Register(*this);
    }
}

}  // namespace engine::ui
