/*
 * Reports the kind of machine, chosen at compile time unless a test has set an override, and the
 * platform name that SDL gives.
 */
#include "platform/device/Device.h"

#include <SDL2/SDL.h>

#include <optional>

namespace engine {
namespace {

// Empty means no override, in which case type() falls back to kBuiltFor.
std::optional<DeviceType>& Pretended() {
    static std::optional<DeviceType> value;
    return value;
}

constexpr DeviceType kBuiltFor =
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    DeviceType::Phone;
#else
    DeviceType::Computer;
#endif

}  // namespace

DeviceType Device::type() {
    return Pretended().value_or(kBuiltFor);
}

const char* Device::platformName() {
    return SDL_GetPlatform();
}

void Device::SetTypeForTesting(DeviceType value) {
    Pretended() = value;
}

void Device::ResetType() {
    Pretended().reset();
}

}  // namespace engine
