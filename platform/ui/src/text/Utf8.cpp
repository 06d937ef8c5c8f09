#include "platform/ui/text/Utf8.h"

#include <cstdint>

namespace engine {

namespace {

bool InRange(uint8_t b, uint8_t lo, uint8_t hi) { return b >= lo && b <= hi; }

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const uint8_t b = s[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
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
            out.push_back(kReplacementCharacter);  // 80..C1 or F5..FF can never start a sequence
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool complete = true;
        for (int k = 1; k < length; ++k, ++j) {
            const uint8_t lower = k == 1 ? lo : 0x80;
            const uint8_t upper = k == 1 ? hi : 0xBF;
            if (j >= n || !InRange(s[j], lower, upper)) {
                complete = false;
                break;
            }
            value = (value << 6) | (s[j] & 0x3F);
        }
        // An ill-formed sequence consumes the bytes that were valid so far; the offending byte starts anew.
        out.push_back(complete ? value : kReplacementCharacter);
        i = j;
    }
    return out;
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

}  // namespace engine
