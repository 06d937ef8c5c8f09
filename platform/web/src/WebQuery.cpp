// The page's read-only view of the game (Module.brittle.uiRect and deviceLanguage in web/pre.js), for the
// tools and tests that drive the page as a player would: where an active interface element of a given name
// is on the screen, and the language the platform reports. Browser build only; nothing here changes the game.
#include <emscripten/emscripten.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Objects.h"
#include "platform/device/DeviceLanguage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiGeometry.h"

namespace {

// "SoundsRow/Switch/Knob": the object's name last, its parent's before it, and so on up.
bool NamedBy(const engine::GameObject& object, std::string_view path) {
    const engine::GameObject* go = &object;
    for (;;) {
        const size_t slash = path.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!go || go->name != last) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        engine::Ref<engine::Transform> parent = go->transform().parent();
        go = parent == nullptr ? nullptr : &parent->gameObject();
    }
}

}  // namespace

// Writes the screen rectangle (x, y from the bottom-left, width, height; pixels) of the first active element
// named by `path` (a name, or names of its parents before it: "SoundsRow/Switch/Knob") into out[0..3]: 1 when
// found, else 0.
extern "C" EMSCRIPTEN_KEEPALIVE int brittle_ui_rect(const char* path, float* out) {
    using namespace engine;
    if (!path || !out) return 0;
    for (const Ref<GameObject>& go : FindObjectsOfType<GameObject>()) {
        if (!NamedBy(*go, path)) continue;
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

// The device's language as the platform reports it to the game (the browser's first two-letter one), or "".
extern "C" EMSCRIPTEN_KEEPALIVE const char* brittle_device_language() {
    static std::string language;
    language = engine::DeviceLanguage::Get();
    return language.c_str();
}
