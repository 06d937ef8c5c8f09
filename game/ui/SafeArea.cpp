/*
 * Turns the safe area from pixels into fractions of the screen and uses them as the panel's
 * anchors, doing so again only when the area changes.
 */
#include "game/ui/SafeArea.h"

#include "platform/core/GameObject.h"
#include "platform/screen/Screen.h"
#include "platform/ui/RectTransform.h"

namespace brittle {

void SafeArea::Awake() {
    // Decided before Refresh, which depends on it through GetSafeArea. A 1080 x 2340 screen gives
    // 0.46, below 9/16 = 0.5625.
    if (float(engine::Screen::width()) / float(engine::Screen::height()) < 0.5625f) isLong = true;
    panel = engine::ui::RectTransformOf(gameObject());
    Refresh();
}

engine::Rect SafeArea::GetSafeArea() {
    engine::Rect r = engine::Screen::safeArea();
    if (isLong) {
        r.y = kLongScreenBottom;
        r.height -= kLongScreenBottom;
    }
    return r;
}

void SafeArea::Refresh() {
    const engine::Rect r = GetSafeArea();
    if (r != lastSafeArea) ApplySafeArea(r);
}

void SafeArea::ApplySafeArea(const engine::Rect& r) {
    lastSafeArea = r;
    if (r.width == 0 || r.height == 0 || !panel) return;
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    const engine::Vector2 min = adjustBottom ? engine::Vector2(r.x, r.y) : engine::Vector2(0, 0);
    // The upper-right corner follows the area even when adjustBottom is off.
    const engine::Vector2 max(r.x + r.width, r.y + r.height);
    panel->SetAnchors({min.x / w, min.y / h}, {max.x / w, max.y / h});
}

}  // namespace brittle
