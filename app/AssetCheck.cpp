#include "app/AssetCheck.h"

#include <filesystem>

#include "game/audio/SoundNames.h"
#include "game/core/ResourcePaths.h"
#include "game/effects/CrossFlare_Pirl.h"
#include "platform/audio/AudioClips.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/text/FontSet.h"

namespace brittle {
namespace fs = std::filesystem;

namespace {

// A problem naming a file of the content root by its path there ("fonts/NotoSans-Bold.ttf").
std::string Relative(const std::string& message) {
    const std::string root = engine::Resources::contentRoot().string() + "/";
    std::string out = message;
    for (std::size_t at; (at = out.find(root)) != std::string::npos;) out.erase(at, root.size());
    return out;
}

void CheckFonts(std::vector<std::string>& problems) {
    std::string why;
    const std::optional<fs::path> dir = engine::Resources::ResolvePath("fonts", &why);
    if (!dir) return problems.push_back("fonts: " + why);
    for (const engine::FontStyle style : {engine::FontStyle::Regular, engine::FontStyle::Bold}) {
        std::string error;
        const std::optional<engine::FontSet> set = engine::FontSet::LoadGame(dir->string(), style, &error);
        if (!set) {
            problems.push_back(Relative(error));
        } else if (set->Lookup(U'A').missing) {
            problems.push_back(std::string("fonts: the ") + (style == engine::FontStyle::Bold ? "bold" : "regular") +
                               " fonts draw no Latin letters");
        }
    }
}

void CheckSprites(std::vector<std::string>& problems) {
    std::string error;
    const std::optional<fs::path> manifestPath = engine::Resources::ResolvePath("art/sprites.json", &error);
    const std::optional<fs::path> artDir = engine::Resources::ResolvePath("art", &error);
    std::optional<engine::SpriteManifest> manifest;
    if (manifestPath && artDir) manifest = engine::SpriteManifest::Load(manifestPath->string(), &error);
    if (!manifest) return problems.push_back(Relative(error.empty() ? "art/sprites.json: cannot be read" : error));
    for (const engine::SpriteInfo& info : manifest->sprites()) {
        if (!engine::LoadSprite(*manifest, artDir->string(), info.name, &error)) problems.push_back(Relative(error));
    }
}

void CheckSounds(std::vector<std::string>& problems) {
    std::vector<std::string> paths;
    for (const std::string& effect : SoundNames::Effects()) paths.push_back(kSoundsPath + effect);
    for (std::string_view track : SoundNames::MusicTracks) paths.push_back(kMusicPath + std::string(track));
    for (const std::string& path : paths) {
        std::string error;
        if (!engine::AudioClips::CheckFile(path, &error)) problems.push_back(Relative(error));
    }
}

}  // namespace

std::vector<std::string> CheckAssets(engine::Renderer& renderer) {
    std::vector<std::string> problems;
    CheckFonts(problems);
    CheckSprites(problems);
    CheckSounds(problems);
    std::string error;
    if (!RegisterCrossFlareShaders(renderer, &error)) problems.push_back(error);
    return problems;
}

}  // namespace brittle
