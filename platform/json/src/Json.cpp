/*
 * Reads values out of the flat document that Parse builds. A JsonNode points at one entry of the
 * document's nodes array, and that entry's type decides whether its first and count refer to text,
 * elements or members. Lookups turn those indexes into another pointer into nodes and share the
 * same document, so its arrays must not grow or be reordered while a node exists. Conversions
 * switch on the type and hand strings to ParseInt or ParseFloat.
 */
#include "platform/json/Json.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "JsonDocument.h"

namespace engine {

namespace {

using jsondoc::Doc;
using jsondoc::Node;
using jsondoc::Type;

// The pointer must be an entry of mDoc->nodes and not null; callers test mNode first.
const Node& N(const void* node) {
    return *static_cast<const Node*>(node);
}

// NaN has to be caught first, since it fails both limit comparisons and would reach the cast.
int32_t ClampToInt32(double v) {
    if (std::isnan(v)) return 0;
    v = std::trunc(v);
    if (v >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (v <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

// The value sits in a union, so only the field that matches type may be read. Integers beyond 2^53
// can round: 9007199254740993 becomes 9007199254740992.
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
    // The reader stores 5 as Unsigned, -5 as Int and 5.0 as Float, so all three have to be
    // accepted.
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
    // This object's slice of byName lists its members by name. In the document {"b":1,"a":2}
    // members holds b, a and byName holds 1, 0, so a search for "a" lands on members[1]. The
    // sorted field is valid only for objects, hence the type test above.
    const uint32_t* begin = mDoc->byName.data() + n.sorted;
    const uint32_t* end = begin + n.count;
    const uint32_t* it = std::lower_bound(begin, end, name, [this](uint32_t m, std::string_view key) {
        return mDoc->Name(mDoc->members[m]) < key;
    });
    // lower_bound stops at the first name not less than the one sought, which may be a different
    // name or the end of the slice.
    if (it == end || mDoc->Name(mDoc->members[*it]) != name) return {};
    return JsonNode(mDoc, &mDoc->nodes[mDoc->members[*it].node]);
}

JsonNode JsonNode::operator[](int index) const {
    if (!mNode || index < 0 || index >= Count()) return {};
    const Node& n = N(mNode);
    // Children are reached through index lists because nested values lie between them in nodes.
    // For [[1,2],3] elements is 2, 3, 1, 4 and the outer array starts at 2, so its index 1 reads
    // elements[3], node 4, the value 3.
    const uint32_t node = n.type == Type::Array ? mDoc->elements[n.first + uint32_t(index)]
                                                : mDoc->members[n.first + uint32_t(index)].node;
    return JsonNode(mDoc, &mDoc->nodes[node]);
}

int JsonNode::Count() const {
    if (!mNode) return 0;
    const Node& n = N(mNode);
    // A string's count is its length in bytes, so it must not be reported as a number of elements.
    return (n.type == Type::Array || n.type == Type::Object) ? int(n.count) : 0;
}

std::vector<std::string> JsonNode::MemberNames() const {
    std::vector<std::string> names;
    if (!IsObject()) return names;
    const Node& n = N(mNode);
    names.reserve(n.count);
    // Goes through members rather than byName to keep document order. A repeated name appears
    // once, at its first place.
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
            // IntToText takes an int64_t, which could not hold values above its maximum.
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
            // Compared as uint64_t before narrowing, so a huge value is clamped and does not wrap.
            return n.u > uint64_t(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                       : int32_t(n.u);
        case Type::Int:
            // Rounding in the step through double is harmless, as it starts far beyond the int32
            // limits.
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
            // 9223372036854775808 is one past the int64_t maximum and gives nothing; unlike AsInt,
            // this method does not clamp.
            if (n.u > uint64_t(std::numeric_limits<int64_t>::max())) return std::nullopt;
            return int64_t(n.u);
        // Both tests are negated so that NaN, which fails every such comparison, is refused.
        // Infinity equals its own truncation and is stopped by the magnitude test. 3.0 gives 3 and
        // 3.5 gives nothing.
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
    // The node's position in the array is the key of the duplicates list, which Parse sorts by
    // object. The binary search finds this object's first entry and the loop reads until the next
    // object's. A name given three times still has one entry.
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
    // A missing node, null, an array or an object reads as 0 through AsInt and is therefore false.
    return AsInt() == 1;
}

}  // namespace engine
