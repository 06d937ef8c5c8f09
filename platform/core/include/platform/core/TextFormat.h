#pragma once
// Formatting of the game's localized format strings: "Level {0}", "Found {0} of {1}". Arguments are
// numbered from 0 and may repeat or come in any order; numbers are written without the locale.
// A translation whose format string is malformed (an unclosed brace, an argument it was not given) shows
// its raw text and logs one warning: a wrong text on screen, never an exception out of a frame.

#include <fmt/args.h>
#include <fmt/format.h>

#include <string>
#include <string_view>

namespace engine {

namespace detail {
std::string FormatStored(std::string_view pattern,
                         const fmt::dynamic_format_arg_store<fmt::format_context>& args);
}

template <class... Args>
std::string FormatText(std::string_view pattern, const Args&... args) {
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    (store.push_back(args), ...);
    return detail::FormatStored(pattern, store);
}

}  // namespace engine
