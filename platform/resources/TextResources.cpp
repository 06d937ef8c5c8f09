/*
 * Turns a resource name into the text of a .json file. The name is first judged as a plain string,
 * then its path is resolved and compared with the resources folder, and only then is the file
 * opened. The setter, the getter and the loader share one static root, so it must be set before a
 * load that depends on it.
 */
#include "platform/resources/TextResources.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/json/Json.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

fs::path& Root() {
    // A relative root is made absolute at each load, so it follows the process's current
    // directory.
    static fs::path root = "content";
    return root;
}

// The reason a name is refused, or null when it may be looked up.
const char* RefusalOf(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.find('\0') != std::string_view::npos) return "the name contains a NUL character";
    if (name.find('\\') != std::string_view::npos) return "the name contains a backslash";
    // Matches anywhere in the name, so "a..b" is refused too.
    if (name.find("..") != std::string_view::npos) return "the name contains \"..\"";
    if (name.front() == '/' || fs::path(name).is_absolute() || fs::path(name).has_root_name())
        return "the name is an absolute path";
    return nullptr;
}

// True when path lies inside folder; both already weakly canonical.
bool IsInside(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    // Compares whole components, not characters: /c/resources2/a.json is not inside /c/resources,
    // though a string prefix test would accept it.
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // the trailing separator of a folder path
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

}  // namespace

void SetContentRoot(const fs::path& root) {
    Root() = root;
}

const fs::path& ContentRoot() {
    return Root();
}

std::optional<std::string> LoadTextResource(std::string_view name) {
    if (const char* refusal = RefusalOf(name)) {
        Log::Error("Text resource {} refused: {}", json::Quote(name), refusal);
        return std::nullopt;
    }
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(fs::absolute(Root() / "resources", ec), ec);
    // Links in the part of the path that exists are resolved here, which lets IsInside catch them.
    // A missing file is no error yet; it is reported when the open fails.
    const fs::path file = fs::weakly_canonical(folder / (std::string(name) + ".json"), ec);
    if (ec) {
        Log::Error("Text resource {}: cannot resolve its path under {}: {}", json::Quote(name),
                   Root().string(), ec.message());
        return std::nullopt;
    }
    if (!IsInside(file, folder)) {
        Log::Error("Text resource {} refused: it resolves to {}, outside {}", json::Quote(name),
                   file.string(), folder.string());
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Text resource {}: cannot read {}", json::Quote(name), file.string());
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::Error("Text resource {}: read error in {}", json::Quote(name), file.string());
        return std::nullopt;
    }
    return text;
}

}  // namespace engine
