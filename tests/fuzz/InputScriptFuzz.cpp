// The --input script reader: any text gives actions in range or one line of error, and the actions schedule
// into the input system without overflow.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/input/InputManager.h"
#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::InputScript script = engine::ParseInputScript(text, "fuzz.txt");
    if (!script.error.empty()) {
        if (!script.actions.empty() || script.error.find('\n') != std::string::npos ||
            script.error.size() > 600) {
            std::fprintf(stderr, "error line of %zu bytes: %.300s\n", script.error.size(),
                         script.error.c_str());
            std::abort();
        }
        return 0;
    }
    for (const engine::InputAction& a : script.actions)
        if (a.frame < 1 || a.frame > engine::kMaxFrame || !(a.position.x >= 0) || !(a.position.y >= 0))
            std::abort();
    engine::InputManager manager;
    manager.Schedule(script.actions);
    return 0;
}
