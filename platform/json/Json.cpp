/*
 * Parses JSON text into an ordered nlohmann tree and reads values out of it with lenient
 * conversions; it also writes compact JSON pieces and converts between numbers and text. Parse
 * checks the length, then the nesting, and only then builds the tree inside a shared Document.
 * Each JsonNode taken from it pairs that shared pointer with a raw pointer into the tree, so one
 * surviving node keeps the whole tree alive. Readers test for a missing node before following the
 * pointer, and string values go through the ParseInt and ParseFloat helpers at the end.
 */
#include "platform/json/Json.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>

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

using ojson = nlohmann::ordered_json;

// Nodes hold raw addresses inside root, so the tree must not be modified once Parse has handed out
// a node.
struct JsonNode::Document {
    ojson root;
};

namespace {

// Undoes the void pointer the header uses to keep nlohmann out of its interface. The pointer must
// not be null, so callers test mNode first.
const ojson& J(const void* node) { return *static_cast<const ojson*>(node); }

// Nesting depth of a JSON text, counting brackets outside strings. Run before parsing so that a hostile
// stored value cannot drive the recursive parser deep.
int NestingDepth(std::string_view text) {
    // For {"a":["[",1]} the depth reaches 2, since the bracket in quotes is skipped. Mismatched
    // closers are not noticed here, as the parser rejects such a text where it meets them.
    int depth = 0, maxDepth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') maxDepth = std::max(maxDepth, ++depth);
        else if (c == ']' || c == '}') --depth;
    }
    return maxDepth;
}

// The limits are tested before the cast because converting an out-of-range double to an integer is
// undefined. -2.9 gives -2, 3e9 gives 2147483647 and NaN gives 0.
int32_t ClampToInt32(double v) {
    if (std::isnan(v)) return 0;
    v = std::trunc(v);
    if (v >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (v <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

}  // namespace

JsonNode::JsonNode() = default;
JsonNode::~JsonNode() = default;
JsonNode::JsonNode(const JsonNode&) = default;
JsonNode& JsonNode::operator=(const JsonNode&) = default;

JsonNode JsonNode::Parse(std::string_view text, std::string* error) {
    if (text.size() > kMaxTextBytes) {
        if (error) *error = "text longer than " + std::to_string(kMaxTextBytes) + " bytes";
        return {};
    }
    if (NestingDepth(text) > kMaxDepth) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return {};
    }
    auto doc = std::make_shared<Document>();
    // With exceptions off, a syntax error comes back as a discarded value, which has to be tested
    // before the root is used.
    doc->root = ojson::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc->root.is_discarded()) {
        if (error) *error = "not valid JSON";
        return {};
    }
    // The address is taken before doc is moved from, as the order in which the arguments below are
    // evaluated is not fixed. It stays valid because moving the pointer does not move the
    // Document.
    const void* root = &doc->root;
    return JsonNode(std::move(doc), root);
}

bool JsonNode::IsObject() const { return mNode && J(mNode).is_object(); }
bool JsonNode::IsArray() const { return mNode && J(mNode).is_array(); }
bool JsonNode::IsString() const { return mNode && J(mNode).is_string(); }
bool JsonNode::IsNumber() const { return mNode && J(mNode).is_number(); }
bool JsonNode::IsBool() const { return mNode && J(mNode).is_boolean(); }
bool JsonNode::IsNull() const { return mNode && J(mNode).is_null(); }

// A member whose value is null still counts as present.
bool JsonNode::Has(std::string_view name) const {
    return IsObject() && J(mNode).find(name) != J(mNode).end();
}

JsonNode JsonNode::operator[](std::string_view name) const {
    if (!IsObject()) return {};
    auto it = J(mNode).find(name);
    if (it == J(mNode).end()) return {};
    return JsonNode(mDoc, &*it);
}

JsonNode JsonNode::operator[](int index) const {
    if (!mNode || index < 0 || index >= Count()) return {};
    const ojson& j = J(mNode);
    if (j.is_array()) return JsonNode(mDoc, &j[std::size_t(index)]);
    // An nlohmann iterator over an object cannot take an offset with +, so it is stepped to the
    // position one member at a time. The cost grows with the index.
    auto it = j.begin();
    std::advance(it, index);
    return JsonNode(mDoc, &*it);
}

