#pragma once

// A text made ready for layout: cleaned of what is not drawn, and where its lines may break.

#include <string>
#include <vector>

#if !defined(BRITTLE_NO_UNIBREAK)
#include <linebreak.h>
#else
// What libunibreak's header names, for the browser build, which breaks lines by the rules below instead.
#define LINEBREAK_MUSTBREAK 0
#define LINEBREAK_ALLOWBREAK 1
#define LINEBREAK_NOBREAK 2
#endif

namespace engine::textbreaks {

// A combining mark (drawn on the letter before it).
bool IsMark(char32_t c);
// "\r\n" and "\r" to "\n", tabs to spaces, other controls out; the text cut and the marks on one base
// bounded (each reported once per text).
std::u32string Clean(const std::u32string& in);
// A line-break class per code point (LINEBREAK_MUSTBREAK, _ALLOWBREAK, _NOBREAK: libunibreak's values).
std::vector<char> Breaks(const std::u32string& text);

}  // namespace engine::textbreaks
