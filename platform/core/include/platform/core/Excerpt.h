#pragma once
// How a value from outside (an option, a line of a script, a member of a content file) is shown in an
// error line: at most maxChars characters of it, control characters, backslashes and bytes that are not
// UTF-8 escaped ("\n", "\\", "\x00"), and "..." with the full length in bytes when it was cut. The result
// never holds a line break, so one fault stays one line however hostile its value.
//   Excerpt("PiggyBank\n") -> PiggyBank\n        Excerpt(10 MB of 'a') -> aaaa...aaa... (10485760 bytes)

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kExcerptChars = 80;

std::string Excerpt(std::string_view text, std::size_t maxChars = kExcerptChars);

}  // namespace engine
