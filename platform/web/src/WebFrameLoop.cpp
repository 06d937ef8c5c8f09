// The browser's frame loop (see platform/core/FrameLoop.h): one frame per animation frame of the page.
#include <emscripten/emscripten.h>

#include "platform/core/FrameLoop.h"

// clang-format off
EM_JS(void, brittle_page_frame_drawn, (), {
    if (Module.brittle && Module.brittle.frameDrawn) Module.brittle.frameDrawn();
});
// The loop starts by unwinding the program's call (a JavaScript exception through its wasm frames). Every
// frame on the way that has something to clean up catches it and first sets the stack pointer back to
// where that frame began, which hands the stack of its callees (the locals the frames use) to whatever runs
// next. So, once main has unwound and before anything else runs, the stack pointer goes back to where the
// loop was started: the callers' locals stay below it for as long as the page lives.
EM_JS(void, brittle_keep_callers_stack, (), {
    var kept = stackSave();
    addOnPostRun(function() { stackRestore(kept); });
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
    brittle_keep_callers_stack();
    // 0: the browser's animation frames pace the game; true: the call never returns (it unwinds).
    emscripten_set_main_loop(&RunOneFrame, 0, true);
}

}  // namespace engine
