// The bounds of the catalogue's numbers: a sound catalogue whose first Bomb level (and first Time level)
// gets the fuzzer's "coins", "hits" and "time" values, written as JSON texts of any kind (numbers of any
// size, fractions, exponents, strings, arrays, a member given twice). Whatever they are, the check says so
// in single lines, and a catalogue the check passes gives levels whose numbers the game can show and play:
// coins 0..kMaxLevelCoins, a Bomb level 1..kMaxBombHits taps, a Time level a limit in (0, kMaxLevelSeconds].
// Input: the three value texts separated by '\n' (a missing one leaves the member out).

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/core/ContentCheck.h"
#include "game/core/LevelInfo.h"
#include "platform/json/Json.h"
#include "platform/resources/Resources.h"

namespace {

std::string gLevels, gOthers[6];
const char* const kOthers[] = {"objects", "hammers", "treasures", "gems", "levels-order", "strings"};

// The level entries of the shipped catalogue, with the first Bomb and the first Time level marked.
std::string Spoiled(const std::string& coins, const std::string& hits, const std::string& time) {
    std::string levels = gLevels;
    auto put = [&levels](const std::string& marker, const std::string& member, const std::string& value,
                         bool present) {
        const std::size_t at = levels.find(marker);
        if (at == std::string::npos) std::abort();
        levels.replace(at, marker.size(), present ? "\"" + member + "\": " + value + "," : "");
    };
    put("\"@coins@\": 0,", "coins", coins, !coins.empty());
    put("\"@hits@\": 0,", "hits", hits, !hits.empty());
    put("\"@time@\": 0,", "time", time, !time.empty());
    return levels;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Resources::SetContentRoot(BRITTLE_SOURCE_DIR "/content");
    gLevels = *engine::Resources::LoadText("levels");
    for (int i = 0; i < 6; ++i) gOthers[i] = *engine::Resources::LoadText(kOthers[i]);
    // Markers in place of the first Bomb level's coins and hits and the first Time level's time.
    auto mark = [](const std::string& kind, const std::string& member, const std::string& marker) {
        const std::size_t level = gLevels.find("\"kind\": \"" + kind + "\"");
        const std::size_t at = gLevels.find("\"" + member + "\":", level);
        const std::size_t end = gLevels.find(',', at);
        if (level == std::string::npos || at == std::string::npos || end == std::string::npos) std::abort();
        gLevels.replace(at, end + 1 - at, "\"" + marker + "\": 0,");
    };
    mark("Bomb", "coins", "@coins@");
    mark("Bomb", "hits", "@hits@");
    mark("Time", "time", "@time@");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::string values[3];
    for (std::string& value : values) {
        const std::size_t end = rest.find('\n');
        value = std::string(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    const std::string levels = Spoiled(values[0], values[1], values[2]);
    const std::vector<std::string> problems = brittle::CheckCatalogue([&](std::string_view name) {
        if (name == "levels") return std::optional<std::string>(levels);
        for (int i = 0; i < 6; ++i)
            if (name == kOthers[i]) return std::optional<std::string>(gOthers[i]);
        return std::optional<std::string>();
    });
    for (const std::string& p : problems)
        if (p.empty() || p.find('\n') != std::string::npos) std::abort();
    if (!problems.empty()) return 0;
    // Passed: every level's numbers are within what the game shows and plays.
    const engine::JsonNode entries = engine::JsonNode::Parse(levels)["levels"];
    if (entries.Count() == 0) std::abort();
    for (int i = 0; i < entries.Count(); ++i) {
        const brittle::LevelInfo info(entries[i]);
        if (info.coins < 0 || info.coins > brittle::kMaxLevelCoins) std::abort();
        if (info.kind == brittle::LevelKind::Bomb &&
            (info.hitsCount < 1 || info.hitsCount > brittle::kMaxBombHits))
            std::abort();
        if (info.kind == brittle::LevelKind::Time &&
            !(info.time > 0 && std::isfinite(info.time) && info.time <= brittle::kMaxLevelSeconds))
            std::abort();
    }
    return 0;
}
