// The Hindi correction for display, on any bytes and on any sequence of code points.

#include <cstdint>
#include <string>
#include <string_view>

#include "game/localization/HindiCorrector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)brittle::HindiCorrector::Correct(text);
    // The same bytes as code points in the Devanagari block and around it, where the rules apply.
    std::u32string points;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        points.push_back(char32_t(0x0900 + ((data[i] << 8 | data[i + 1]) % 0x180)));
    (void)brittle::HindiCorrector::Correct(points);
    return 0;
}
