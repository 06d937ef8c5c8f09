// brittle_levels_order: prints the level order of the catalogue as the game draws it
// (LevelsRandomizer::Randomize: the five opening levels, then every other level such that an object does
// not come back among the last ceil(2n/3) placed objects and a kind not among the last 3 placed kinds), in
// the form of the "levels-order" resource.
//
//   brittle_levels_order [--seed N] CONTENT_DIR > content/resources/levels-order.json
//   brittle_levels_order --search COUNT CONTENT_DIR    which of the seeds 1..COUNT spaces the order best
//
// The default seed is the one --search 2000 chose for the shipped catalogue: the order in which the fewest
// levels come back early (an object within the last ceil(2n/3) levels, a kind within the last 3, counted
// around the loop, as the order starts again after its last level). Draw again with --search after changing
// the catalogue; the test of the shipped order then names the seed to record here.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Info.h"
#include "game/core/LevelKind.h"
#include "game/localization/Localizing.h"
#include "game/profile/LevelsRandomizer.h"
#include "game/profile/Profile.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/json/Json.h"
#include "platform/store/KeyValueStore.h"

namespace {

using brittle::LevelsRandomizer;
using brittle::Profile;

constexpr uint64_t kDefaultSeed = 515;

// The order drawn from a seed, as positions in Profile::levels.
std::vector<int32_t> Draw(uint64_t seed, brittle::ContentProblems& problems) {
    engine::Random::InitState(seed);
    LevelsRandomizer::Randomize(&problems);
    return LevelsRandomizer::indexes;
}

// Levels that come back early around the loop: an object among the previous ceil(2n/3) entries, or a
// kind among the previous 3.
int EarlyReturns(const std::vector<int32_t>& order) {
    const int n = int(order.size());
    const int objectGap = LevelsRandomizer::ObjectMemorySize(int32_t(brittle::Info::objects.size()));
    int early = 0;
    for (int i = 0; i < n; ++i) {
        const auto& info = Profile::levels[size_t(order[size_t(i)])]->info;
        bool objectBack = false, kindBack = false;
        for (int back = 1; back <= objectGap && back < n; ++back) {
            const auto& other = Profile::levels[size_t(order[size_t((i - back + n) % n)])]->info;
            objectBack = objectBack || other.objectId == info.objectId;
            kindBack = kindBack || (back <= 3 && other.kind == info.kind);
        }
        early += int(objectBack) + int(kindBack);
    }
    return early;
}

// The resource text: one level per line, valid JSON (the log's form of the order ends every line with a
// comma, which a JSON reader refuses).
std::string ResourceText(const std::vector<int32_t>& order) {
    std::string text = "{\n  \"levels\": [\n";
    for (size_t i = 0; i < order.size(); ++i) {
        const auto& info = Profile::levels[size_t(order[i])]->info;
        text += "    {\"object\": ";
        engine::json::AppendQuoted(text, info.objectId);
        text += ", \"kind\": ";
        engine::json::AppendQuoted(text, brittle::LevelKindName(info.kind));
        text += i + 1 < order.size() ? "},\n" : "}\n";
    }
    return text + "  ]\n}\n";
}

bool ParseNumber(std::string_view text, uint64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

int Usage() {
    std::fprintf(stderr, "usage: brittle_levels_order [--seed N | --search COUNT] CONTENT_DIR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t seed = kDefaultSeed, search = 0;
    std::string contentDir;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if ((arg == "--seed" || arg == "--search") && i + 1 < argc) {
            if (!ParseNumber(argv[++i], arg == "--seed" ? seed : search)) return Usage();
        } else if (contentDir.empty() && !arg.starts_with("--")) {
            contentDir = arg;
        } else {
            return Usage();
        }
    }
    if (contentDir.empty()) return Usage();

    engine::Engine engine;
    engine::SetStore(std::make_unique<engine::MemoryStore>());
    engine::Resources::SetContentRoot(contentDir);
    // Only errors reach the terminal: the randomizer logs every order it draws.
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    brittle::Localizing::Init();
    brittle::ContentProblems problems = brittle::Info::Init();
    if (problems.empty()) problems = Profile::Init();
    // The order resource itself may be the one being redrawn: its faults do not matter here.
    std::erase_if(problems, [](const std::string& p) { return p.starts_with("levels-order.json"); });

    int status = 0;
    if (problems.empty() && search > 0) {
        uint64_t best = 0;
        int fewest = 0;
        for (uint64_t s = 1; s <= search && problems.empty(); ++s) {
            const int early = EarlyReturns(Draw(s, problems));
            if (best == 0 || early < fewest) best = s, fewest = early;
        }
        if (problems.empty()) std::printf("seed %llu: %d early returns\n", (unsigned long long)best, fewest);
    } else if (problems.empty()) {
        const std::vector<int32_t> order = Draw(seed, problems);
        if (problems.empty()) std::fputs(ResourceText(order).c_str(), stdout);
    }
    for (const std::string& p : problems) {
        std::fprintf(stderr, "brittle_levels_order: content: %s\n", p.c_str());
        status = 2;
    }
    engine::SetStore(nullptr);
    return status;
}
