#include "platform/device/DeviceLanguage.h"

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "platform/core/Log.h"

namespace engine {

namespace {

struct State {
    bool overridden = false;
    std::optional<std::string> override;
    bool cached = false;
    std::string language;
};

State& Current() {
    static State state;
    return state;
}

// The code lower-cased when it is two ASCII letters, else empty (three-letter codes such as "fil" have
// no place in the game's two-letter tables).
std::string TwoLetterCode(const char* language) {
    if (language == nullptr) return {};
    std::string code;
    for (const char* c = language; *c != '\0'; ++c) {
        const char lower = (*c >= 'A' && *c <= 'Z') ? char(*c - 'A' + 'a') : *c;
        if (lower < 'a' || lower > 'z' || code.size() == 2) return {};
        code.push_back(lower);
    }
    return code.size() == 2 ? code : std::string();
}

// The language codes the system prefers, in order; nothing when the query fails.
std::optional<std::vector<std::string>> PreferredLanguages(std::string& error) {
    State& state = Current();
    if (state.overridden) {
        if (!state.override) {
            error = "the test override makes the query fail";
            return std::nullopt;
        }
        return std::vector<std::string>{*state.override};
    }
    // SDL keeps the last error of any call; cleared here so a failure below reports its own reason.
    SDL_ClearError();
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) {
        error = SDL_GetError();
        if (error.empty()) error = "the system reports no preferred locale";
        return std::nullopt;
    }
    std::vector<std::string> languages;
    for (const SDL_Locale* l = locales; l->language != nullptr; ++l) languages.emplace_back(l->language);
    SDL_free(locales);
    return languages;
}

// The locale the system's variables give, by their precedence; "" when none is set.
std::string LocaleVariable() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}

// Whether the locale variables name a language at all ("C" and "POSIX" name none).
bool SystemNamesALanguage() {
    const std::string locale = LocaleVariable();
    const std::string base = locale.substr(0, locale.find_first_of(".@"));
    return !base.empty() && base != "C" && base != "POSIX";
}

}  // namespace

std::string DeviceLanguage::Get() {
    State& state = Current();
    if (state.cached) return state.language;
    state.cached = true;
    std::string error;
    auto languages = PreferredLanguages(error);
    if (!languages) {
        // A system with no locale set, or only the plain "C" one, names no language: no fault, the game
        // plays in its default language.
        if (!state.overridden && !SystemNamesALanguage())
            Log::Info("Device language: the system names none ({})", error);
        else
            Log::Warning("Device language unknown: {}", error);
        return state.language = {};
    }
    for (const std::string& language : *languages) {
        std::string code = TwoLetterCode(language.c_str());
        if (!code.empty()) return state.language = code;
    }
    if (!state.overridden && !SystemNamesALanguage())
        Log::Info("Device language: the system names none (its locale is {})", LocaleVariable());
    else
        Log::Warning("Device language unknown: no two-letter language among the {} preferred locales",
                     languages->size());
    return state.language = {};
}

void DeviceLanguage::SetForTests(std::optional<std::string> language) {
    State& state = Current();
    state.overridden = true;
    state.override = std::move(language);
    state.cached = false;
}

void DeviceLanguage::ResetForTests() {
    Current() = State{};
}

}  // namespace engine
