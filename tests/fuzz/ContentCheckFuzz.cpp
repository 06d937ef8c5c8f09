// The content check on any catalogue: the input is the texts of levels, objects, hammers, treasures, gems,
// levels-order, strings and strings-gdpr separated by 0x1E bytes (a missing part is a missing resource).
// Every problem is one line.

#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/ContentCheck.h"
#include "game/localization/StringResourceCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const char* const kNames[] = {"levels",  "gems",         "hammers", "treasures",
                                         "objects", "levels-order", "strings", "strings-gdpr"};
    std::map<std::string, std::string, std::less<>> texts;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (const char* name : kNames) {
        if (rest.empty()) break;
        const std::size_t end = rest.find('\x1e');
        texts[name] = std::string(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    auto load = [&](std::string_view name) -> std::optional<std::string> {
        auto it = texts.find(name);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    };
    std::vector<std::string> problems = brittle::CheckCatalogue(load);
    const std::vector<std::string> strings =
        brittle::CheckStringResources(load("strings"), load("strings-gdpr"));
    problems.insert(problems.end(), strings.begin(), strings.end());
    for (const std::string& p : problems)
        if (p.empty() || p.find('\n') != std::string::npos || p.find('\0') != std::string::npos) std::abort();
    return 0;
}
