// The writing helpers for compact stored JSON and the locale-independent number helpers (Json.h).

#include <charconv>
#include <string>
#include <string_view>

#include "platform/json/Json.h"

// Debian's emscripten (libc++ 14) has no floating-point to_chars and from_chars: the browser build writes
// floats through fmt (the same shortest text that reads back to the same value) and reads them with strtod in
// the C locale, the only one a page has.
#if defined(__EMSCRIPTEN__)
#define BRITTLE_NO_FLOAT_CHARS 1
#include <fmt/format.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#endif

namespace engine {

namespace json {

void AppendQuoted(std::string& out, std::string_view text) {
    static const char* hex = "0123456789abcdef";
    out.push_back('"');
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out.push_back(hex[c >> 4]);
                    out.push_back(hex[c & 15]);
                } else {
                    out.push_back(char(c));
                }
        }
    }
    out.push_back('"');
}

std::string Quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    AppendQuoted(out, text);
    return out;
}

void AppendInt(std::string& out, int64_t value) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

void AppendFloat(std::string& out, float value) {
#if defined(BRITTLE_NO_FLOAT_CHARS)
    fmt::format_to(std::back_inserter(out), "{}", value);
#else
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
#endif
}

}  // namespace json

bool ParseInt(std::string_view text, int64_t& value) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool ParseFloat(std::string_view text, double& value) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
#if defined(BRITTLE_NO_FLOAT_CHARS)
    // strtod in the C locale, held to what from_chars takes: no leading space, no hexadecimal.
    if (std::isspace(static_cast<unsigned char>(text.front())) || text.find_first_of("xX") != text.npos)
        return false;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    value = std::strtod(copy.c_str(), &end);
    return errno != ERANGE && end == copy.c_str() + copy.size();
#else
    auto r = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
#endif
}

std::string IntToText(int64_t value) {
    std::string s;
    json::AppendInt(s, value);
    return s;
}

std::string FloatToText(double value) {
#if defined(BRITTLE_NO_FLOAT_CHARS)
    return fmt::format("{}", value);
#else
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
#endif
}

}  // namespace engine
