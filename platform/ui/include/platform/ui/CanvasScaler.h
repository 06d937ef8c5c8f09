#pragma once
// CanvasScaler: chooses the scale factor of the canvas on its object, once per layout pass (Canvas.h), so the
// same layout fits every screen.
//
//   ConstantPixelSize    the scale factor is `scaleFactor` whatever the screen.
//   ScaleWithScreenSize  the layout is authored for `referenceResolution` (the game's portrait 1080 x 1920);
//                        the scale factor is the screen-to-reference ratio of the width (match 0), of the
//                        height (match 1), or a blend in between taken in log space, so that a match of 0.5
//                        gives the geometric mean of the two ratios:
//                          scale = 2 ^ lerp(log2(screen.x / reference.x),
//                                           log2(screen.y / reference.y), match)
//
// Matching the width keeps the full reference width on screen (tall phones get extra height); matching the
// height keeps the full height (wide tablets get extra width).

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Behaviour<CanvasScaler> {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.0f, 1920.0f};  // canvas units
    float matchWidthOrHeight = 0.0f;                // 0: width .. 1: height; limited to [0, 1] when used
    float scaleFactor = 1.0f;                       // ConstantPixelSize

    // The scale factor for a screen of this size in pixels (the formula above; 1 for a degenerate size).
    static float ScaleFor(Vector2 screenSize, Vector2 referenceResolution, float matchWidthOrHeight);
    // The scale factor this scaler gives now for a screen size.
    float ComputeScaleFactor(Vector2 screenSize) const;
};

}  // namespace engine::ui
