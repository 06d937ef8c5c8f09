// The page's read-only view of the interface (Module.brittle.uiRect in web/pre.js), for the tools and tests
// that drive the page as a player would: where an active interface element of a given name is on the
// screen. Browser build only; nothing here changes the game.
#include <emscripten/emscripten.h>

#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Objects.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiGeometry.h"

// Writes the screen rectangle (x, y from the bottom-left, width, height; pixels) of the first active element
// named `name` into out[0..3]: 1 when found, else 0.
extern "C" EMSCRIPTEN_KEEPALIVE int brittle_ui_rect(const char* name, float* out) {
    using namespace engine;
    if (!name || !out) return 0;
    for (const Ref<GameObject>& go : FindObjectsOfType<GameObject>()) {
        if (go->name != name) continue;
        Ref<ui::RectTransform> rect = go->GetComponent<ui::RectTransform>();
        if (rect == nullptr) continue;
        const Rect r = ui::ScreenRect(*rect);
        out[0] = r.x;
        out[1] = r.y;
        out[2] = r.width;
        out[3] = r.height;
        return 1;
    }
    return 0;
}
