/*
 * Translates one SDL event into at most one InputEvent, appended to the caller's list; events of
 * no interest add nothing. It keeps no state between calls. Positions become screen pixels from
 * the bottom-left, using the sizes the caller passes in, which must be those valid for this event.
 */
#include "SdlInputEvents.h"

#include <SDL2/SDL.h>

namespace engine {
namespace {

// The three ranges rely on Key listing letters, digits and function keys in the same order as SDL:
// SDLK_c is SDLK_a + 2 and gives Key::A + 2. These are keycodes, so letters follow the user's
// keyboard layout.
Key KeyOf(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return Key(int(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return Key(int(Key::Alpha0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return Key(int(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;  // the phone's back button is the back key
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        default:
            return Key::None;
    }
}

// SDL counts left, middle, right from 1, while here right is 1 and middle is 2, so subtracting one
// would swap those two. Further buttons give -1.
int ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// SDL's mouse coordinates are window points from the top-left.
Vector2 MousePixels(int x, int y, const SdlCoordinates& w) {
    // Window points and screen pixels can differ. For a window of 800 x 600 and a screen of 1600 x
    // 1200, the point (100, 150) becomes (200, 900). A width or height of 0 is taken as 1 to avoid
    // dividing by zero.
    float sx = float(w.screenWidth) / float(w.windowWidth > 0 ? w.windowWidth : 1);
    float sy = float(w.screenHeight) / float(w.windowHeight > 0 ? w.windowHeight : 1);
    return {float(x) * sx, float(w.screenHeight) - float(y) * sy};
}

// SDL's touch coordinates are fractions of the window from the top-left.
Vector2 TouchPixels(float x, float y, const SdlCoordinates& w) {
    // Fractions need only the screen size: y = 0.25 on a screen 1000 pixels high is 750 from the
    // bottom.
    return {x * float(w.screenWidth), (1.0f - y) * float(w.screenHeight)};
}

// One number per finger over every touch device.
int64_t FingerOf(const SDL_TouchFingerEvent& f) {
    // Shifted as unsigned, since device ids may be negative or large. Device 1 with finger 3 gives
    // 1048576 ^ 3 = 1048579.
    return int64_t((uint64_t(f.touchId) << 20) ^ uint64_t(f.fingerId));
}

}  // namespace

void TranslateSdlEvent(const SDL_Event& event, const SdlCoordinates& where, std::vector<InputEvent>& out) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;  // never a touch's echo
            out.push_back(InputEvent::MouseMove(MousePixels(event.motion.x, event.motion.y, where)));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // InputManager presses button 0 for the first finger itself; SDL's imitation of the
            // same tap would be a second source for that button.
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            int button = ButtonOf(event.button.button);
            if (button < 0) return;
            out.push_back(InputEvent::MouseButton(button, event.type == SDL_MOUSEBUTTONDOWN,
                                                  MousePixels(event.button.x, event.button.y, where)));
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            // With flipped scrolling SDL reports the opposite sign, so multiplying by -1 gives
            // both settings the same meaning: a flipped y of 1 becomes -1.
            float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            out.push_back(InputEvent::MouseWheel(Vector2(float(event.wheel.x), float(event.wheel.y)) * sign));
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            InputEvent::TouchAction action = event.type == SDL_FINGERDOWN ? InputEvent::TouchAction::Down
                                             : event.type == SDL_FINGERUP ? InputEvent::TouchAction::Up
                                                                          : InputEvent::TouchAction::Move;
            out.push_back(InputEvent::Finger(action, FingerOf(event.tfinger),
                                             TouchPixels(event.tfinger.x, event.tfinger.y, where)));
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) return;  // held keys repeat; the state already says "held"
            Key key = KeyOf(event.key.keysym.sym);
            // Keys without a counterpart are dropped here, so they never reach the manager.
            if (key != Key::None) out.push_back(InputEvent::KeyChange(key, event.type == SDL_KEYDOWN));
            return;
        }
        case SDL_WINDOWEVENT:
            // Once focus is gone the releases may go to another window, and held keys would stay
            // down without this event.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.push_back(InputEvent::LostFocus());
            return;
        // Going to the background gets the same treatment: live touches are canceled, held keys
        // and buttons released.
        case SDL_APP_WILLENTERBACKGROUND:
            out.push_back(InputEvent::LostFocus());
            return;
        default:
            return;
    }
}

}  // namespace engine
