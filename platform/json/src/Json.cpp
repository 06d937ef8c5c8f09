#include "platform/json/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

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

namespace {

// The parsed document, flat: every value is a Node in one array; strings live in one buffer, the elements
// of arrays and the members of objects in lists of their own. The text is read by nlohmann's SAX reader
// (its lexer, numbers and UTF-8 checks) into these arrays, so reading is linear in the text, and member
// lookup is a binary search over each object's names: a stored value of half a million members reads as
// fast as a small one.
enum class Type : uint8_t { Null, Bool, Int, Unsigned, Float, String, Array, Object };

struct Node {
    Type type = Type::Null;
    uint32_t first = 0;  // String: offset in text; Array: first in elements; Object: first in members
    uint32_t count = 0;  // String: bytes; Array: elements; Object: members
    union {
        bool b;
        int64_t i;
        uint64_t u;
        double d;
        uint32_t sorted;  // Object: first of its members' positions in name order, in byName
    };
    Node() : i(0) {}
};

struct Member {
    uint32_t name = 0, nameBytes = 0;  // in text
    uint32_t node = 0;
};

struct Doc {
    std::vector<Node> nodes;
    std::string text;
    std::vector<uint32_t> elements;  // node indexes
    std::vector<Member> members;
    std::vector<uint32_t> byName;  // member indexes
    // Objects that name a member more than once: (the object's node, the repeated name's offset, bytes).
    struct Duplicate {
        uint32_t node, name, nameBytes;
    };
    std::vector<Duplicate> duplicates;
    std::string_view Name(const Member& m) const {
        return std::string_view(text).substr(m.name, m.nameBytes);
    }
    std::string_view Text(const Node& n) const { return std::string_view(text).substr(n.first, n.count); }
};

}  // namespace

struct JsonNode::Document : Doc {};

namespace {

const Node& N(const void* node) {
    return *static_cast<const Node*>(node);
}

class Builder {
public:
    using json = nlohmann::json;
    explicit Builder(Doc& doc) : d(doc) {}

    bool null() { return Add(Node()); }
    bool boolean(bool v) {
        Node n;
        n.type = Type::Bool;
        n.b = v;
        return Add(n);
    }
    bool number_integer(json::number_integer_t v) {
        Node n;
        n.type = Type::Int;
        n.i = v;
        return Add(n);
    }
    bool number_unsigned(json::number_unsigned_t v) {
        Node n;
        n.type = Type::Unsigned;
        n.u = v;
        return Add(n);
    }
    bool number_float(json::number_float_t v, const json::string_t&) {
        Node n;
        n.type = Type::Float;
        n.d = v;
        return Add(n);
    }
    bool string(json::string_t& v) {
        Node n;
        n.type = Type::String;
        n.first = uint32_t(d.text.size());
        n.count = uint32_t(v.size());
        d.text += v;
        return Add(n);
    }
    bool binary(json::binary_t&) { return false; }
    bool start_object(std::size_t) { return Open(Type::Object); }
    bool start_array(std::size_t) { return Open(Type::Array); }
    bool key(json::string_t& v) {
        mKey = uint32_t(d.text.size());
        mKeyBytes = uint32_t(v.size());
        d.text += v;
        return true;
    }
    bool end_array() {
        const Frame f = mStack.back();
        mStack.pop_back();
        Node& n = d.nodes[f.node];
        n.first = uint32_t(d.elements.size());
        n.count = uint32_t(mPending.size() - f.start);
        for (std::size_t k = f.start; k < mPending.size(); ++k) d.elements.push_back(mPending[k].node);
        mPending.resize(f.start);
        return true;
    }
    bool end_object() {
        const Frame f = mStack.back();
        mStack.pop_back();
        const std::size_t count = mPending.size() - f.start;
        const Member* pending = mPending.data() + f.start;
        // Members in name order (document order among equal names); a name given twice keeps its first
        // place and its last value, as JSON readers commonly do.
        std::vector<uint32_t> order(count);
        for (std::size_t k = 0; k < count; ++k) order[k] = uint32_t(k);
        auto name = [&](uint32_t k) { return d.Name(pending[k]); };
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t a, uint32_t b) { return name(a) < name(b); });
        std::vector<uint32_t> valueOf(count, UINT32_MAX);  // for each kept position, its value's node
        for (std::size_t r = 0; r < count;) {
            std::size_t end = r + 1;
            while (end < count && name(order[end]) == name(order[r])) ++end;
            valueOf[order[r]] = pending[order[end - 1]].node;
            if (end - r > 1) d.duplicates.push_back({f.node, pending[order[r]].name, pending[order[r]].nameBytes});
            r = end;
        }
        std::vector<uint32_t> memberOf(count, UINT32_MAX);
        const uint32_t first = uint32_t(d.members.size());
        for (std::size_t k = 0; k < count; ++k) {
            if (valueOf[k] == UINT32_MAX) continue;
            memberOf[k] = uint32_t(d.members.size());
            d.members.push_back({pending[k].name, pending[k].nameBytes, valueOf[k]});
        }
        Node& n = d.nodes[f.node];
        n.first = first;
        n.count = uint32_t(d.members.size() - first);
        n.sorted = uint32_t(d.byName.size());
        for (uint32_t k : order)
            if (memberOf[k] != UINT32_MAX) d.byName.push_back(memberOf[k]);
        mPending.resize(f.start);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    struct Frame {
        uint32_t node;
        std::size_t start;  // first of its values in mPending
    };

