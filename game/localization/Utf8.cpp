/*
 * Reads UTF-8 through one strict step that either measures a sequence or rejects it. FindInvalid
 * stops at the first rejection, while Decode puts in a replacement character and goes on; Encode
 * leaves the writing of each code point to the engine.
 */
#include "game/localization/Utf8.h"

#include "platform/ui/text/Utf8.h"

namespace brittle::utf8 {

namespace {

// Length of the well-formed sequence starting at text[at] and its code point; 0 when ill-formed.
std::size_t Sequence(std::string_view text, std::size_t at, char32_t& cp) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(at);
    std::size_t length;
    // Smallest code point that needs this length; a lower result is an overlong form. C0 80 gives
    // 0, below 0x80, and is rejected.
    char32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Keeps the loop from reading past the end when the text is cut off inside a sequence.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char b = byte(at + i);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::size_t FindInvalid(std::string_view text) {
    char32_t cp;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = Sequence(text, at, cp);
        if (n == 0) return at;
        at += n;
    }
    return std::string_view::npos;
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    char32_t cp;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = Sequence(text, at, cp);
        if (n == 0) {
            out.push_back(U'\uFFFD');
            // Only one byte is skipped, so a valid character right behind the bad byte is kept; a
            // cut-off E2 82 gives two replacements.
            ++at;
        } else {
            out.push_back(cp);
            at += n;
        }
    }
    return out;
}

std::string Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char32_t cp : text) engine::AppendUtf8(out, cp);
    return out;
}

}  // namespace brittle::utf8
