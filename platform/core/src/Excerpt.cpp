/*
 * Makes a length-limited excerpt of arbitrary bytes for display: printable ASCII and well-formed
 * UTF-8 pass through, while control bytes, backslashes and malformed bytes are escaped.
 */
#include "platform/core/Excerpt.h"

namespace engine {
namespace {

// The length of the well-formed UTF-8 sequence at text[i], or 0 when there is none.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = c < 0xC2 ? 0 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF5 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return 0;
    const auto second = static_cast<unsigned char>(text[i + 1]);
    // The second byte's range is narrower after four lead bytes: E0 and F0 would allow overlong
    // forms, ED surrogates, F4 values above U+10FFFF. So ED A0 80 gives 0.
    const unsigned char low = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    if (second < low || second > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if (b < 0x80 || b > 0xBF) return 0;
    }
    return length;
}

}  // namespace

std::string Excerpt(std::string_view text, std::size_t maxChars) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    std::size_t chars = 0, i = 0;
    for (; i < text.size() && chars < maxChars; ++chars) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else if (c >= 0x20 && c < 0x7F)
            out.push_back(char(c));
        else if (std::size_t n = c >= 0x80 ? SequenceLength(text, i) : 0; n > 0) {
            out.append(text.substr(i, n));
            i += n;
            // Skips the ++i below, but the loop still counts the whole sequence as one character.
            continue;
        } else {
            // Only this byte is consumed; the next one is examined afresh. A lone C3 becomes \xc3,
            // four output characters counted as one.
            out += "\\x";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
        ++i;
    }
    // The total is the input's size in bytes, not characters.
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace engine
