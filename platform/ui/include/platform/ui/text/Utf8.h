#pragma once
// UTF-8 decoding for text that comes from content and translations. Decoding never fails: every byte
// sequence that is not well-formed UTF-8 (a stray continuation byte, a truncated sequence, an overlong form,
// a surrogate, a value above U+10FFFF) becomes one U+FFFD per maximal ill-formed subpart, as the Unicode
// standard recommends, and decoding goes on with the next byte.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u32string DecodeUtf8(std::string_view text);

// Byte offset of the first ill-formed sequence, or npos when the whole text is well-formed UTF-8.
std::size_t FindInvalidUtf8(std::string_view text);
inline bool IsValidUtf8(std::string_view text) {
    return FindInvalidUtf8(text) == std::string_view::npos;
}

// Appends the UTF-8 form of a code point; surrogates and values above U+10FFFF append U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);
// The UTF-8 form of a text, each code point as AppendUtf8 writes it.
std::string EncodeUtf8(std::u32string_view text);

}  // namespace engine
