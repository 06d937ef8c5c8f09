/*
 * Turns resource paths into file names and clip names, and checks a sound file from its header
 * without decoding it. FileOf gives the path on disk, which both CheckFile and the clip loader
 * use, so a check looks at the same file that a load would open. LoadAsync makes sure a backend is
 * installed before it asks the resource cache for the clip.
 */
#include "platform/audio/AudioClips.h"

#include <cctype>
#include <filesystem>

#include "SoundFileHeader.h"
#include "platform/audio/AudioDevices.h"

namespace engine {

AssetRequest<AudioClip> AudioClips::LoadAsync(std::string_view resourcePath) {
    AudioDevices::backend();  // installs the headless pair (and the clip loader) on a bare engine
    return Resources::LoadAssetAsync<AudioClip>(resourcePath);
}

// Lowers the case of the first folder only and adds an extension if the last part has no dot:
// "Music/Boss/Intro" becomes "music/Boss/Intro.wav" on desktop. A path without a slash keeps its
// case.
std::string AudioClips::FileOf(std::string_view resourcePath) {
    std::string file(resourcePath);
    const size_t slash = file.find('/');
    if (slash != std::string::npos) {
        // The cast matters: tolower is undefined for the negative values a plain char can hold.
        for (size_t i = 0; i < slash; ++i) file[i] = char(std::tolower(static_cast<unsigned char>(file[i])));
    }
    const size_t lastSlash = file.rfind('/');
    // Only the last part is searched, so a dot in a folder name does not pass for an extension.
    const std::string_view last =
        std::string_view(file).substr(lastSlash == std::string::npos ? 0 : lastSlash + 1);
    // The browser build's content has Ogg Vorbis in place of WAV (a tenth of the download, web/content.py).
#ifdef __EMSCRIPTEN__
    if (last.find('.') == std::string_view::npos) file += ".ogg";
#else
    if (last.find('.') == std::string_view::npos) file += ".wav";
#endif
    return file;
}

std::string AudioClips::NameOf(std::string_view resourcePath) {
    const size_t slash = resourcePath.rfind('/');
    std::string_view last = resourcePath.substr(slash == std::string_view::npos ? 0 : slash + 1);
    const size_t dot = last.rfind('.');
    // Cuts at the last dot, so "Step.2.wav" gives "Step.2"; a leading dot is kept as part of the
    // name.
    if (dot != std::string_view::npos && dot > 0) last = last.substr(0, dot);
    return std::string(last);
}

bool AudioClips::CheckFile(std::string_view resourcePath, std::string* error) {
    const std::string file = FileOf(resourcePath);
    std::string why;
    const std::optional<std::filesystem::path> path = Resources::ResolvePath(file, &why);
    if (!path) {
        if (error) *error = file + ": " + why;
        return false;
    }
    std::error_code ec;
    // The error_code form reports an unreadable path as false instead of throwing.
    if (!std::filesystem::is_regular_file(*path, ec)) {
        if (error) *error = file + ": missing";
        return false;
    }
    std::string why2;
    const std::optional<SoundFileHeader> header = ReadSoundFileHeader(path->string(), &why2);
    if (!header) {
        if (error) *error = file + ": not a sound the game can play (" + why2 + ")";
        return false;
    }
    // The amount of sound is checked for WAV only; other containers pass on channels and sample
    // rate alone. Both ends of the rate range are accepted.
    const bool wav = header->container == SoundFileHeader::Container::Wav;
    if (header->channels < 1 || header->channels > 2 || header->sampleRate < 8000 ||
        header->sampleRate > 192000 || (wav && header->soundBytes == 0)) {
        if (error)
            *error = file + ": " + std::to_string(header->channels) + " channel(s) at " +
                     std::to_string(header->sampleRate) + " Hz" +
                     (wav ? ", " + std::to_string(header->soundBytes) + " bytes of sound" : std::string()) +
                     "; the game plays mono or stereo clips of 8 to 192 kHz";
        return false;
    }
    return true;
}

}  // namespace engine
