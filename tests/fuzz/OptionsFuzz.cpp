// The command line: the input is the arguments separated by NUL bytes. Any command line parses or gives one
// short line of error.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back().push_back(char(data[i]));
    }
    const brittle::ParseResult r = brittle::ParseOptions(args);
    if (r.error.find('\n') != std::string::npos || r.error.size() > 400) std::abort();
    if (!r.error.empty()) return 0;
    const brittle::Options& o = r.options;
    if (o.safeArea && !(o.safeArea->width > 0 && o.safeArea->height > 0 && o.safeArea->x >= 0)) std::abort();
    if (o.screen && (o.screen->first < 1 || o.screen->second < 1)) std::abort();
    if (o.frames && *o.frames < 1) std::abort();
    return 0;
}
