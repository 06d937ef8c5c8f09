/*
 * Pins what callers may rely on when reading JSON through JsonNode. Each test parses a short text
 * and checks the nodes reached by name or by index. An unreadable text or an absent member gives a
 * none node, so lookups can be chained and the conversions decide what a bad value turns into. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/json/Json.h"

using engine::JsonNode;

TEST(Json, LenientIntegerConversions) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {R"({"v":12})", 12},   {R"({"v":"12"})", 12},
        {R"({"v":"12a"})", 0}, {R"({"v":-7})", -7},
        {R"({"v":3.9})", 3},   {R"({"v":"3.9"})", 0},
        {R"({"v":true})", 1},  {R"({"v":null})", 0},
        {R"({"w":1})", 0},     {R"({"v":9999999999})", 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonNode::Parse(c.text)["v"].AsInt(), c.value) << c.text;
}

TEST(Json, FloatsAndTextReadWithoutLocale) {
    auto n = JsonNode::Parse(R"({"a":0.75,"b":"2.5","c":"x","d":"abc"})");
    EXPECT_FLOAT_EQ(n["a"].AsFloat(), 0.75f);
    EXPECT_FLOAT_EQ(n["b"].AsFloat(), 2.5f);
    EXPECT_FLOAT_EQ(n["c"].AsFloat(), 0.f);
    EXPECT_EQ(n["d"].AsString(), "abc");
    EXPECT_EQ(n["a"].AsString(), "0.75");
}

TEST(Json, MembersKeepDocumentOrder) {
    auto n = JsonNode::Parse(R"({"z":1,"a":2,"m":[5,6,7]})");
    EXPECT_EQ(n.MemberNames(), (std::vector<std::string>{"z", "a", "m"}));
    EXPECT_EQ(n.Count(), 3);
    EXPECT_EQ(n["m"].Count(), 3);
    EXPECT_EQ(n["m"][2].AsInt(), 7);
    // One past the last element gives a none node, not a failure.
    EXPECT_TRUE(n["m"][3].IsNone());
    // On an object an index counts members in document order, so 1 is "a".
    EXPECT_EQ(n[1].AsInt(), 2);
}

TEST(Json, RefusesUnreadableAndHostileTexts) {
    std::string error;
    EXPECT_TRUE(JsonNode::Parse("{\"a\":", &error).IsNone());
    EXPECT_FALSE(error.empty());
    // One level over the limit is refused and exactly the limit is accepted, which fixes the
    // boundary from both sides.
    std::string deep(JsonNode::kMaxDepth + 1, '[');
    deep += std::string(JsonNode::kMaxDepth + 1, ']');
    EXPECT_TRUE(JsonNode::Parse(deep).IsNone());
    std::string fine(JsonNode::kMaxDepth, '[');
    fine += std::string(JsonNode::kMaxDepth, ']');
    EXPECT_FALSE(JsonNode::Parse(fine).IsNone());
    // A NUL byte ends nothing: the text holding one is refused whole.
    EXPECT_TRUE(JsonNode::Parse(std::string("{\"a\":1}\0{\"b\":2}", 15), &error).IsNone());
    // The seven bytes of {"a":1} are 0 to 6, so the NUL is byte 7. The length 15 is passed above
    // because a std::string built from the bare literal would stop there.
    EXPECT_EQ(error, "a NUL byte at byte 7");
    // Brackets inside strings do not count as nesting.
    EXPECT_FALSE(JsonNode::Parse("{\"a\":\"" + std::string(200, '[') + "\"}").IsNone());
}

TEST(Json, QuoteEscapesWhatJsonRequires) {
    EXPECT_EQ(engine::json::Quote("PiggyBank"), "\"PiggyBank\"");
    EXPECT_EQ(engine::json::Quote("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
    auto back = JsonNode::Parse("{\"k\":" + engine::json::Quote("say \"hi\"\\") + "}");
    EXPECT_EQ(back["k"].AsString(), "say \"hi\"\\");
}

TEST(Json, NameGivenTwiceKeepsItsFirstPlaceAndItsLastValue) {
    auto n = JsonNode::Parse(R"({"b":1,"a":2,"b":3,"c":{"x":1,"x":[4]}})");
    EXPECT_EQ(n.MemberNames(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(n["b"].AsInt(), 3);
    EXPECT_EQ(n[0].AsInt(), 3);
    EXPECT_EQ(n["c"].Count(), 1);
    EXPECT_EQ(n["c"]["x"][0].AsInt(), 4);
    EXPECT_TRUE(n["d"].IsNone());
    EXPECT_FALSE(n.Has(""));
}

// A stored value of many members reads in time linear in its size: each member is found by name, in
// document order, whatever their number (a reader that searched its members on every insert took minutes).
TEST(Json, ObjectOfManyMembersReadsAndFindsEachMember) {
    constexpr int kMembers = 200000;
    std::string text = "{";
    for (int i = kMembers - 1; i >= 0; --i)
        text += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // The loop leaves a trailing comma, which becomes the closing brace.
    text.back() = '}';
    auto n = JsonNode::Parse(text);
    ASSERT_EQ(n.Count(), kMembers);
    EXPECT_EQ(n.MemberNames().front(), "m" + std::to_string(kMembers - 1));
    for (int i = 0; i < kMembers; i += 997) EXPECT_EQ(n["m" + std::to_string(i)].AsInt(), i);
    // Members were written from the highest number down, so the last place holds m0.
    EXPECT_EQ(n[kMembers - 1].AsInt(), 0);
}

// Unlike AsInt, a value that is not whole or does not fit int64_t gives nothing instead of 0 or a
// clamped number. The value counts, not the spelling: 1e3 and 12.0 pass, while true is refused.
TEST(Json, WholeNumbersAreReadOnlyWhenTheyAreWholeAndFit) {
    struct Case {
        const char* text;
        std::optional<int64_t> value;
    } cases[] = {
        {"42", 42},
        {"-7", -7},
        {"\"12\"", 12},
        {"2147483648", 2147483648LL},
        {"1e3", 1000},
        {"12.0", 12},
        {"12.5", {}},
        {"1e30", {}},
        {"18446744073709551615", {}},
        {"9223372036854775807", INT64_MAX},
        {"\"12,5\"", {}},
        {"\"x\"", {}},
        {"true", {}},
        {"null", {}},
        {"[1]", {}},
        {"{}", {}},
    };
    for (const Case& c : cases) {
        const JsonNode node = JsonNode::Parse(std::string("{\"v\":") + c.text + "}")["v"];
        EXPECT_EQ(node.AsWholeNumber(), c.value) << c.text;
    }
    EXPECT_EQ(JsonNode()["v"].AsWholeNumber(), std::nullopt);
}

TEST(Json, NamesGivenTwiceAreListedForTheirOwnObject) {
    const JsonNode root =
        JsonNode::Parse(R"({"a":1,"b":[{"x":1,"y":2,"x":3,"y":4}],"a":2,"c":{"z":1},"b":[]})");
    EXPECT_EQ(root.DuplicateNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(root["c"].DuplicateNames(), std::vector<std::string>{});
    // Parsed separately because in the text above the later "b":[] replaces this array.
    EXPECT_EQ(JsonNode::Parse(R"({"b":[{"x":1,"y":2,"x":3,"y":4}]})")["b"][0].DuplicateNames(),
              (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(JsonNode::Parse("[1,2]").DuplicateNames(), std::vector<std::string>{});
}
