/*
 * Checks how the game's text table is built from two JSON resources and how faults in them are
 * reported. The StringsTest cases write the resources through the fixture, call Localizing::Init
 * and only then read the static Strings table and its problem list. The StringResourceCheck cases
 * skip that path and pass raw text straight to CheckStringResources, comparing the problem lines
 * it returns.
 */
#include "LocalizationFixture.h"
#include "game/localization/StringResourceCheck.h"
#include "game/localization/Strings.h"
#include "platform/core/Log.h"

using brittle::CheckStringResources;
using brittle::Localizing;
using brittle::Strings;

class StringsTest : public LocalizationFixture {};

TEST_F(StringsTest, TableHoldsBothResourcesAndSkipsEntriesWithoutKey) {
    WriteStrings(R"(["en","ru"])",
                 R"([{"key":"OK","en":"OK","ru":"ОК"},{"en":"orphan"},{"key":"","en":"empty key"}])",
                 R"([{"key":"GDPR_Title","en":"Privacy","ru":"Конфиденциальность"}])");
    Localizing::Init();
    // Four entries go in, three in the first resource and one in the second; the two without a
    // usable key are left out, which leaves OK and GDPR_Title.
    EXPECT_EQ(Strings::strings.size(), 2u);
    EXPECT_EQ(Strings::Get("GDPR_Title").GetValue("ru"), "Конфиденциальность");
    EXPECT_EQ(Strings::Get("OK").key, "OK");
    EXPECT_EQ(Strings::Problems().size(), 2u) << "both keyless entries are reported";
}

TEST_F(StringsTest, UnknownKeyShowsEmptyInEveryLanguage) {
    WriteStrings(R"(["en","ru"])", R"([{"key":"OK","en":"OK","ru":"ОК"}])");
    Localizing::Init();
    for (const char* language : {"en", "ru"}) {
        Localizing::SetCurrentLanguage(language);
        EXPECT_EQ(Strings::Get("NoSuchKey").ToString(), "");
    }
    EXPECT_TRUE(Strings::Get("NoSuchKey").values.empty());
    // Three lookups of the missing key came before this, so the zero shows that Get does not
    // insert a placeholder for it.
    EXPECT_EQ(Strings::strings.count("NoSuchKey"), 0u);
}

TEST_F(StringsTest, BrokenContentIsReportedNotFatal) {
    std::vector<std::string> logged;
    engine::Log::SetCapture([&](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
    WriteStrings(R"(["en"])", R"([{"key":"OK","en":"OK"},{"key":"OK","en":"Again"}])");
    Localizing::Init();
    // The capture writes into a local vector, so it is removed before the first ASSERT, which
    // could leave the test early with the capture still pointing at that vector.
    engine::Log::SetCapture({});
    ASSERT_EQ(Strings::Problems().size(), 1u);
    EXPECT_EQ(Strings::Problems()[0],
              "strings.json: entry 1: key \"OK\" is already used by strings.json entry 0");
    EXPECT_EQ(Strings::Get("OK").GetValue("en"), "OK") << "the first entry stays";
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find("entry 1"), std::string::npos);
}

TEST(StringResourceCheck, NamesFileEntryAndFault) {
    // This pair has no fault even though "ru" is a listed language without a text, so a missing
    // translation is accepted. Keys must be unique across both resources, so cases that reuse gdpr
    // must not use key B in the other one.
    const std::string good = R"({"languages":["en","ru"],"strings":[{"key":"A","en":"a"}]})";
    const std::string gdpr = R"({"strings":[{"key":"B","en":"b"}]})";
    struct Case {
        std::optional<std::string> strings, gdpr;
        std::vector<std::string> problems;
    } cases[] = {
        {good, gdpr, {}},
        {good, R"({"languages":5,"strings":[{"key":"B","en":"b"}]})", {}},  // "languages" of gdpr is not read
        {std::nullopt, gdpr, {"strings.json: missing"}},
        {good, std::nullopt, {"strings-gdpr.json: missing"}},
        {good,
         R"({"strings":[{"key":"A","ru":"а"}]})",
         {"strings-gdpr.json: entry 0: key \"A\" is already used by strings.json entry 0"}},
        {R"({"languages":["en"],"strings":[{"key":"A","en":"a"},{"en":"b"},7,{"key":"C","en":3}]})",
         gdpr,
         {"strings.json: entry 1: no \"key\"", "strings.json: entry 2: not an object",
          "strings.json: entry 3: the \"en\" text is not a string"}},
        {"{\"languages\":[\"en\"],\n\"strings\":[{\"key\":\"A\",\"en\":\"caf\xE9\"}]}",
         gdpr,
         {"strings.json: invalid UTF-8 at byte 52 (line 2)"}},
        {good,
         "{\"strings\":[{\"key\":\"B\",\"en\":\"\xED\xA0\x80\"}]}",  // an encoded surrogate
         {"strings-gdpr.json: invalid UTF-8 at byte 29 (line 1)"}},
        {R"({"languages":["en","EN","english","en"],"strings":[{"key":"Z","en":"z"}]})",
         gdpr,
         {"strings.json: languages[1] is not a two-letter lower-case code",
          "strings.json: languages[2] is not a two-letter lower-case code",
          "strings.json: language \"en\" is listed twice"}},
        {R"({"strings":[{"key":"Z","en":"z"}]})",
         R"([])",
         {"strings.json: \"languages\" is not an array of language codes",
          "strings-gdpr.json: not a JSON object"}},
        // A table with no texts at all, and text cut short by a NUL byte.
        {R"({"languages":["en"],"strings":[]})",
         gdpr,
         {"strings.json: \"strings\" is empty: the game would have no texts"}},
        {good,
         std::string("{\"strings\":[]}\0{\"strings\":[{\"key\":\"Q\",\"en\":\"q\"}]}", 45),
         {"strings-gdpr.json: not JSON: a NUL byte at byte 14"}},
    };
    for (const auto& c : cases) {
        auto problems = CheckStringResources(c.strings, c.gdpr);
        // The lists are compared whole, so order counts too: faults of strings.json come before
        // those of strings-gdpr.json, and a fault in the first does not stop the check of the
        // second.
        EXPECT_EQ(problems, c.problems) << c.strings.value_or("(none)") << " / " << c.gdpr.value_or("(none)");
    }
}

TEST(StringResourceCheck, UnreadableJsonNamesTheParserReason) {
    auto problems = CheckStringResources(R"({"languages":["en"],"strings":{}})", "{\"strings\":[");
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "strings.json: \"strings\" is not an array");
    // rfind with start 0 can match only at the beginning, so this is a prefix test. The parser's
    // own wording is left open; the size check after it only asks that some reason follows.
    EXPECT_EQ(problems[1].rfind("strings-gdpr.json: not JSON: ", 0), 0u) << problems[1];
    EXPECT_GT(problems[1].size(), std::string("strings-gdpr.json: not JSON: ").size());
}
