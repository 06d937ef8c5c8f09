/*
 * Chooses the current language at start-up and lets callers replace it later. Init fills the list
 * of languages through Strings and then tests the stored or device code against it.
 * SetCurrentLanguage tests against the same list, so it accepts no new code while the list is
 * empty.
 */
#include "game/localization/Localizing.h"

#include <algorithm>
#include <array>

#include "game/localization/Strings.h"
#include "platform/device/DeviceLanguage.h"
#include "platform/store/KeyValueStore.h"

namespace brittle {

std::vector<std::string> Localizing::availableLanguages;
engine::Event<> Localizing::OnLanguageChange;
std::string Localizing::mCurrentLanguage = "en";

namespace {

bool IsAvailable(std::string_view language) {
    const auto& list = Localizing::availableLanguages;
    return std::find(list.begin(), list.end(), language) != list.end();
}

}  // namespace

void Localizing::Init() {
    // Strings::Init appends to this list, so a second Init would otherwise list the languages
    // twice.
    availableLanguages.clear();
    Strings::Init();
    std::string language = engine::Store().GetString(LOCALIZING_VAR_NAME);
    if (language.empty()) language = GetAndroidLanguage();
    // When a stored code is not in the list, the device's language is not tried instead.
    if (IsAvailable(language)) mCurrentLanguage = language;
}

void Localizing::SetCurrentLanguage(std::string_view language) {
    if (language == mCurrentLanguage || !IsAvailable(language)) return;
    mCurrentLanguage.assign(language);
    // Stored before the handlers run, so they find the new language both current and stored.
    engine::Store().SetText(LOCALIZING_VAR_NAME, mCurrentLanguage);
    OnLanguageChange.Invoke();
}

std::string Localizing::nextLanguage() {
    if (availableLanguages.empty()) return {};
    auto it = std::find(availableLanguages.begin(), availableLanguages.end(), mCurrentLanguage);
    // The increment runs only when the current language was found; with en, ru and current ru it
    // reaches the end and gives en.
    if (it == availableLanguages.end() || ++it == availableLanguages.end()) return availableLanguages.front();
    return *it;
}

std::string Localizing::GetAndroidLanguage() {
    return engine::DeviceLanguage::Get();
}

std::string Localizing::GetSystemLanguage() {
    // The languages the game can name; Chinese in every script is "zh".
    static constexpr std::array<std::string_view, 9> kKnown = {"zh", "en", "fr", "de", "ja",
                                                               "ko", "pt", "ru", "es"};
    std::string device = engine::DeviceLanguage::Get();
    for (std::string_view code : kKnown)
        if (device == code) return device;
    return {};
}

void Localizing::ResetForTests() {
    availableLanguages.clear();
    mCurrentLanguage = "en";
    OnLanguageChange.Clear();
}

}  // namespace brittle
