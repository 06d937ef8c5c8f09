#pragma once
// The language the player set on the device, from the system's preferred locales.

#include <optional>
#include <string>

namespace engine {

class DeviceLanguage {
public:
    // The first two-letter language code of the preferred locales, lower-cased ("ru" for ru_RU). Asked once
    // and cached; needs no SDL_Init. When the system names no such locale or the query fails, the failure
    // is logged (once) and the result is the empty text.
    static std::string Get();

    // Replaces the system's answer until ResetForTests: a value stands for the language of the device's
    // only locale (normalised as the system's would be), an empty optional for a failing query.
    static void SetForTests(std::optional<std::string> language);
    // Forgets the override and the cached answer; the next Get asks the system again.
    static void ResetForTests();
};

}  // namespace engine
