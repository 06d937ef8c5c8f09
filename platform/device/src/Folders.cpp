/*
 * Gives the folder the program runs from and the one it keeps its data in.
 */
#include "platform/device/Folders.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace engine {

std::string ExecutableFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path().string() + "/";
    // Reached when the /proc link cannot be read. SDL returns null on failure and the caller frees
    // the string; SDL_free accepts null.
    char* base = SDL_GetBasePath();
    std::string folder = base ? base : "./";
    SDL_free(base);
    return folder;
}

std::string DefaultDataFolder() {
#if defined(__EMSCRIPTEN__)
    return "/data/";  // the page keeps this folder in IndexedDB (web/pre.js)
#endif
    char* path = SDL_GetPrefPath("Brittle", "brittle");
    std::string folder = path ? path : "";
    SDL_free(path);
    return folder;
}

}  // namespace engine
