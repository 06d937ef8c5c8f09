#pragma once
// Small colour and number helpers shared by the game. All are pure functions.

#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace brittle {

class MyUtils {
public:
    // True when the text starts with six hexadecimal digits (0-9, A-F, a-f), red, green, blue, with no number
    // sign; anything after the sixth character is ignored. The catalogue uses this to refuse a bad colour.
    static bool IsHexColor(std::string_view text);

    // Characters 1-2, 3-4, 5-6 as hexadecimal bytes, divided by 255; alpha is always 1, so an eight-digit
    // text (with alpha) still gives alpha 1. A text that fails IsHexColor gives opaque black.
    static engine::Color HexToColor(std::string_view text);
    // The same parsing, components kept as bytes; alpha 255. Opaque black on a text that fails IsHexColor.
    static engine::Color32 HexToColor32(std::string_view text);

    // Six upper-case hexadecimal digits, red first: floor(component x 255) per channel (so 0.5 gives 7F).
    // Alpha is not written. Components are limited to 0..1 first (a colour has no other values).
    static std::string ColorToHex(const engine::Color& color);
    static std::string ColorToHex(const engine::Color32& color);

    // round(value x 10^digits) / 10^digits in single precision; a value exactly halfway goes to the even
    // neighbour (0.125 -> 0.12, 0.375 -> 0.38, -2.5 -> -2 at 0 digits).
    static float RoundTo(float value, int digits);
    static engine::Vector3 RoundTo(const engine::Vector3& value, int digits);

    // The plural form for n: n mod 100 in 11..19 -> five; else n mod 10 in 2..4 -> two; n mod 10 = 1 -> one;
    // else five. The remainder keeps the sign of n, so every negative n gives five.
    static std::string GetUnits(int n, std::string_view one, std::string_view two, std::string_view five);
};

}  // namespace brittle
