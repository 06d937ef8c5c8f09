#pragma once
// The JSON reader the game reads its resources and stored values with, and the small writing helpers for
// the compact JSON the game builds itself by concatenation.
//
// A JsonNode is a cheap, read-only view into a parsed document (the document is shared by every node taken
// from it). A node that does not exist (a missing member, an element past the end, a failed parse) is
// "none": it reads as empty text, 0, no members and no elements, so readers can chain lookups freely.
//
// Conversions are lenient, as the game's records rely on:
//   AsString  string -> its text; number -> its shortest decimal text; true/false -> "true"/"false"; else "".
//   AsInt     integer number -> value (clamped to int32); other number -> truncated toward zero;
//             string holding a whole decimal integer -> that integer; true -> 1; anything else -> 0.
//   AsFloat   number -> value; string holding a decimal number ("." separator) -> that number; else 0.
//
// Stored values can be edited by anyone with the file, so Parse refuses documents nested deeper than
// kMaxDepth or longer than kMaxTextBytes, and any text holding a NUL byte; such a text is unreadable, like
// one that is no JSON. Reading is linear in the length of the text (member lookup is logarithmic).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonNode {
public:
    static constexpr int kMaxDepth = 64;
    static constexpr std::size_t kMaxTextBytes = 8u << 20;

    JsonNode();  // none
    ~JsonNode();
    JsonNode(const JsonNode&);
    JsonNode& operator=(const JsonNode&);

    // Parses text; on failure returns none and, when error is given, a one-line reason there.
    static JsonNode Parse(std::string_view text, std::string* error = nullptr);

    bool IsNone() const { return mNode == nullptr; }
    explicit operator bool() const { return mNode != nullptr; }
    bool IsObject() const;
    bool IsArray() const;
    bool IsString() const;
    bool IsNumber() const;
    bool IsBool() const;
    bool IsNull() const;

    bool Has(std::string_view name) const;
    JsonNode operator[](std::string_view name) const;  // member by name
    JsonNode operator[](const char* name) const { return (*this)[std::string_view(name)]; }
    JsonNode operator[](int index) const;          // element by position (also members of an object)
    int Count() const;                             // elements of an array, members of an object, else 0
    std::vector<std::string> MemberNames() const;  // in document order

    std::string AsString() const;
    int32_t AsInt() const;
    float AsFloat() const;
    double AsDouble() const;
    bool AsBool() const;  // true, or an integer value of 1
    // The value of a whole number: an integer, a number with no fraction within int64's range, or a string
    // holding a whole decimal integer. Nothing for anything else (a fraction, 1e30, a bool, null, an array,
    // an object, a missing node): what a reader that must bound its numbers checks first.
    std::optional<int64_t> AsWholeNumber() const;
    // The member names this object gives more than once (where the last value is the one read), in name
    // order; empty for anything that is not an object.
    std::vector<std::string> DuplicateNames() const;

private:
    struct Document;
    JsonNode(std::shared_ptr<const Document> doc, const void* node) : mDoc(std::move(doc)), mNode(node) {}

    std::shared_ptr<const Document> mDoc;
    const void* mNode = nullptr;  // a node of mDoc (JsonDocument.h)
};

// Writing helpers for compact stored JSON.
namespace json {

// The text as a JSON string literal with its quotes; quotes, backslashes and control characters escaped.
std::string Quote(std::string_view text);
void AppendQuoted(std::string& out, std::string_view text);
void AppendInt(std::string& out, int64_t value);
// Shortest text that reads back as the same float, "." as separator ("0.75", "1", "-2.5").
void AppendFloat(std::string& out, float value);

}  // namespace json

// Locale-independent number helpers used wherever text and numbers meet.
bool ParseInt(std::string_view text, int64_t& value);   // whole text must be an integer
bool ParseFloat(std::string_view text, double& value);  // whole text must be a number
std::string IntToText(int64_t value);
std::string FloatToText(double value);

}  // namespace engine
