/*
 * Builds the string table from the two resources and looks texts up in it. Init checks the loaded
 * texts first and logs what is wrong, then fills the table from those same texts, skipping entries
 * without a key. Get hands out copies, so changing a result leaves the table as it is.
 */
#include "game/localization/Strings.h"

#include "game/localization/Localizing.h"
#include "game/localization/StringResourceCheck.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/resources/Resources.h"

namespace brittle {

std::map<std::string, LocalizedString, std::less<>> Strings::strings;
std::vector<std::string> Strings::mProblems;

namespace {

void AddEntries(const engine::JsonNode& entries) {
    for (int i = 0; i < entries.Count(); ++i) {
        LocalizedString text(entries[i]);
        if (text.key.empty()) continue;
        // A duplicated key is a content problem reported by the check; the first entry stays.
        Strings::strings.emplace(text.key, std::move(text));
    }
}

}  // namespace

void Strings::Init() {
    std::optional<std::string> main = engine::Resources::LoadText(kStringsResource);
    std::optional<std::string> gdpr = engine::Resources::LoadText(kStringsGdprResource);
    mProblems = CheckStringResources(main, gdpr);
    for (const std::string& problem : mProblems) engine::Log::Error("Strings: {}", problem);

    strings.clear();
    // A missing resource becomes an empty node, so the steps below find nothing to add.
    engine::JsonNode root = main ? engine::JsonNode::Parse(*main) : engine::JsonNode();
    engine::JsonNode languages = root["languages"];
    for (int i = 0; i < languages.Count(); ++i)
        Localizing::availableLanguages.push_back(languages[i].AsString());
    // These entries go in before those of the second resource, so for a key in both the main text
    // wins.
    AddEntries(root["strings"]);
    AddEntries(gdpr ? engine::JsonNode::Parse(*gdpr)["strings"] : engine::JsonNode());
}

LocalizedString Strings::Get(std::string_view key) {
    auto it = strings.find(key);
    return it != strings.end() ? it->second : LocalizedString();
}

}  // namespace brittle
