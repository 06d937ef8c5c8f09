#include <cstdio>

#include "app/Options.h"
#include "app/Program.h"

#if defined(__EMSCRIPTEN__)
#include "platform/device/WebPage.h"
#endif

namespace {

// The command line, read once and kept for the whole run. main holds nothing that needs cleaning up while
// the program runs: in a browser the frames are called after main has handed the loop to the page, and the
// stack below main stays as it was only when no frame on the way has a destructor to run (FrameLoop.h).
const brittle::ParseResult& CommandLine(int argc, char** argv) {
    static const brittle::ParseResult parsed =
        brittle::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    return parsed;
}

}  // namespace

int main(int argc, char** argv) {
    const brittle::ParseResult& parsed = CommandLine(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "brittle: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(brittle::UsageText(), stdout);
        return 0;
    }
    const int status = brittle::RunProgram(parsed.options);
#if defined(__EMSCRIPTEN__)
    engine::web::ProgramEnded(status);  // in a page the run returns only when it could not start or has ended
#endif
    return status;
}
