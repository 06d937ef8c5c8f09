#include "platform/device/WebPage.h"

#include <emscripten/emscripten.h>

#include <algorithm>

// The page's side lives in web/pre.js (Module.brittle); these only call it.
// clang-format off
EM_JS(double, brittle_page_inset, (int side), {
    return Module.brittle && Module.brittle.safeInset ? Module.brittle.safeInset(side) : -1;
});
EM_JS(void, brittle_page_persist, (), {
    if (Module.brittle && Module.brittle.persist) Module.brittle.persist();
});
EM_JS(void, brittle_page_ended, (int status), {
    if (Module.brittle && Module.brittle.ended) Module.brittle.ended(status);
});
EM_JS(int, brittle_page_can_vibrate, (), {
    return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0;
});
// A browser takes vibrations only once the player has touched the page; before that (a bot's scripted taps)
// a call is refused with a console error, so none is made.
EM_JS(void, brittle_page_vibrate, (int ms), {
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    try { navigator.vibrate(ms); } catch (e) {}
});
// clang-format on

namespace engine::web {

std::optional<Rect> CanvasSafeArea(int cssWidth, int cssHeight, int drawableWidth, int drawableHeight) {
    if (cssWidth <= 0 || cssHeight <= 0) return std::nullopt;
    enum Side { kTop, kRight, kBottom, kLeft };
    double inset[4];
    for (int side = kTop; side <= kLeft; ++side) {
        inset[side] = brittle_page_inset(side);
        if (inset[side] < 0) return std::nullopt;  // no page to ask
    }
    const double sx = double(drawableWidth) / cssWidth, sy = double(drawableHeight) / cssHeight;
    const double left = std::min(inset[kLeft] * sx, double(drawableWidth));
    const double right = std::min(inset[kRight] * sx, double(drawableWidth) - left);
    const double bottom = std::min(inset[kBottom] * sy, double(drawableHeight));
    const double top = std::min(inset[kTop] * sy, double(drawableHeight) - bottom);
    return Rect(float(left), float(bottom), float(drawableWidth - left - right),
                float(drawableHeight - bottom - top));
}

void PersistFiles() {
    brittle_page_persist();
}

void ProgramEnded(int status) {
    brittle_page_ended(status);
}

bool CanVibrate() {
    return brittle_page_can_vibrate() != 0;
}

void StartVibration(int milliseconds) {
    brittle_page_vibrate(milliseconds);
}

void StopVibration() {
    brittle_page_vibrate(0);
}

}  // namespace engine::web
