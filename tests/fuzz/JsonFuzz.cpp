// The JSON reader against nlohmann's own DOM reader: the same texts are accepted (apart from the reader's
// own bounds), and every value, member and element reads the same.

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/json/Json.h"

namespace {

// Walks both trees in step and aborts at the first difference. The kind comes from `ref`, and
// `ours` must agree with it before its value is read; objects and arrays recurse, scalars end the
// walk.
void Same(const engine::JsonNode& ours, const nlohmann::json& ref) {
    auto fail = [] { std::abort(); };
    switch (ref.type()) {
        case nlohmann::json::value_t::object: {
            // nlohmann keeps one member per name, so {"a":1,"a":2} has size 1 and `ours` must
            // count 1 too.
            if (!ours.IsObject() || ours.Count() != int(ref.size())) fail();
            const auto names = ours.MemberNames();
            for (int i = 0; i < ours.Count(); ++i) {
                const std::string& name = names[std::size_t(i)];
                if (!ours.Has(name) || !ref.contains(name)) fail();
                Same(ours[name], ref[name]);
                // Position i must hold the member that names[i] gives; `ref` is looked up by name
                // because its own order is sorted.
                Same(ours[i], ref[name]);
            }
            break;
        }
        case nlohmann::json::value_t::array:
            if (!ours.IsArray() || ours.Count() != int(ref.size())) fail();
            for (int i = 0; i < ours.Count(); ++i) Same(ours[i], ref[std::size_t(i)]);
            // An index just outside either end must read as none; for an empty array these are 0
            // and -1.
            if (!ours[ours.Count()].IsNone() || !ours[-1].IsNone()) fail();
            break;
        case nlohmann::json::value_t::string:
            if (!ours.IsString() || ours.AsString() != ref.get<std::string>()) fail();
            (void)ours.AsInt(), (void)ours.AsDouble();
            break;
        case nlohmann::json::value_t::boolean:
            if (!ours.IsBool() || ours.AsBool() != ref.get<bool>()) fail();
            break;
        case nlohmann::json::value_t::null:
            if (!ours.IsNull()) fail();
            break;
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: {
            if (!ours.IsNumber()) fail();
            // Integers are compared as doubles too, so a difference lost in rounding above 2^53
            // goes unnoticed: 9007199254740993 equals 9007199254740992 here.
            const double a = ours.AsDouble(), b = ref.get<double>();
            if (!(a == b || (a != a && b != b))) fail();
            (void)ours.AsInt(), (void)ours.AsString();
            break;
        }
        default:
            fail();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const engine::JsonNode ours = engine::JsonNode::Parse(text, &error);
    // A none node means the parse failed, and a failure must give a reason; the text "null" is a
    // value, not none.
    if (ours.IsNone() && error.empty()) std::abort();
    if (error.find('\n') != std::string::npos) std::abort();
    // nlohmann's lexer stops at a NUL byte, which ours refuses; the depth bound is ours alone.
    if (text.find('\0') != std::string_view::npos) {
        if (!ours.IsNone()) std::abort();
        return 0;
    }
    // With exceptions off, malformed text comes back as a discarded value.
    const nlohmann::json ref = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (ours.IsNone()) {
        // Refusing what nlohmann accepts is allowed only for depth.
        if (!ref.is_discarded() && error.find("nested deeper") == std::string::npos) std::abort();
        return 0;
    }
    if (ref.is_discarded()) std::abort();
    Same(ours, ref);
    return 0;
}
