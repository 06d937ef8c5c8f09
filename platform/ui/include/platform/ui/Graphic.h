#pragma once
// Graphic: the base of everything drawn on a canvas (Image, Text). It needs its object to have a
// RectTransform (RectTransform.h) and a Canvas above it; a graphic without either draws nothing and is never
// hit.
//
// Colour: the colour drawn is color x tint (the tint is what a button's or slider's state sets, so the
// authored colour stays as it is) with its alpha multiplied by the canvas groups above (CanvasGroup.h).
//
// Pointer hits: a graphic with raycastTarget receives hits where the point lies inside its rectangle as drawn
// on screen (rotations and camera canvases included), when it is enabled, active in the hierarchy, not under
// a canvas group that stops blocking, and not clipped away by a RectMask above it. A fully transparent
// graphic with raycastTarget still receives hits: that is how an invisible panel catches taps.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UiMesh.h"

namespace engine::ui {

class Canvas;
class RectTransform;
class UiDrawContext;

class Graphic : public Component {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    // Set by Selectable state transitions; multiplies color.
    Color tint() const { return mTint; }
    void SetTint(const Color& value) { mTint = value; }

    // The RectTransform of the object, or nullptr when it has a plain Transform. Valid for this call only.
    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) the object; none when there is none.
    Ref<Canvas> canvas() const;

    // The colour to draw with, before the canvas groups' alpha.
    Color drawColor() const;

    // Appends this graphic's triangles in local units. The context gives textures for sprites and glyph pages
    // and the pixels per local unit (for text, which is rasterized at its size on screen).
    virtual void PopulateMesh(UiDrawContext& context, std::vector<UiMesh>& out) = 0;

    // Whether a screen point (pixels from the bottom-left) hits this graphic, judging by its rectangle alone.
    virtual bool ContainsScreenPoint(Vector2 screenPoint) const;

protected:
    Graphic() = default;
    Graphic(const Graphic& other) = default;

private:
    Color mTint{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace engine::ui
