#include "platform/ui/text/Utf8.h"

#include <cstdint>

namespace engine {

namespace {

bool InRange(uint8_t b, uint8_t lo, uint8_t hi) {
    return b >= lo && b <= hi;
}

// One step of decoding at text[at]: the code point of a well-formed sequence, or nothing for an ill-formed
// one, and where the next step starts. An ill-formed sequence ends before the first byte that cannot
// continue it (its maximal subpart): that byte starts the next step. Nothing past the end is read.
struct Step {
    std::size_t next;
    bool valid;
    char32_t value;
};

Step DecodeAt(std::string_view text, std::size_t at) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const std::size_t n = text.size();
    const uint8_t b = s[at];
    if (b < 0x80) return {at + 1, true, b};
    // Length of the sequence and the allowed range of its second byte (the later ones are 80..BF).
    int length = 0;
    uint8_t lo = 0x80, hi = 0xBF;
    char32_t value = 0;
    if (InRange(b, 0xC2, 0xDF)) {
        length = 2;
        value = b & 0x1F;
    } else if (InRange(b, 0xE0, 0xEF)) {
        length = 3;
        value = b & 0x0F;
        if (b == 0xE0) lo = 0xA0;  // no overlong forms
        if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (InRange(b, 0xF0, 0xF4)) {
        length = 4;
        value = b & 0x07;
        if (b == 0xF0) lo = 0x90;  // no overlong forms
        if (b == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return {at + 1, false, 0};  // 80..C1 or F5..FF can never start a sequence
    }
    std::size_t j = at + 1;
    for (int k = 1; k < length; ++k, ++j) {
        const uint8_t lower = k == 1 ? lo : 0x80;
        const uint8_t upper = k == 1 ? hi : 0xBF;
        if (j >= n || !InRange(s[j], lower, upper)) return {j, false, 0};
        value = (value << 6) | (s[j] & 0x3F);
    }
    return {j, true, value};
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Step step = DecodeAt(text, i);
        out.push_back(step.valid ? step.value : kReplacementCharacter);
        i = step.next;
    }
    return out;
}

std::size_t FindInvalidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Step step = DecodeAt(text, i);
        if (!step.valid) return i;
        i = step.next;
    }
    return std::string_view::npos;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementCharacter;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

}  // namespace engine
