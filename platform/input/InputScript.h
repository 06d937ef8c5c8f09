#pragma once
// Scripted input: what the `--input FILE` option plays, and what tests schedule. One action per line:
//
//   FRAME tap X Y     the pointer goes down at (X, Y) in frame FRAME and up there in frame FRAME + 1
//   FRAME down X Y    the pointer goes down at (X, Y) in frame FRAME (and stays down)
//   FRAME up X Y      the pointer moves to (X, Y) and goes up in frame FRAME
//   FRAME key NAME    the key goes down in frame FRAME and up in frame FRAME + 1 (names: Input.h)
//
// FRAME counts from 1 (the first frame the program runs); X and Y are pixels from the bottom-left of the
// screen, in plain decimal ("12", "540.5"), never negative. Blank lines and lines starting with '#' are
// skipped. Lines need not be in frame order; actions of one frame keep the order of their lines. The pointer
// is a touch (finger 0) on a phone and mouse button 0 on a computer, as the device's own pointer would be.
//
// A line that cannot be read is refused with the file, the line number and what is wrong:
//   input.txt: line 3: expected 'FRAME tap X Y'

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace engine {

struct InputAction {
    enum class Kind { Tap, Down, Up, Key };
    int64_t frame = 1;
    Kind kind = Kind::Tap;
    Vector2 position{0.0f};  // Tap, Down, Up
    engine::Key key = engine::Key::None;
    int line = 0;  // in the script it came from; 0 for actions made in code
};

struct InputScript {
    std::vector<InputAction> actions;  // in line order
    std::string error;                 // empty when every line was read
};

// fileName is only used in messages.
InputScript ParseInputScript(std::string_view text, std::string_view fileName);
// Reads and parses a file; a file that cannot be read is an error naming it.
InputScript LoadInputScript(const std::string& path);

}  // namespace engine
