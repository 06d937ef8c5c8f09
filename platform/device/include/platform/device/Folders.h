#pragma once
// The folders the program lives in: where its executable is (the content sits beside it) and the player's
// own data folder (the store, the analytics queue and the log).

#include <string>

namespace engine {

// The folder of the running executable, with a trailing separator; found without the current directory.
std::string ExecutableFolder();
// The per-user data folder for the game ("~/.local/share/Brittle/brittle/" on Linux), created if needed;
// empty when the system cannot give one. In a browser: /data/, which the page keeps in IndexedDB.
std::string DefaultDataFolder();

}  // namespace engine
