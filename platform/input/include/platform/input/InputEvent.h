#pragma once
// One input event as the platform layer (or a test) hands it to the InputManager. Positions are pixels from
// the bottom-left of the screen.

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace engine {

struct InputEvent {
    enum class Type {
        MouseMove,    // position
        MouseButton,  // button, down, position
        MouseWheel,   // scroll
        Touch,        // finger, touch, position
        Key,          // key, down
        FocusLost,    // every touch is cancelled, every held key and button goes up
    };
    enum class TouchAction { Down, Move, Up, Cancel };

    Type type = Type::MouseMove;
    Vector2 position{0.0f};
    Vector2 scroll{0.0f};
    int button = 0;
    bool down = false;
    Key key = Key::None;
    int64_t finger = 0;  // the platform's finger number; any value, unique among fingers that are down
    TouchAction touch = TouchAction::Down;

    static InputEvent MouseMove(Vector2 position) {
        InputEvent e;
        e.type = Type::MouseMove;
        e.position = position;
        return e;
    }
    static InputEvent MouseButton(int button, bool down, Vector2 position) {
        InputEvent e;
        e.type = Type::MouseButton;
        e.button = button;
        e.down = down;
        e.position = position;
        return e;
    }
    static InputEvent MouseWheel(Vector2 scroll) {
        InputEvent e;
        e.type = Type::MouseWheel;
        e.scroll = scroll;
        return e;
    }
    static InputEvent Finger(TouchAction action, int64_t finger, Vector2 position) {
        InputEvent e;
        e.type = Type::Touch;
        e.touch = action;
        e.finger = finger;
        e.position = position;
        return e;
    }
    static InputEvent KeyChange(Key key, bool down) {
        InputEvent e;
        e.type = Type::Key;
        e.key = key;
        e.down = down;
        return e;
    }
    static InputEvent LostFocus() {
        InputEvent e;
        e.type = Type::FocusLost;
        return e;
    }
};

}  // namespace engine
