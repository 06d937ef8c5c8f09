/*
 * Computes the scale factor of a canvas, either a fixed one or a blend of the screen's width and
 * height ratios to a reference resolution.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float CanvasScaler::ScaleFor(Vector2 screenSize, Vector2 referenceResolution, float matchWidthOrHeight) {
    if (screenSize.x <= 0 || screenSize.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        return 1.0f;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms lets opposite ratios cancel: width ratio 2 and height ratio 0.5 at match
    // 0.5 give scale 1, where a plain average would give 1.25.
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    return ScaleFor(screenSize, referenceResolution, matchWidthOrHeight);
}

}  // namespace engine::ui
