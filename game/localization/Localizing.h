#pragma once
// The available languages and the current one. Filled once by Init() at start-up (the string table comes
// with it); afterwards only the current language changes, through SetCurrentLanguage, each real change
// stored at once under "Language" and announced once by OnLanguageChange.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"

namespace brittle {

class Localizing {
public:
    static constexpr std::string_view LOCALIZING_VAR_NAME = "Language";

    // Language codes in resource order; filled by Strings::Init().
    static std::vector<std::string> availableLanguages;
    // Raised after each change of the current language, synchronously, in subscription order.
    static engine::Event<> OnLanguageChange;

    // Reads the string resources (Strings::Init), then takes the stored language, or the device's when none
    // is stored, as current when it is available — without storing it and without a notification.
    // Otherwise the current language stays what it was ("en" at start).
    static void Init();

    static const std::string& currentLanguage() { return mCurrentLanguage; }
    // Does nothing when the code equals the current one or is not available; otherwise makes it current,
    // stores it under "Language", then raises OnLanguageChange.
    static void SetCurrentLanguage(std::string_view language);
    static std::string defaultLanguage() { return "en"; }
    // The language after the current one in availableLanguages, wrapping to the first; the first when the
    // current one is not in the list; the empty text when the list is empty.
    static std::string nextLanguage();

    // The device's two-letter language code; the empty text when the device cannot tell (the failure is
    // logged by the device-language service).
    static std::string GetAndroidLanguage();
    // The device language mapped to the languages the game knows by name: zh, en, fr, de, ja, ko, pt, ru,
    // es; any other gives the empty text. Start-up does not use it.
    static std::string GetSystemLanguage();

    // Back to the state before Init (tests only): no languages, "en", no subscribers.
    static void ResetForTests();

private:
    static std::string mCurrentLanguage;
};

}  // namespace brittle
