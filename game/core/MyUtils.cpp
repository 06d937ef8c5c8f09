/*
 * Converts colours between hexadecimal text and components, rounds numbers and picks plural forms.
 * Both parsers call IsHexColor before HexByte, which checks nothing itself, and both writers build
 * their text with AppendHexByte.
 */
#include "game/core/MyUtils.h"

#include <cmath>

namespace brittle {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The byte written by characters at and after index i; the caller has checked the digits.
uint8_t HexByte(std::string_view text, std::size_t i) {
    // "7F" gives 7 * 16 + 15 = 127.
    return static_cast<uint8_t>(HexDigit(text[i]) * 16 + HexDigit(text[i + 1]));
}

// Writes the high four bits first: 171 splits into 10 and 11 and gives "AB".
void AppendHexByte(std::string& out, unsigned value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += kDigits[(value >> 4) & 0xF];
    out += kDigits[value & 0xF];
}

unsigned FloorByte(float component) {
    // Written as a negated comparison because every ordered comparison with NaN is false. The two
    // limits come before the cast, as converting a negative or too large float to unsigned is
    // undefined.
    if (!(component > 0)) return 0;  // also NaN
    if (component >= 1) return 255;
    return static_cast<unsigned>(std::floor(component * 255.0f));
}

}  // namespace

bool MyUtils::IsHexColor(std::string_view text) {
    if (text.size() < 6) return false;
    for (std::size_t i = 0; i < 6; ++i)
        if (HexDigit(text[i]) < 0) return false;
    return true;
}

engine::Color MyUtils::HexToColor(std::string_view text) {
    if (!IsHexColor(text)) return {0, 0, 0, 1};
    return {HexByte(text, 0) / 255.0f, HexByte(text, 2) / 255.0f, HexByte(text, 4) / 255.0f, 1.0f};
}

engine::Color32 MyUtils::HexToColor32(std::string_view text) {
    if (!IsHexColor(text)) return {0, 0, 0, 255};
    return {HexByte(text, 0), HexByte(text, 2), HexByte(text, 4), 255};
}

std::string MyUtils::ColorToHex(const engine::Color& color) {
    std::string out;
    AppendHexByte(out, FloorByte(color.r));
    AppendHexByte(out, FloorByte(color.g));
    AppendHexByte(out, FloorByte(color.b));
    return out;
}

std::string MyUtils::ColorToHex(const engine::Color32& color) {
    std::string out;
    AppendHexByte(out, color.r);
    AppendHexByte(out, color.g);
    AppendHexByte(out, color.b);
    return out;
}

float MyUtils::RoundTo(float value, int digits) {
    // For 1.234 and 2 digits the factor is 100, 123.4 rounds to 123, and the result is about 1.23.
    // Negative digits round left of the point: 1234 with -2 gives about 1200.
    const float f = std::pow(10.0f, static_cast<float>(digits));
    // nearbyint follows the current rounding mode, which the game never changes from to-nearest-even.
    return std::nearbyint(value * f) / f;
}

engine::Vector3 MyUtils::RoundTo(const engine::Vector3& value, int digits) {
    return {RoundTo(value.x, digits), RoundTo(value.y, digits), RoundTo(value.z, digits)};
}

std::string MyUtils::GetUnits(int n, std::string_view one, std::string_view two, std::string_view five) {
    const int hundreds = n % 100;
    const int tens = n % 10;
    // Tested before the last digit, which would mislead here: 112 leaves 12 and takes five,
    // although it ends in 2, while 22 goes on to take two.
    if (hundreds >= 11 && hundreds <= 19) return std::string(five);
    if (tens >= 2 && tens <= 4) return std::string(two);
    if (tens == 1) return std::string(one);
    // Left for last digits 0 and 5 to 9, and for negative remainders.
    return std::string(five);
}

}  // namespace brittle
