#pragma once
// One text in several languages: a string of the game's string table, or a localized name of a catalogue
// record. Shown in the current language, with English as the fallback.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json/Json.h"

namespace brittle {

class LocalizedString {
public:
    // Language code -> text, in the order the resource gave them (the order GetJSON writes them back).
    using Values = std::vector<std::pair<std::string, std::string>>;

    LocalizedString() = default;
    // Reads an entry object: the member "key" is the key, taken unchanged; every other member is a language
    // code and its text. Each no-break space (U+00A0) in a text becomes a plain space, and the "hi" text is
    // rewritten for the game's Devanagari font (HindiCorrector) — once, here, not at each display.
    // A node that is no object gives an empty string.
    explicit LocalizedString(const engine::JsonNode& node);

    // The text in the current language; else the "en" text; else the empty text.
    std::string ToString() const;
    operator std::string() const { return ToString(); }

    // The text for a language code, or the empty text.
    std::string GetValue(std::string_view language) const;
    // Sets or replaces the text of a language code; a new code goes at the end.
    void SetValue(std::string_view language, std::string_view text);

    // The compact object form the constructor reads back: {"key":"...","en":"...",...}, key only when set,
    // languages in order, every name and text JSON-escaped.
    std::string GetJSON() const;

    std::string key;
    Values values;
};

}  // namespace brittle
