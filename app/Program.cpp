#include "app/Program.h"

#include "content/layouts/Scenes.h"
#include "game/core/App.h"
#include "game/core/ContentCheck.h"
#include "game/localization/Localizing.h"
#include "game/localization/StringResourceCheck.h"
#include "platform/core/Engine.h"
#include "platform/device/Folders.h"
#include "platform/physics/PhysicsSimulation.h"
#include "platform/store/SqliteStore.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace brittle {
namespace fs = std::filesystem;

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "brittle: %s\n", message.c_str());
    return 2;
}

// The data folder: the one given, or the player's own. Created when missing.
std::string PrepareDataFolder(const Options& options, std::string& error) {
    std::string dir = options.dataDir.empty() ? engine::DefaultDataFolder() : options.dataDir;
    if (dir.empty()) {
        error = "the system gives no data folder; name one with --data-dir DIR";
        return {};
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        error = "cannot use the data folder " + dir + (ec ? ": " + ec.message() : "");
        return {};
    }
    return dir;
}

}  // namespace

std::vector<std::string> CheckContent() {
    std::vector<std::string> problems = CheckStringResources();
    std::vector<std::string> catalogue =
        CheckCatalogue([](std::string_view name) { return engine::Resources::LoadText(name); });
    problems.insert(problems.end(), catalogue.begin(), catalogue.end());
    return problems;
}

int RunProgram(const Options& options) {
    std::string error;
    const std::string dataDir = PrepareDataFolder(options, error);
    if (dataDir.empty()) return Fail(error);
    engine::Log::SetFile((fs::path(dataDir) / "brittle.log").string());

    const fs::path content =
        options.contentDir.empty() ? fs::path(engine::ExecutableFolder()) / "content" : fs::path(options.contentDir);
    if (!fs::is_directory(content / "resources")) {
        return Fail("no game content in " + content.string() + " (expected a resources folder there)");
    }
    engine::Resources::SetContentRoot(content);

    // Nothing is built from content that breaks a rule: every fault is named, then the program ends.
    std::vector<std::string> problems = CheckContent();
    if (!problems.empty()) {
        for (const std::string& p : problems) std::fprintf(stderr, "brittle: content: %s\n", p.c_str());
        return 2;
    }

    engine::SetStore(std::make_unique<engine::SqliteStore>((fs::path(dataDir) / "store.sqlite").string()));

    engine::Engine engine;
    engine.SetPhysics(std::make_unique<engine::PhysicsSimulation>());  // real physics in every mode
    engine::Random::InitState(options.seed ? *options.seed
                                           : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    RegisterContent();
    if (!engine::SceneManager::LoadFirstScene(kFirstScene)) return Fail("the first scene cannot be built");
    if (!App::startupProblems.empty()) {
        for (const std::string& p : App::startupProblems) std::fprintf(stderr, "brittle: content: %s\n", p.c_str());
        return 2;
    }

    int64_t frame = 0;
    bool languageSet = options.language.empty();
    while (!engine.quitRequested() && (!options.frames || frame < *options.frames)) {
        engine.RunFrame(engine::Engine::kDefaultFrameTime);
        ++frame;
        if (!languageSet) {
            const auto& languages = Localizing::availableLanguages;
            if (std::find(languages.begin(), languages.end(), options.language) == languages.end())
                return Fail("--language " + options.language + ": the game has no such language");
            Localizing::SetCurrentLanguage(options.language);
            languageSet = true;
        }
    }
    engine::SetStore(nullptr);
    return 0;
}

}  // namespace brittle