    bool Add(const Node& n) {
        const uint32_t index = uint32_t(d.nodes.size());
        d.nodes.push_back(n);
        if (!mStack.empty()) mPending.push_back({mKey, mKeyBytes, index});
        return true;
    }
    bool Open(Type type) {
        Node n;
        n.type = type;
        const uint32_t index = uint32_t(d.nodes.size());
        Add(n);
        mStack.push_back({index, mPending.size()});
        return true;
    }

    Doc& d;
    std::vector<Frame> mStack;
    std::vector<Member> mPending;  // values of the open arrays and objects (with the member name)
    uint32_t mKey = 0, mKeyBytes = 0;
};

// Nesting depth of a JSON text, counting brackets outside strings. Run before parsing so that a hostile
// stored value cannot drive the reader deep.
int NestingDepth(std::string_view text) {
    int depth = 0, maxDepth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            maxDepth = std::max(maxDepth, ++depth);
        else if (c == ']' || c == '}')
            --depth;
    }
    return maxDepth;
}

int32_t ClampToInt32(double v) {
    if (std::isnan(v)) return 0;
    v = std::trunc(v);
    if (v >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (v <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

double NumberOf(const Node& n) {
    switch (n.type) {
        case Type::Int:
            return double(n.i);
        case Type::Unsigned:
            return double(n.u);
        case Type::Float:
            return n.d;
        default:
            return 0;
    }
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
    // The lexer takes a NUL byte for the end of the text, which would quietly drop everything after it.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        if (error) *error = "a NUL byte at byte " + std::to_string(nul);
        return {};
    }
    if (NestingDepth(text) > kMaxDepth) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return {};
    }
    auto doc = std::make_shared<Document>();
    Builder builder(*doc);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                       nlohmann::json::input_format_t::json,
                                       /*strict=*/true);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok || doc->nodes.empty()) {
        if (error) *error = "not valid JSON";
        return {};
    }
    // By object, so that an object finds its repeated names by a binary search (in name order within it).
    std::stable_sort(doc->duplicates.begin(), doc->duplicates.end(),
                     [](const Doc::Duplicate& x, const Doc::Duplicate& y) { return x.node < y.node; });
    const void* root = &doc->nodes[0];
    return JsonNode(std::move(doc), root);
}

bool JsonNode::IsObject() const {
    return mNode && N(mNode).type == Type::Object;
}
bool JsonNode::IsArray() const {
    return mNode && N(mNode).type == Type::Array;
}
bool JsonNode::IsString() const {
    return mNode && N(mNode).type == Type::String;
}
bool JsonNode::IsNumber() const {
    return mNode &&
           (N(mNode).type == Type::Int || N(mNode).type == Type::Unsigned || N(mNode).type == Type::Float);
}
bool JsonNode::IsBool() const {
    return mNode && N(mNode).type == Type::Bool;
}
bool JsonNode::IsNull() const {
    return mNode && N(mNode).type == Type::Null;
}

bool JsonNode::Has(std::string_view name) const {
    return !(*this)[name].IsNone();
}

