/*
 * Stateless helpers that build the pieces of a content problem line: its prefix, the file name and
 * the faulty value.
 */
#include "game/core/ContentProblems.h"

#include <fmt/format.h>

namespace brittle {

std::string ContentProblem(std::string_view file, int entry, std::string_view what) {
    // Entry 0 is a real position, the first one, so only negative numbers can stand for the whole
    // file.
    if (entry < 0) return fmt::format("{}: {}", file, what);
    return fmt::format("{}: entry {}: {}", file, entry, what);
}

std::string ResourceFileName(std::string_view resource) {
    return std::string(resource) + ".json";
}

std::string DescribeValue(const engine::JsonNode& node) {
    constexpr std::size_t kMaxChars = 40;
    if (node.IsString()) {
        std::string text = node.AsString();
        // The limit counts bytes. If a two-byte character fills bytes 39 and 40, the cut moves
        // back from 40 to 39 and drops it whole.
        if (text.size() > kMaxChars) {
            // Cut on a UTF-8 character boundary, so the problem text stays valid UTF-8.
            std::size_t cut = kMaxChars;
            while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
            text = text.substr(0, cut) + "...";
        }
        return engine::json::Quote(text);
    }
    if (node.IsNumber() || node.IsBool()) return node.AsString();
    if (node.IsObject()) return "an object";
    if (node.IsArray()) return "an array";
    if (node.IsNull()) return "null";
    return "missing";
}

}  // namespace brittle
