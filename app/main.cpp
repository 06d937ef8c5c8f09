#include "app/Options.h"
#include "app/Program.h"

#include <cstdio>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    brittle::ParseResult parsed = brittle::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "brittle: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(brittle::UsageText(), stdout);
        return 0;
    }
    return brittle::RunProgram(parsed.options);
}
