/*
 * Formats a pattern with arguments collected at run time; a malformed pattern is logged and
 * returned unformatted, so the format error does not reach the caller.
 */
#include "platform/core/TextFormat.h"

#include "platform/core/Log.h"

namespace engine::detail {

std::string FormatStored(std::string_view pattern,
                         const fmt::dynamic_format_arg_store<fmt::format_context>& args) {
    try {
        return fmt::vformat(pattern, args);
    } catch (const fmt::format_error& e) {
        Log::Warning("malformed format string \"{}\": {}; shown as it is", pattern, e.what());
        return std::string(pattern);
    }
}

}  // namespace engine::detail
