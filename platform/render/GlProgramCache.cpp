/*
 * Keeps linked GL program binaries on disk between runs, so that shaders need not be compiled
 * again. A 64-bit key hashes the driver's strings, the header and the text of every built-in
 * shader. The writer puts it behind the magic bytes, and the reader returns an empty map unless it
 * matches. Numbers are stored as raw memory, in the machine's own byte order.
 */
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/render/GlShaders.h"

namespace engine::gl {
namespace {

constexpr char kCacheMagic[8] = {'B', 'R', 'S', 'H', 'A', 'D', 'E', '1'};
// The reader checks counts and lengths from the file against these limits before it allocates or
// loops by them.
constexpr uint32_t kMaxCachedPrograms = 64;
constexpr uint32_t kMaxCachedName = 64;
constexpr uint32_t kMaxCachedBinary = 16u << 20;

// One FNV-1a step per byte: xor, then multiply, wrapping at 64 bits.
void Mix(uint64_t& hash, std::string_view text) {
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    hash = (hash ^ 0xffu) * 1099511628211ull;  // ends every part, so "ab"+"c" differs from "a"+"bc"
}

}  // namespace

// Needs a current GL context, since glGetString returns null without one; a null string is hashed
// as an empty part.
uint64_t ProgramCacheKey(const std::string& header) {
    uint64_t hash = 14695981039346656037ull;
    for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
        const char* value = reinterpret_cast<const char*>(glGetString(name));
        Mix(hash, value ? value : "");
    }
    Mix(hash, header);
    for (const BuiltInSource& source : BuiltInSources()) {
        Mix(hash, source.batched ? "batched" : "single");
        Mix(hash, source.name);
        Mix(hash, source.vertex);
        Mix(hash, source.fragment);
    }
    return hash;
}

std::map<std::string, ProgramBinary> ReadProgramCache(const std::string& path, uint64_t key) {
    std::map<std::string, ProgramBinary> programs;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return programs;
    auto read = [file](void* to, size_t bytes) { return std::fread(to, 1, bytes, file) == bytes; };
    char magic[8];
    uint64_t fileKey = 0;
    uint32_t count = 0;
    // The && chain stops at the first failure, so count is used only after magic and key have
    // matched.
    bool ok = read(magic, 8) && std::memcmp(magic, kCacheMagic, 8) == 0 && read(&fileKey, 8) &&
              fileKey == key && read(&count, 4) && count <= kMaxCachedPrograms;
    for (uint32_t i = 0; ok && i < count; ++i) {
        uint32_t nameLength = 0, format = 0, length = 0;
        ok = read(&nameLength, 4) && nameLength <= kMaxCachedName;
        std::string name(ok ? nameLength : 0, '\0');
        ok = ok && read(name.data(), nameLength) && read(&format, 4) && read(&length, 4) &&
             length <= kMaxCachedBinary;
        ProgramBinary binary;
        binary.format = format;
        // After a failed read the size is 0, so an unchecked length never reaches the allocation.
        binary.bytes.resize(ok ? length : 0);
        ok = ok && read(binary.bytes.data(), length);
        if (ok) programs[name] = std::move(binary);
    }
    std::fclose(file);
    if (!ok) programs.clear();  // a cache cut short or from another driver counts for nothing
    return programs;
}

bool WriteProgramCache(const std::string& path, uint64_t key,
                       const std::vector<std::pair<std::string, ProgramBinary>>& programs) {
    // Written beside the target and renamed at the end, so a write cut short leaves the old cache
    // in place.
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    auto write = [file](const void* from, size_t bytes) {
        return std::fwrite(from, 1, bytes, file) == bytes;
    };
    const auto count = static_cast<uint32_t>(programs.size());
    bool ok = write(kCacheMagic, 8) && write(&key, 8) && write(&count, 4);
    for (const auto& [name, binary] : programs) {
        const auto nameLength = static_cast<uint32_t>(name.size());
        const auto format = static_cast<uint32_t>(binary.format);
        const auto length = static_cast<uint32_t>(binary.bytes.size());
        ok = ok && write(&nameLength, 4) && write(name.data(), name.size()) && write(&format, 4) &&
             write(&length, 4) && write(binary.bytes.data(), binary.bytes.size());
    }
    // fclose flushes buffered bytes and can fail itself; it stands first so that the file is
    // closed even when ok is already false.
    ok = std::fclose(file) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(temporary, path, ec);
    if (!ok || ec) std::filesystem::remove(temporary, ec);
    return ok && !ec;
}

}  // namespace engine::gl
