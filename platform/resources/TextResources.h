#pragma once
// Text resources of the game by name: "levels" is <content root>/resources/levels.json.
// Every resource is confined to the content root: a name that could reach outside it is refused.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The folder that holds the game's content (resources/, fonts/...). Default: "content" in the current
// directory; the app sets the folder beside the executable or the one given on the command line.
void SetContentRoot(const std::filesystem::path& root);
const std::filesystem::path& ContentRoot();

// The whole text of the resource, or nothing — with an error line in the log — when the name is refused
// (empty, absolute, containing "..", a backslash or a NUL, or resolving outside the content root, e.g.
// through a symbolic link) or the file cannot be read. Names may contain "/" for subfolders.
std::optional<std::string> LoadTextResource(std::string_view name);

}  // namespace engine
