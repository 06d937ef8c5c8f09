// The browser's frame loop (see platform/core/FrameLoop.h): one frame per animation frame of the page.
#include <emscripten/emscripten.h>

#include "platform/core/FrameLoop.h"

// clang-format off
EM_JS(void, brittle_page_frame_drawn, (), {
    if (Module.brittle && Module.brittle.frameDrawn) Module.brittle.frameDrawn();
});
// clang-format on

namespace engine {
namespace {

std::function<bool()>& Frame() {
    static std::function<bool()> frame;
    return frame;
}

void RunOneFrame() {
    static bool first = true;
    if (!Frame()()) {
        emscripten_cancel_main_loop();
        return;
    }
    if (first) brittle_page_frame_drawn();  // the page takes its loading bar away
    first = false;
}

}  // namespace

void RunFrameLoop(std::function<bool()> frame, std::function<int()>) {
    Frame() = std::move(frame);
    // 0: the browser's animation frames pace the game; true: the caller's stack is kept for the frames.
    emscripten_set_main_loop(&RunOneFrame, 0, true);
}

}  // namespace engine
