/*
 * Turns one JSON entry into a list of language texts and picks one of them at display. Spaces and
 * Hindi text are converted while the entry is read, so the lookups return the stored text as it
 * is; a text passed straight to SetValue goes in unconverted.
 */
#include "game/localization/LocalizedString.h"

#include "game/localization/HindiCorrector.h"
#include "game/localization/Localizing.h"

namespace brittle {

namespace {

// U+00A0 in UTF-8; translators use it to keep numbers together, but the game's fonts lay out plain spaces.
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

std::string CleanSpaces(std::string text) {
    for (std::size_t at = text.find(kNoBreakSpace); at != std::string::npos;
         at = text.find(kNoBreakSpace, at)) {
        text.replace(at, kNoBreakSpace.size(), " ");
        // The match was two bytes and is now one, so the next search starts just behind the new
        // space: after a match at 4 it resumes at 5.
        ++at;
    }
    return text;
}

}  // namespace

LocalizedString::LocalizedString(const engine::JsonNode& node) {
    if (!node.IsObject()) return;
    for (const std::string& name : node.MemberNames()) {
        if (name == "key") {
            key = node[name].AsString();
            continue;
        }
        std::string text = CleanSpaces(node[name].AsString());
        if (name == "hi") text = HindiCorrector::Correct(text);
        SetValue(name, text);
    }
}

std::string LocalizedString::ToString() const {
    // A text that is present but empty is returned too; the fallback applies only when the current
    // language has no entry.
    for (const auto& [language, text] : values)
        if (language == Localizing::currentLanguage()) return text;
    return GetValue(Localizing::defaultLanguage());
}

std::string LocalizedString::GetValue(std::string_view language) const {
    for (const auto& [code, text] : values)
        if (code == language) return text;
    return {};
}

void LocalizedString::SetValue(std::string_view language, std::string_view text) {
    for (auto& [code, value] : values) {
        if (code == language) {
            value.assign(text);
            return;
        }
    }
    values.emplace_back(std::string(language), std::string(text));
}

std::string LocalizedString::GetJSON() const {
    std::string out = "{";
    bool first = true;
    // Without a key, first stays true, so the first language gets no leading comma.
    if (!key.empty()) {
        out += "\"key\":";
        engine::json::AppendQuoted(out, key);
        first = false;
    }
    for (const auto& [language, text] : values) {
        if (!first) out += ',';
        first = false;
        engine::json::AppendQuoted(out, language);
        out += ':';
        engine::json::AppendQuoted(out, text);
    }
    out += '}';
    return out;
}

}  // namespace brittle
