/*
 * Drives a real motor through SDL: a haptic device that is no joystick or, failing that, a game
 * controller with rumble. Refresh picks the device, leaving at most one of mHaptic and mController
 * set, and the pulse methods branch on that. SDL times each pulse, so the pattern times passed in
 * go unused.
 */
#include "SdlHaptics.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {
namespace {
// SDL's names may be null.
const char* Text(const char* name) {
    return name ? name : "?";
}
}  // namespace

SdlHaptics::SdlHaptics() {
    mInitialized = SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) == 0;
    if (!mInitialized) {
        Log::Warning("Haptics: unavailable ({}); vibration is off", SDL_GetError());
        return;
    }
    Refresh();
}

SdlHaptics::~SdlHaptics() {
    Close();
    if (mInitialized) SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
}

void SdlHaptics::Close() {
    if (mHaptic) SDL_HapticClose(mHaptic);
    if (mController) SDL_GameControllerClose(mController);
    mHaptic = nullptr;
    mController = nullptr;
}

void SdlHaptics::Refresh() {
    if (!mInitialized) return;
    // Must come before Close: stopping the motor needs the device that is still open.
    Cancel();
    Close();
    // A phone's vibrator is a haptic device that is no joystick (a haptic device named like a joystick is
    // that joystick's motor); controllers are driven as controllers, below.
    for (int i = 0; i < SDL_NumHaptics() && !mHaptic; ++i) {
        const char* name = SDL_HapticName(i);
        bool joystick = false;
        // A device without a name skips this search and is tried as a vibrator.
        for (int j = 0; j < SDL_NumJoysticks() && name; ++j) {
            const char* js = SDL_JoystickNameForIndex(j);
            joystick = joystick || (js && SDL_strcmp(js, name) == 0);
        }
        if (joystick) continue;
        SDL_Haptic* h = SDL_HapticOpen(i);
        // SDL needs the rumble set up before SDL_HapticRumblePlay can work; a device that fails
        // here is closed and the search goes on.
        if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            mHaptic = h;
        } else if (h) {
            SDL_HapticClose(h);
        }
    }
    for (int j = 0; j < SDL_NumJoysticks() && !mHaptic && !mController; ++j) {
        if (!SDL_IsGameController(j)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(j);
        if (c && SDL_GameControllerHasRumble(c)) {
            mController = c;
        } else if (c) {
            SDL_GameControllerClose(c);
        }
    }
    if (mHaptic) Log::Info("Haptics: vibrator \"{}\"", Text(SDL_HapticName(SDL_HapticIndex(mHaptic))));
    if (mController) Log::Info("Haptics: rumble of \"{}\"", Text(SDL_GameControllerName(mController)));
}

bool SdlHaptics::CanVibrate() const {
    if (mHaptic) return true;
    // A controller can be unplugged while still open; Vibrate then returns without starting a
    // pattern.
    return mController && SDL_GameControllerGetAttached(mController);
}

void SdlHaptics::StartPulse(double, int64_t ms) {
    // Capped before narrowing, as a plain cast would wrap: 4294967396 ms would become 100 ms.
    const Uint32 length = Uint32(std::min<int64_t>(ms, 0x7fffffff));
    if (mHaptic) {
        SDL_HapticRumblePlay(mHaptic, 1.0f, length);
    } else if (mController) {
        SDL_GameControllerRumble(mController, 0xFFFF, 0xFFFF, length);
    }
}

void SdlHaptics::StopMotor(double) {
    if (mHaptic) {
        SDL_HapticRumbleStop(mHaptic);
    } else if (mController) {
        // A new rumble call replaces the running one, so zero strength stops it.
        SDL_GameControllerRumble(mController, 0, 0, 0);
    }
}

}  // namespace engine
