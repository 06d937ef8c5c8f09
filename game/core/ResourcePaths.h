#pragma once
// Every resource path the game builds, in one place: the folders that catalogue ids and names are appended
// to, and the fixed templates and assets. The content registers its templates under these paths, the game
// loads them from here, and the start-up checks ask for the same ones.

#include <string>
#include <string_view>

#include "game/core/LevelKind.h"

namespace brittle {

// Templates named by catalogue ids.
inline constexpr const char* kObjectsPath = "Objects/";      // + object id: a breakable object
inline constexpr const char* kHammersPath = "Hammers/";      // + hammer id
inline constexpr const char* kTreasuresPath = "Treasures/";  // + treasure id
inline constexpr const char* kGemsPath = "Treasures/Gems/";  // + gem id: the whole gem
inline constexpr const char* kGemPartsSuffix = "_Parts";     // after a gem's path: the gem that shatters
inline constexpr const char* kHitFXPath = "Level/HitFX_";    // + hammer id: its strike's effect

// The collection windows' pictures: the folder + the id in lower case.
inline constexpr const char* kHammerPreviewsPath = "Hammers/Previews/";
inline constexpr const char* kTreasurePreviewsPath = "Treasures/Previews/";
inline constexpr const char* kGemPreviewsPath = "Treasures/Gems/Previews/";

// The level screen's own templates and assets.
inline constexpr const char* kBombPath = "Level/Bomb";
inline constexpr const char* kHitAreaPath = "Level/HitArea";
inline constexpr const char* kGroundPath = "Level/Ground";
inline constexpr const char* kWinFXPath = "Level/WinFX";
inline constexpr const char* kProgressIndicatorPath = "Level/ProgressIndicator_";  // + kind name
inline constexpr const char* kBlinkingMaterialPath = "Objects/Blinking";           // the chain piece's blink

// Windows, their icons, sounds and music, by name.
inline constexpr std::string_view kWindowsPath = "Windows/";
inline constexpr const char* kWindowIconsPath = "Windows/Icons/";
inline constexpr const char* kSoundsPath = "Sounds/";
inline constexpr const char* kMusicPath = "Music/";

std::string ObjectTemplatePath(std::string_view objectId);
std::string HammerTemplatePath(std::string_view hammerId);
std::string TreasureTemplatePath(std::string_view treasureId);
std::string GemTemplatePath(std::string_view gemId);
std::string GemPartsTemplatePath(std::string_view gemId);
// The find a level of this kind shows: its gem (in pieces where the find can shatter) or its treasure.
std::string FindTemplatePath(LevelKind kind, std::string_view treasureId);
std::string ProgressIndicatorPath(LevelKind kind);

}  // namespace brittle
