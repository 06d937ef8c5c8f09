#pragma once
// Canvas: the root of a tree of interface elements drawn over the 3D scene. Put it on an object created with
// a RectTransform, at the top of its scene (or under plain, unscaled parents); every element below it is part
// of the canvas. A canvas further down inside another canvas's tree adds nothing: it draws as part of the
// outer one.
//
// Units: the canvas's rectangle is the screen divided by the scale factor (CanvasScaler.h), so elements are
// laid out in canvas units and one canvas unit is scaleFactor() screen pixels.
//
// Render modes:
//   ScreenSpaceOverlay  world space of the tree is screen pixels from the bottom-left: the canvas object
//                       sits at the screen's centre with a scale equal to the scale factor. Drawn after
//                       every camera.
//   ScreenSpaceCamera   the canvas lies on `worldCamera`'s view plane at `planeDistance` (world units),
//                       facing the camera and exactly filling its view, so it looks like an overlay canvas
//                       but lives in the world (elements may be rotated or pushed along z). Its triangles are
//                       projected through the camera and drawn after the cameras like overlay ones (they do
//                       not mix with the depth of 3D objects). Without a camera it behaves as an overlay
//                       canvas.
//
// Order: canvases draw (and are hit) in increasing sortingOrder; equal orders in the order the canvases were
// enabled. Within a canvas, depth first in hierarchy order: a parent before its children, siblings in sibling
// order. Later draws cover earlier ones.
//
// Layout pass: UpdateLayout brings the canvas rectangle to the screen, then walks the tree top-down, bringing
// every RectTransform up to date and running the layout groups and size fitters (LayoutGroup.h). It runs
// before each canvas is drawn and before every ray cast of the event system; ForceUpdateCanvases runs it on
// every canvas now, for code that reads laid-out positions in the middle of a frame.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Behaviour<Canvas> {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;       // ScreenSpaceCamera only
    float planeDistance = 100.0f;  // world units in front of the camera
    int sortingOrder = 0;

    // Canvas units to screen pixels: set by the canvas's CanvasScaler in the layout pass (1 without one).
    float scaleFactor() const { return mScaleFactor; }
    void SetScaleFactor(float value);

    // The outermost enabled canvas this one belongs to (itself when it is a root canvas).
    Ref<Canvas> rootCanvas() const;
    bool isRootCanvas() const;
    // Whether the canvas is placed through a camera (camera mode with a live, enabled camera).
    bool usesCamera() const;
    RectTransform* rectTransform() const;

    // A world point of this canvas's tree as a screen point: pixels from the bottom-left (z: depth along the
    // camera's view in camera mode, 0 for overlay).
    Vector3 WorldToScreenPoint(const Vector3& world) const;

    void UpdateLayout();
    static void ForceUpdateCanvases();
    // Enabled root canvases in drawing order (bottom first).
    static std::vector<Ref<Canvas>> RootCanvasesInDrawOrder();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void PlaceRoot();
    // Syncs an element, runs its size fitters and layout groups, then does the same for its active children.
    static void LayoutTree(Transform& t);

    float mScaleFactor = 1.0f;
    uint64_t mEnableOrder = 0;             // for equal sorting orders
    int mOverlayId = 0;                    // the render system's overlay provider for this canvas (0: none)
    int mOverlaySortOrder = 0;             // the order it was registered with
    const void* mOverlaySystem = nullptr;  // the render system it was registered with (compared, never used)

    friend class CanvasDrawing;
};

}  // namespace engine::ui