int JsonNode::Count() const {
    if (!mNode) return 0;
    const ojson& j = J(mNode);
    // The type test matters because nlohmann reports a size of 1 for strings, numbers and
    // booleans, which must count as 0 here.
    return (j.is_array() || j.is_object()) ? int(j.size()) : 0;
}

std::vector<std::string> JsonNode::MemberNames() const {
    std::vector<std::string> names;
    if (!IsObject()) return names;
    for (auto it = J(mNode).begin(); it != J(mNode).end(); ++it) names.push_back(it.key());
    return names;
}

std::string JsonNode::AsString() const {
    if (!mNode) return {};
    const ojson& j = J(mNode);
    if (j.is_string()) return j.get<std::string>();
    // This test also covers unsigned values, so 18446744073709551615 keeps all its digits.
    if (j.is_number_integer()) return j.dump();
    if (j.is_number_float()) return FloatToText(j.get<double>());
    if (j.is_boolean()) return j.get<bool>() ? "true" : "false";
    return {};
}

int32_t JsonNode::AsInt() const {
    if (!mNode) return 0;
    const ojson& j = J(mNode);
    // Unsigned must come first: is_number_integer is also true for it, and reading
    // 18446744073709551615 as int64_t would give -1 instead of the int32 maximum.
    if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        return v > uint64_t(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                 : int32_t(v);
    }
    if (j.is_number_integer()) return ClampToInt32(double(j.get<int64_t>()));
    if (j.is_number_float()) return ClampToInt32(j.get<double>());
    if (j.is_boolean()) return j.get<bool>() ? 1 : 0;
    if (j.is_string()) {
        int64_t v = 0;
        // The string "3000000000" is clamped to 2147483647, but "3.7" is no whole integer and
        // falls through to 0, unlike the number 3.7, which gives 3.
        if (ParseInt(j.get_ref<const std::string&>(), v)) return ClampToInt32(double(v));
    }
    return 0;
}

double JsonNode::AsDouble() const {
    if (!mNode) return 0;
    const ojson& j = J(mNode);
    if (j.is_number()) return j.get<double>();
    if (j.is_boolean()) return j.get<bool>() ? 1 : 0;
    if (j.is_string()) {
        double v = 0;
        if (ParseFloat(j.get_ref<const std::string&>(), v)) return v;
    }
    return 0;
}

float JsonNode::AsFloat() const { return float(AsDouble()); }

bool JsonNode::AsBool() const {
    if (IsBool()) return J(mNode).get<bool>();
    // Anything that is not a boolean goes through AsInt, so 1 and "1" are true while 2 and "true"
    // are false.
    return AsInt() == 1;
}

namespace json {

void AppendQuoted(std::string& out, std::string_view text) {
    static const char* hex = "0123456789abcdef";
    out.push_back('"');
    // Reading bytes as unsigned keeps UTF-8 bytes, 0x80 and up, out of the control-character
    // branch; they are copied unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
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
    // The longest int64_t, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

// The value stays a float throughout: widened to double, 0.1f would be written as
// 0.10000000149011612. It must be finite for the output to be valid JSON.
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

// from_chars takes no leading plus, so one is removed first. Requiring the end pointer to reach
// the end refuses "12a", and a number beyond int64_t fails through the error code. The caller may
// use value only when this returns true, since "12a" still stores 12.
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
    // strtod needs NUL-terminated text, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a stale ERANGE would
    // refuse a good number.
    errno = 0;
    value = std::strtod(copy.c_str(), &end);
    return errno != ERANGE && end == copy.c_str() + copy.size();
#else
    // The general format takes both 1.5 and 1.5e3, but no hexadecimal.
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
    // The shortest text of a double needs at most 24 characters, as in -2.2250738585072014e-308.
    // No NUL is written, so r.ptr marks the end.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
#endif
}

}  // namespace engine
