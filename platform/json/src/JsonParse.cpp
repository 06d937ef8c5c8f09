// Reading a JSON text into the flat document (JsonDocument.h): the limits a stored value is held to, then
// nlohmann's SAX reader feeding the document's arrays.

#include <algorithm>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "JsonDocument.h"
#include "platform/json/Json.h"

namespace engine {

namespace {

using jsondoc::Doc;
using jsondoc::Member;
using jsondoc::Node;
using jsondoc::Type;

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
            if (end - r > 1)
                d.duplicates.push_back({f.node, pending[order[r]].name, pending[order[r]].nameBytes});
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

}  // namespace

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

}  // namespace engine
