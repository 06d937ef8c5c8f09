// The browser build's side of platform/input/BackHistory.h.
#include <emscripten/emscripten.h>

#include "platform/input/BackHistory.h"
#include "platform/input/InputManager.h"

// clang-format off
EM_JS(void, brittle_page_back_depth, (int depth), {
    if (Module.brittle && Module.brittle.backDepth) Module.brittle.backDepth(depth);
});
// clang-format on

namespace engine {

void ReportBackDepth(int depth) {
    static int reported = 0;
    if (depth == reported) return;
    reported = depth;
    brittle_page_back_depth(depth);
}

}  // namespace engine

// The player went back over one of the page's entries: the back key goes down and up, in the next frames.
extern "C" EMSCRIPTEN_KEEPALIVE void brittle_history_back() {
    if (engine::InputManager* input = engine::InputManager::Current()) {
        input->Post(engine::InputEvent::KeyChange(engine::Key::Escape, true));
        input->Post(engine::InputEvent::KeyChange(engine::Key::Escape, false));
    }
}
