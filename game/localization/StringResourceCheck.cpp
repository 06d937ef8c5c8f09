/*
 * Finds faults in the two string resources and returns each as a line of text, so an empty result
 * means none was found. One routine runs over the main table and then the GDPR table, passing
 * along one map of keys and one problem list, which is how a key used in both is noticed. A fault
 * that leaves nothing further to read ends the pass over that resource; a fault inside one entry
 * does not stop the others. A separate comparison parses the same texts again and looks for the
 * keys the game asks for.
 */
#include "game/localization/StringResourceCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

#include "game/core/LevelKind.h"
#include "platform/core/Excerpt.h"
#include "platform/json/Json.h"
#include "platform/resources/Resources.h"
#include "platform/ui/text/Utf8.h"

namespace brittle {

namespace {

// Where a key was first met, kept so that a later duplicate can point back to it.
struct KeyOwner {
    std::string file;
    int entry;
};

// The size test also rejects the empty text, for which all_of alone would be true. "en" passes;
// "EN" and "eng" do not.
bool IsLanguageCode(const std::string& code) {
    return code.size() == 2 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Line (1-based) of a byte offset, for a message a translator can follow to the broken text.
int LineOf(const std::string& text, std::size_t offset) {
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// Adds to keys and problems without clearing them, so calls that share both act as one check. Each
// early return leaves this resource's remaining keys out of the map.
void CheckResource(const std::string& file, const std::optional<std::string>& text, bool needsLanguages,
                   std::map<std::string, KeyOwner, std::less<>>& keys, std::vector<std::string>& problems) {
    if (!text) {
        problems.push_back(fmt::format("{}: missing", file));
        return;
    }
    // Comes before parsing, so the keys and names quoted in later messages come from well-formed
    // text.
    if (std::size_t bad = engine::FindInvalidUtf8(*text); bad != std::string::npos) {
        problems.push_back(
            fmt::format("{}: invalid UTF-8 at byte {} (line {})", file, bad, LineOf(*text, bad)));
        return;
    }
    std::string error;
    engine::JsonNode root = engine::JsonNode::Parse(*text, &error);
    if (!root) {
        problems.push_back(fmt::format("{}: not JSON: {}", file, error));
        return;
    }
    if (!root.IsObject()) {
        problems.push_back(fmt::format("{}: not a JSON object", file));
        return;
    }

    if (needsLanguages) {
        // A fault in the languages does not return: the entries below are still checked in the
        // same run.
        engine::JsonNode languages = root["languages"];
        if (!languages.IsArray() || languages.Count() == 0) {
            problems.push_back(fmt::format("{}: \"languages\" is not an array of language codes", file));
        } else {
            std::set<std::string> seen;
            for (int i = 0; i < languages.Count(); ++i) {
                engine::JsonNode code = languages[i];
                // Only well-formed codes reach the set, so a bad code listed twice is reported as
                // malformed both times, never as a repeat. For "en", "ru", "en" only the third
                // gives a problem.
                if (!code.IsString() || !IsLanguageCode(code.AsString()))
                    problems.push_back(
                        fmt::format("{}: languages[{}] is not a two-letter lower-case code", file, i));
                else if (!seen.insert(code.AsString()).second)
                    problems.push_back(
                        fmt::format("{}: language \"{}\" is listed twice", file, code.AsString()));
            }
        }
    }

    engine::JsonNode entries = root["strings"];
    if (!entries.IsArray()) {
        problems.push_back(fmt::format("{}: \"strings\" is not an array", file));
        return;
    }
    // An empty array is accepted for the GDPR resource, which is checked with needsLanguages
    // false.
    if (needsLanguages && entries.Count() == 0) {
        problems.push_back(fmt::format("{}: \"strings\" is empty: the game would have no texts", file));
        return;
    }
    for (int i = 0; i < entries.Count(); ++i) {
        const int number = i;  // counted from 0, like every content check
        engine::JsonNode entry = entries[i];
        if (!entry.IsObject()) {
            problems.push_back(fmt::format("{}: entry {}: not an object", file, number));
            continue;
        }
        engine::JsonNode key = entry["key"];
        if (!key.IsString() || key.AsString().empty()) {
            // A duplicate is not stored, so the first owner stays: a key at entries 3, 7 and 9
            // gives two problems, both naming entry 3.
            problems.push_back(fmt::format("{}: entry {}: no \"key\"", file, number));
        } else if (auto it = keys.find(key.AsString()); it != keys.end()) {
            problems.push_back(fmt::format("{}: entry {}: key {} is already used by {} entry {}", file,
                                           number, engine::json::Quote(engine::Excerpt(key.AsString())),
                                           it->second.file, it->second.entry));
        } else {
            keys.emplace(key.AsString(), KeyOwner{file, number});
        }
        // Runs even when the key was faulty, so one entry can yield several problems. An entry
        // with a key and no texts passes.
        for (const std::string& name : entry.MemberNames()) {
            if (name != "key" && !entry[name].IsString())
                problems.push_back(fmt::format("{}: entry {}: the \"{}\" text is not a string", file, number,
                                               engine::Excerpt(name)));
        }
    }
}

}  // namespace

std::vector<std::string> CheckStringResources(const std::optional<std::string>& strings,
                                              const std::optional<std::string>& stringsGdpr) {
    std::vector<std::string> problems;
    std::map<std::string, KeyOwner, std::less<>> keys;
    // The main table goes first, so a key found in both is reported against the GDPR entry.
    CheckResource(std::string(kStringsResource) + ".json", strings, true, keys, problems);
    CheckResource(std::string(kStringsGdprResource) + ".json", stringsGdpr, false, keys, problems);
    return problems;
}

std::vector<std::string> CheckStringResources() {
    return CheckStringResources(engine::Resources::LoadText(kStringsResource),
                                engine::Resources::LoadText(kStringsGdprResource));
}

const std::vector<std::string>& StringKeysTheGameAsksFor() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> keys = [] {
        // The level screen, its panels and indicators; each level kind's task line and lose reason.
        std::vector<std::string> all = {"Level_Title", "Level_Counter"};
        for (const LevelKindRules& rules : kLevelKindRules) all.emplace_back(rules.taskKey);
        all.insert(all.end(), {"WinPanel_Title", "WinPanel_Found", "LosePanel_Title", "LosePanel_TryAgain",
                               "LosePanel_Description"});
        // A kind that cannot be lost adds no lose key, so no text is demanded for it.
        for (const LevelKindRules& rules : kLevelKindRules)
            if (rules.CanBeLost()) all.emplace_back(rules.loseKey);
        all.insert(all.end(),
                   {"Button_Next", "Button_Replay",
                    // The windows.
                    "SettingsWindow_Title", "SettingsWindow_Sound", "SettingsWindow_Music",
                    "SettingsWindow_Vibration", "HammersWindow_Title", "TreasuresWindow_Title",
                    "GemsWindow_Title", "Button_OK", "Button_Yes", "Button_No",
                    // The message dialogs' titles, one per kind ("MessageDialog_" + kind + "Title").
                    "MessageDialog_ErrorTitle", "MessageDialog_GDPRTitle", "MessageDialog_InfoTitle",
                    "MessageDialog_QuestionTitle", "MessageDialog_WarningTitle", "MessageDialog_StoreTitle"});
        return all;
    }();
    return keys;
}

std::vector<std::string> CheckAskedStringKeys(const std::optional<std::string>& strings,
                                              const std::optional<std::string>& stringsGdpr) {
    std::set<std::string, std::less<>> present;
    // Iterates over pointers because a list of the optionals themselves would copy both texts.
    for (const std::optional<std::string>* text : {&strings, &stringsGdpr}) {
        if (!*text) continue;
        const engine::JsonNode entries = engine::JsonNode::Parse(**text)["strings"];
        for (int i = 0; i < entries.Count(); ++i) present.insert(entries[i]["key"].AsString());
    }
    std::vector<std::string> problems;
    // Without this return, a missing main table would add a line for nearly every key. A missing
    // GDPR resource does not stop the comparison.
    if (!strings) return problems;  // a missing table is the string check's to report
    for (const std::string& key : StringKeysTheGameAsksFor())
        if (!present.count(key))
            problems.push_back(std::string(kStringsResource) + ".json: has no \"" + key +
                               "\", which the game shows");
    return problems;
}

}  // namespace brittle
