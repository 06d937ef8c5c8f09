#pragma once
// The parsed JSON document behind every JsonNode, laid out flat. Internal to platform/json: JsonParse.cpp
// builds it, Json.cpp reads it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Json.h"

namespace engine::jsondoc {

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

}  // namespace engine::jsondoc

namespace engine {

struct JsonNode::Document : jsondoc::Doc {};

}  // namespace engine
