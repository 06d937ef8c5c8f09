#pragma once
// Audio clips as assets, addressed by resource path: "Sounds/explosion" is the file
// <content root>/sounds/explosion.wav, "Music/menu" is <content root>/music/menu.wav (the path's first folder
// in lower case; ".wav" added when the name has no extension, ".ogg" in the browser build). The clip's name
// is the file name without folder and extension ("explosion").
//
// Loads are asynchronous: the backend's worker decodes the file, and the request completes in the routine
// step of a later frame (in headless runs exactly the next one), as routines expect:
//
//   engine::AssetRequest<engine::AudioClip> request = engine::AudioClips::LoadAsync("Sounds/" + name);
//   while (!request.isDone()) co_await engine::WaitFrame();
//   std::shared_ptr<const engine::AudioClip> clip = request.result();
//
// The result is never null: a missing, unreadable or refused file gives an empty clip of that name (after
// one log line), which plays nothing. Loaded clips are cached by the resource module and shared; unloading
// unused assets drops those nothing else holds.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/resources/Resources.h"

namespace engine {

class AudioClips {
public:
    static AssetRequest<AudioClip> LoadAsync(std::string_view resourcePath);
    // The file of a resource path, relative to the content root ("Sounds/x" -> "sounds/x.wav").
    static std::string FileOf(std::string_view resourcePath);
    // The clip's name of a resource path ("Sounds/x" -> "x").
    static std::string NameOf(std::string_view resourcePath);
    // Whether the file of a resource path is a clip the game can play: a WAV or Ogg Vorbis file whose header
    // names one or two channels at 8 to 192 kHz (and, for WAV, a whole data chunk); otherwise false, with the
    // reason naming the file in error. Reads only the header, so the start-up check stays quick.
    static bool CheckFile(std::string_view resourcePath, std::string* error);
};

}  // namespace engine
