#pragma once
// The content rules of the string resources, checked without building anything, so start-up can name
// every fault at once and refuse to go on. Each problem is one line that names the file, the entry (counted
// from 0, the position in its array) and what is wrong:
//   strings.json: entry 12: no "key"
//   strings-gdpr.json: entry 2: key "GDPR_Title" is already used by strings.json entry 40
//
// Rules: both resources exist and are JSON objects; "strings" has "languages", an array of distinct
// two-letter lower-case codes; both have a "strings" array of objects, not empty in "strings"; every entry
// has a non-empty text "key" and only text members besides it; no key occurs twice across both resources;
// every byte of both resources is well-formed UTF-8.

#include <optional>
#include <string>
#include <vector>

namespace brittle {

// Resource names, as LoadTextResource takes them.
inline constexpr const char* kStringsResource = "strings";
inline constexpr const char* kStringsGdprResource = "strings-gdpr";

// Loads both resources from the content root and checks them. Empty when the content is sound.
std::vector<std::string> CheckStringResources();
// Checks the given resource texts; nothing stands for a resource that could not be loaded.
std::vector<std::string> CheckStringResources(const std::optional<std::string>& strings,
                                              const std::optional<std::string>& stringsGdpr);

// Every key the game's code and layouts ask the string table for (a test reads the sources for them).
const std::vector<std::string>& StringKeysTheGameAsksFor();
// One line for each of those keys that neither resource holds:
//   strings.json: has no "Level_Title", which the game shows
std::vector<std::string> CheckAskedStringKeys(const std::optional<std::string>& strings,
                                              const std::optional<std::string>& stringsGdpr);

}  // namespace brittle
