#pragma once
// The game's string table: every entry of the text resources "strings" and "strings-gdpr" by key.
// Filled once by Init() (called from Localizing::Init) and read-only afterwards.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/localization/LocalizedString.h"

namespace brittle {

class Strings {
public:
    // Every entry of both resources whose key is not empty. Keys are unique across both resources.
    static std::map<std::string, LocalizedString, std::less<>> strings;

    // Loads "strings" (its "languages" go to Localizing::availableLanguages, in order) and "strings-gdpr",
    // and builds the table. Broken content does not stop it: each problem is logged and kept in
    // Problems() (the start-up content check reports them), a missing or unreadable resource adds nothing,
    // and of a duplicated key the first entry stays.
    static void Init();

    // The entry of key; for a key the table lacks, a new empty string (not added), shown as the empty text.
    static LocalizedString Get(std::string_view key);

    // The content problems the last Init() found, in the form of CheckStringResources.
    static const std::vector<std::string>& Problems() { return mProblems; }

private:
    static std::vector<std::string> mProblems;
};

}  // namespace brittle
