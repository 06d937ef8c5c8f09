#pragma once
// This frame's input, read by game code through static accessors: touches, the mouse and the keys.
//
//   if (engine::Input::GetMouseButtonDown(0)) Strike(engine::Input::mousePosition());
//   for (const engine::Touch& t : engine::Input::touches()) ...
//   if (engine::Input::GetKeyDown(engine::Key::Escape)) CloseTopWindow();   // the back key
//
// The state is made once per frame, in the frame's input step, by the engine's InputManager
// (InputManager.h) from the window's events and from scripted input; it reads the same for the whole frame.
// Without an InputManager (a bare engine in a unit test) nothing is ever pressed and there are no touches.
//
// Positions are pixels from the bottom-left of the screen (Screen.h), like everything on screen.
// "Went down" and "went up" hold for exactly one frame each; a press and release that fall into one frame are
// spread over two frames (down in the first, up in the next), so neither is lost.
//
// Touches and the mouse are kept apart: the mouse never makes touches, so on a computer the only touches
// are those of a real touch screen (the game simulates touches from the mouse itself). A touch does drive
// mouse button 0 while simulateMouseWithTouches is on: the first finger down is then also the pointer,
// as a pointer-driven game expects on a phone.
//
// The back key is Key::Escape: the Escape key on a computer, the system back button on a phone.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

enum class TouchPhase {
    Began = 0,       // the finger touched the screen this frame
    Moved = 1,       // it moved this frame
    Stationary = 2,  // it is down and did not move this frame
    Ended = 3,       // it left the screen this frame; the touch is gone next frame
    Canceled = 4,    // the system took it away (the app lost the focus); gone next frame
};

struct Touch {
    // Small and stable while the finger is down: the lowest number no other present touch has.
    int fingerId = 0;
    Vector2 position{0.0f};       // pixels from the bottom-left
    Vector2 deltaPosition{0.0f};  // movement since the previous frame, pixels
    TouchPhase phase = TouchPhase::Began;
};

// Keys the game and its tools may ask for, by value or by name. Names are matched without regard to case;
// "Back" is another name for Escape and "Enter" for Return.
// clang-format off
enum class Key : uint8_t {
    None,
    Escape, Space, Return, Tab, Backspace, Delete,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,  // names "0".."9"
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

inline constexpr int kKeyCount = static_cast<int>(Key::Count);
inline constexpr int kMouseButtonCount = 3;  // 0 left, 1 right, 2 middle

std::optional<Key> KeyFromName(std::string_view name);
// "Escape", "LeftShift", "A", "0", "F1"...; "" for Key::None.
const char* KeyName(Key key);

class Input {
public:
    static int touchCount();
    // The touch at an index of this frame's list (in the order the fingers went down); a default touch
    // when the index is out of range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // Where the mouse (or, with simulateMouseWithTouches, the first finger) is; z is 0.
    static Vector3 mousePosition();
    // Wheel movement this frame (y: away from the player is positive).
    static Vector2 mouseScrollDelta();
    // Buttons 0 left, 1 right, 2 middle; other numbers read as not pressed.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    // By name; an unknown name reads as not pressed and logs one warning per name.
    static bool GetKeyDown(std::string_view name);
    static bool GetKey(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKeyDown();  // a key or a mouse button went down this frame
    static bool backKeyDown() { return GetKeyDown(Key::Escape); }

    // On: the first finger down also presses, moves and releases mouse button 0.
    static inline bool simulateMouseWithTouches = true;
};

}  // namespace engine
