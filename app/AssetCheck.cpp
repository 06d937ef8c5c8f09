/*
 * Gathers start-up faults as text lines and keeps the fonts that load. CheckAssets runs the font,
 * sprite, sound and shader checks in that order into one problem list, and a failure in one does
 * not stop the next. The fonts stay in the returned CheckedAssets until InstallFonts moves them to
 * the interface. BuildGlowShaders repeats the shader registration with the renderer it is given.
 */
#include "app/AssetCheck.h"

#include <filesystem>

#include "game/audio/SoundNames.h"
#include "game/core/ResourcePaths.h"
#include "game/effects/CrossFlare_Pirl.h"
#include "platform/audio/AudioClips.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiFonts.h"

namespace brittle {
namespace fs = std::filesystem;

namespace {

// A problem naming a file of the content root by its path there ("fonts/NotoSans-Bold.ttf").
std::string Relative(const std::string& message) {
    const std::string root = engine::Resources::contentRoot().string() + "/";
    std::string out = message;
    // Erases every occurrence, since a message may name several files: with root "/g/content/",
    // "/g/content/fonts/a.ttf: bad" becomes "fonts/a.ttf: bad". Each pass shortens the text, so
    // the loop ends.
    for (std::size_t at; (at = out.find(root)) != std::string::npos;) out.erase(at, root.size());
    return out;
}

// The order is shared with CheckedAssets::fonts and the wording in CheckFonts: index 0 is regular,
// 1 is bold.
constexpr engine::FontStyle kStyles[2] = {engine::FontStyle::Regular, engine::FontStyle::Bold};

void CheckFonts(std::vector<std::string>& problems, std::optional<engine::FontSet> (&fonts)[2]) {
    std::string why;
    const std::optional<fs::path> dir = engine::Resources::ResolvePath("fonts", &why);
    // Without the directory neither style can load, so one line stands for both and both slots
    // stay empty.
    if (!dir) return problems.push_back("fonts: " + why);
    for (int i = 0; i < 2; ++i) {
        std::string error;
        std::optional<engine::FontSet> set = engine::FontSet::LoadGame(dir->string(), kStyles[i], &error);
        if (!set) {
            problems.push_back(Relative(error));
        } else if (set->Lookup(U'A').missing) {
            problems.push_back(std::string("fonts: the ") + (i == 1 ? "bold" : "regular") +
                               " fonts draw no Latin letters");
        } else {
            // Only a set that loaded and has a glyph for 'A' gets here; a failed style leaves its
            // slot empty without affecting the other.
            fonts[i] = std::move(set);
        }
    }
}

void CheckSprites(std::vector<std::string>& problems) {
    std::string error;
    const std::optional<fs::path> manifestPath = engine::Resources::ResolvePath("art/sprites.json", &error);
    const std::optional<fs::path> artDir = engine::Resources::ResolvePath("art", &error);
    std::optional<engine::SpriteManifest> manifest;
    if (manifestPath && artDir) manifest = engine::SpriteManifest::Load(manifestPath->string(), &error);
    // Also reached when either path did not resolve, as loading is then skipped; the fixed text
    // covers an empty error.
    if (!manifest)
        return problems.push_back(Relative(error.empty() ? "art/sprites.json: cannot be read" : error));
    for (const engine::SpriteInfo& info : manifest->sprites()) {
        // The loaded sprite is dropped at once; only whether it loads matters here.
        if (!engine::LoadSprite(*manifest, artDir->string(), info.name, &error))
            problems.push_back(Relative(error));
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

CheckedAssets CheckAssets() {
    CheckedAssets checked;
    CheckFonts(checked.problems, checked.fonts);
    CheckSprites(checked.problems);
    CheckSounds(checked.problems);
    // The glow's shaders as text: what even the null renderer can tell.
    const std::unique_ptr<engine::Renderer> text = engine::CreateNullRenderer();
    std::string error;
    if (!RegisterCrossFlareShaders(*text, &error)) checked.problems.push_back(error);
    return checked;
}

void CheckedAssets::InstallFonts() {
    // Moving out leaves the optional engaged, so call this once per CheckedAssets.
    for (int i = 0; i < 2; ++i)
        if (fonts[i]) engine::ui::UiFonts::Install(kStyles[i], std::move(*fonts[i]));
}

std::vector<std::string> BuildGlowShaders(engine::Renderer& renderer) {
    std::string error;
    if (!RegisterCrossFlareShaders(renderer, &error)) return {error};
    return {};
}

}  // namespace brittle
