/*
 * Checks a string held in several languages: reading it from a JSON object, cleaning its texts,
 * picking one to show and writing it back as JSON. Read builds the value from literal JSON, so no
 * test here writes a resource file. The current language is static state in Localizing, which the
 * fixture resets before and after each test.
 */
#include "LocalizationFixture.h"
#include "game/localization/HindiCorrector.h"
#include "game/localization/LocalizedString.h"
#include "platform/json/Json.h"

using brittle::LocalizedString;
using brittle::Localizing;
using engine::JsonNode;

namespace {

LocalizedString Read(const char* json) {
    return LocalizedString(JsonNode::Parse(json));
}

}  // namespace

class LocalizedStringTest : public LocalizationFixture {};

TEST_F(LocalizedStringTest, ReadsKeyAndTextsInResourceOrder) {
    auto s = Read(R"({"ru":"Привет","key":"Hello","en":"Hello","de":"Hallo"})");
    EXPECT_EQ(s.key, "Hello");
    // The comparison is ordered: ru, en, de as written, with the key member left out although it
    // sits between them.
    EXPECT_EQ(s.values, (LocalizedString::Values{{"ru", "Привет"}, {"en", "Hello"}, {"de", "Hallo"}}));
    EXPECT_EQ(s.GetValue("de"), "Hallo");
    EXPECT_EQ(s.GetValue("fr"), "");
    // An array instead of an object gives a string without texts.
    EXPECT_TRUE(Read("[1,2]").values.empty());
}

TEST_F(LocalizedStringTest, NoBreakSpacesBecomePlainSpaces) {
    // One text spells the no-break space as a JSON escape, the other as raw UTF-8 bytes. Each is
    // replaced one for one, so the two at the end of fr become two spaces.
    auto s = Read("{\"key\":\"A\\u00a0B\",\"en\":\"10\\u00a0000\",\"fr\":\"\xC2\xA0x\xC2\xA0\xC2\xA0\"}");
    EXPECT_EQ(s.GetValue("en"), "10 000");
    EXPECT_EQ(s.GetValue("fr"), " x  ");
    // The literal is split because a B right after \xA0 would be read as one more hex digit.
    EXPECT_EQ(s.key,
              "A\xC2\xA0"
              "B");  // the key is a name, taken unchanged
}

TEST_F(LocalizedStringTest, OnlyTheHindiTextIsCorrected) {
    // KA + sign I is a pair of the table; the same text under other codes stays as written.
    const std::string ki = "\u0915\u093F";
    auto s = Read(("{\"hi\":\"" + ki + "\",\"ne\":\"" + ki + "\",\"mr\":\"" + ki + "\"}").c_str());
    EXPECT_EQ(s.GetValue("hi"), brittle::HindiCorrector::Correct(ki));
    // Without this check, a corrector that changed nothing would pass the line above.
    EXPECT_NE(s.GetValue("hi"), ki);
    EXPECT_EQ(s.GetValue("ne"), ki);
    EXPECT_EQ(s.GetValue("mr"), ki);
}

TEST_F(LocalizedStringTest, ShowsCurrentLanguageThenEnglishThenNothing) {
    Localizing::availableLanguages = {"en", "ru", "hi"};
    struct Case {
        const char* json;
        const char* language;
        const char* shown;
    } cases[] = {
        {R"({"en":"Play","ru":"Играть"})", "ru", "Играть"},
        {R"({"en":"Play","ru":"Играть"})", "hi", "Play"},
        {R"({"ru":"Играть"})", "hi", ""},
        {R"({"ru":"Играть"})", "en", ""},
        {R"({})", "ru", ""},
    };
    // Under hi the first text falls back to English, but a string with only Russian shows nothing,
    // even under en.
    for (const auto& c : cases) {
        Localizing::SetCurrentLanguage(c.language);
        auto s = Read(c.json);
        EXPECT_EQ(s.ToString(), c.shown) << c.json << " in " << c.language;
        EXPECT_EQ(std::string(s), c.shown);
    }
}

TEST_F(LocalizedStringTest, SetValueReplacesOrAppends) {
    LocalizedString s;
    s.SetValue("en", "One");
    s.SetValue("ru", "Один");
    // The second en replaces the first in place, so en stays ahead of ru.
    s.SetValue("en", "1");
    EXPECT_EQ(s.values, (LocalizedString::Values{{"en", "1"}, {"ru", "Один"}}));
}

TEST_F(LocalizedStringTest, JsonFormIsCompactEscapedAndReadsBack) {
    LocalizedString plain;
    EXPECT_EQ(plain.GetJSON(), "{}");
    plain.SetValue("en", "Gold");
    plain.SetValue("ru", "Золото");
    EXPECT_EQ(plain.GetJSON(), R"({"en":"Gold","ru":"Золото"})");

    LocalizedString keyOnly;
    keyOnly.key = "K";
    EXPECT_EQ(keyOnly.GetJSON(), R"({"key":"K"})");  // still JSON: no dangling comma

    LocalizedString tricky;
    tricky.key = "Say \"hi\"";
    tricky.SetValue("en", "C:\\path\nline 2\t\x01");
    EXPECT_EQ(tricky.GetJSON(), R"({"key":"Say \"hi\"","en":"C:\\path\nline 2\t\u0001"})");
    auto back = LocalizedString(JsonNode::Parse(tricky.GetJSON()));
    EXPECT_EQ(back.key, tricky.key);
    EXPECT_EQ(back.values, tricky.values);
}
