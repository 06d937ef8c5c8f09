#pragma once
// Internal: SDL's events as the InputManager's events. Only the input module includes this.

#include <vector>

#include "platform/input/InputEvent.h"

union SDL_Event;

namespace engine {

// Where the window is, to turn SDL's coordinates into screen pixels from the bottom-left: the window's size
// in SDL's coordinates (points for the mouse) and the screen's size in pixels.
struct SdlCoordinates {
    int windowWidth = 1, windowHeight = 1;
    int screenWidth = 1, screenHeight = 1;
};

// Appends what the event means for input (nothing for events that do not concern it).
void TranslateSdlEvent(const SDL_Event& event, const SdlCoordinates& where, std::vector<InputEvent>& out);

}  // namespace engine
