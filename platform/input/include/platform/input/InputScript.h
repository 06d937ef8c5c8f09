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
// A line that cannot be read is refused with the file, the line number and what is wrong (a bad word is
// quoted in part, escaped):
//   input.txt: line 3: expected 'FRAME tap X Y'
// A script is a regular file of at most kMaxScriptBytes, with lines of at most kMaxLineBytes; frames go up to
// kMaxFrame. A device (/dev/zero), a pipe or a larger file is refused before anything of it is kept.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace engine {

inline constexpr int64_t kMaxFrame = int64_t(1) << 40;  // 580 years at 60 frames a second
inline constexpr std::size_t kMaxScriptBytes = 16u << 20;
inline constexpr std::size_t kMaxLineBytes = 1024;

struct InputAction {
    enum class Kind { Tap, Down, Up, Key };
    int64_t frame = 1;  // 1..kMaxFrame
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
