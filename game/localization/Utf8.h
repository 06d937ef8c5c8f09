#pragma once
// UTF-8 to code points and back, for the text checks and the Hindi correction.

#include <cstddef>
#include <string>
#include <string_view>

namespace brittle::utf8 {

// Byte offset of the first ill-formed sequence (overlong forms, surrogates and values past U+10FFFF are
// ill-formed), or npos when the whole text is well-formed UTF-8.
std::size_t FindInvalid(std::string_view text);
inline bool IsValid(std::string_view text) {
    return FindInvalid(text) == std::string_view::npos;
}

// Each ill-formed byte decodes as U+FFFD, so any text can be corrected without losing the rest.
std::u32string Decode(std::string_view text);
// Code points that are no Unicode scalar value are written as U+FFFD.
std::string Encode(std::u32string_view text);

}  // namespace brittle::utf8