JsonNode JsonNode::operator[](std::string_view name) const {
    if (!IsObject()) return {};
    const Node& n = N(mNode);
    const uint32_t* begin = mDoc->byName.data() + n.sorted;
    const uint32_t* end = begin + n.count;
    const uint32_t* it = std::lower_bound(begin, end, name, [this](uint32_t m, std::string_view key) {
        return mDoc->Name(mDoc->members[m]) < key;
    });
    if (it == end || mDoc->Name(mDoc->members[*it]) != name) return {};
    return JsonNode(mDoc, &mDoc->nodes[mDoc->members[*it].node]);
}

JsonNode JsonNode::operator[](int index) const {
    if (!mNode || index < 0 || index >= Count()) return {};
    const Node& n = N(mNode);
    const uint32_t node = n.type == Type::Array ? mDoc->elements[n.first + uint32_t(index)]
                                                : mDoc->members[n.first + uint32_t(index)].node;
    return JsonNode(mDoc, &mDoc->nodes[node]);
}

int JsonNode::Count() const {
    if (!mNode) return 0;
    const Node& n = N(mNode);
    return (n.type == Type::Array || n.type == Type::Object) ? int(n.count) : 0;
}

std::vector<std::string> JsonNode::MemberNames() const {
    std::vector<std::string> names;
    if (!IsObject()) return names;
    const Node& n = N(mNode);
    names.reserve(n.count);
    for (uint32_t k = 0; k < n.count; ++k) names.emplace_back(mDoc->Name(mDoc->members[n.first + k]));
    return names;
}

std::string JsonNode::AsString() const {
    if (!mNode) return {};
    const Node& n = N(mNode);
    switch (n.type) {
        case Type::String:
            return std::string(mDoc->Text(n));
        case Type::Int:
            return IntToText(n.i);
        case Type::Unsigned:
            return std::to_string(n.u);
        case Type::Float:
            return FloatToText(n.d);
        case Type::Bool:
            return n.b ? "true" : "false";
        default:
            return {};
    }
}

int32_t JsonNode::AsInt() const {
    if (!mNode) return 0;
    const Node& n = N(mNode);
    switch (n.type) {
        case Type::Unsigned:
            return n.u > uint64_t(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                       : int32_t(n.u);
        case Type::Int:
            return ClampToInt32(double(n.i));
        case Type::Float:
            return ClampToInt32(n.d);
        case Type::Bool:
            return n.b ? 1 : 0;
        case Type::String: {
            int64_t v = 0;
            if (ParseInt(mDoc->Text(n), v)) return ClampToInt32(double(v));
            return 0;
        }
        default:
            return 0;
    }
}

std::optional<int64_t> JsonNode::AsWholeNumber() const {
    if (!mNode) return std::nullopt;
    const Node& n = N(mNode);
    switch (n.type) {
        case Type::Int:
            return n.i;
        case Type::Unsigned:
            if (n.u > uint64_t(std::numeric_limits<int64_t>::max())) return std::nullopt;
            return int64_t(n.u);
        case Type::Float:
            // 2^63 itself is out of range; every double below it in magnitude converts exactly.
            if (!(std::trunc(n.d) == n.d) || !(std::fabs(n.d) < 9223372036854775808.0)) return std::nullopt;
            return int64_t(n.d);
        case Type::String: {
            int64_t v = 0;
            if (ParseInt(mDoc->Text(n), v)) return v;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

std::vector<std::string> JsonNode::DuplicateNames() const {
    std::vector<std::string> names;
    if (!IsObject()) return names;
    const uint32_t self = uint32_t(static_cast<const Node*>(mNode) - mDoc->nodes.data());
    auto it = std::lower_bound(mDoc->duplicates.begin(), mDoc->duplicates.end(), self,
                               [](const Doc::Duplicate& d, uint32_t node) { return d.node < node; });
    for (; it != mDoc->duplicates.end() && it->node == self; ++it)
        names.emplace_back(std::string_view(mDoc->text).substr(it->name, it->nameBytes));
    return names;
}

double JsonNode::AsDouble() const {
    if (!mNode) return 0;
    const Node& n = N(mNode);
    if (IsNumber()) return NumberOf(n);
    if (n.type == Type::Bool) return n.b ? 1 : 0;
    if (n.type == Type::String) {
        double v = 0;
        if (ParseFloat(mDoc->Text(n), v)) return v;
    }
    return 0;
}

float JsonNode::AsFloat() const {
    return float(AsDouble());
}

bool JsonNode::AsBool() const {
    if (IsBool()) return N(mNode).b;
    return AsInt() == 1;
}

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
