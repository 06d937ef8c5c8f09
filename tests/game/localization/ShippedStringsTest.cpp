// The string resources the game ships: they pass the content check, every language has every text, and
// every translation of a format string takes the same arguments.

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "LocalizationFixture.h"
#include "game/localization/StringResourceCheck.h"
#include "game/ui/MessageDialog.h"
#include "platform/json/Json.h"

using brittle::Localizing;
using brittle::Strings;

namespace {

// The {n} arguments a format string takes; "?" stands for a brace that is no argument.
std::multiset<std::string> ArgumentsOf(const std::string& text) {
    // A multiset keeps repeats but not order: "{0} of {1}" equals "{1}: {0}", while "{0} {0}"
    // differs from "{0}".
    std::multiset<std::string> arguments;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '{' && text[at] != '}') continue;
        // A closing brace met here has no opening partner, so it gets npos, just like an opening
        // brace that is never closed; both end up as "?".
        std::size_t close = text[at] == '{' ? text.find('}', at) : std::string::npos;
        std::string inside = close == std::string::npos ? "" : text.substr(at + 1, close - at - 1);
        bool digits = !inside.empty() && inside.find_first_not_of("0123456789") == std::string::npos;
        arguments.insert(digits ? inside : "?");
        // Jumping to the closing brace keeps it from being counted as a stray one. Without digits
        // the scan moves on by one character, so "{{0}}" yields "?", "0" and "?".
        if (digits) at = close;
    }
    return arguments;
}

}  // namespace

class ShippedStringsTest : public LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        // The base class has just pointed the content root at its temporary folder; this replaces
        // it with the shipped content, so it must come second. The base TearDown puts the saved
        // root back.
        engine::Resources::SetContentRoot(std::filesystem::path(BRITTLE_SOURCE_DIR) / "content");
    }
};

TEST_F(ShippedStringsTest, PassTheContentCheck) {
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // problems found.
    EXPECT_EQ(brittle::CheckStringResources(), std::vector<std::string>{});
    Localizing::Init();
    EXPECT_TRUE(Strings::Problems().empty());
    // Vectors compare element by element, so the order of the languages is checked as well as the
    // set.
    EXPECT_EQ(Localizing::availableLanguages,
              (std::vector<std::string>{"en", "ru", "hi", "de", "es", "fr", "pt"}));
}

TEST_F(ShippedStringsTest, EveryLanguageHasEveryTextWithTheSameArguments) {
    Localizing::Init();
    // With an empty table the loop below would check nothing and the test would pass.
    ASSERT_FALSE(Strings::strings.empty());
    for (const auto& [key, text] : Strings::strings) {
        const auto english = ArgumentsOf(text.GetValue("en"));
        // English is the reference for the other languages. Since it may hold no "?", the equality
        // below also rules out stray braces in each translation.
        EXPECT_EQ(english.count("?"), 0u) << key;
        for (const std::string& language : Localizing::availableLanguages) {
            const std::string value = text.GetValue(language);
            EXPECT_FALSE(value.empty()) << key << " has no " << language << " text";
            EXPECT_EQ(ArgumentsOf(value), english) << key << " in " << language;
            // Two arguments are supplied, so a text that asks for {2} throws here even if English
            // asks for it too. The format string is known only at run time, hence fmt::runtime.
            EXPECT_NO_THROW((void)fmt::format(fmt::runtime(value), "A", "B")) << key << " in " << language;
            EXPECT_EQ(value.find("\xC2\xA0"), std::string::npos) << key << " in " << language;
        }
        // An entry for a language outside the list makes the count too high, which the loop over
        // the listed languages cannot notice.
        EXPECT_EQ(text.values.size(), Localizing::availableLanguages.size())
            << key << " has unknown languages";
    }
}

TEST_F(ShippedStringsTest, HoldEveryKeyTheGameAsksFor) {
    Localizing::Init();
    const char* keys[] = {
        "Level_Title",
        "Level_Counter",
        "ProgressIndicator_Regular_Description",
        "ProgressIndicator_Bomb_Description",
        "ProgressIndicator_Time_Description",
        "ProgressIndicator_Chain_Description",
        "ProgressIndicator_Fragile_Description",
        "LosePanel_Description_Bomb",
        "LosePanel_Description_Time",
        "LosePanel_Description_Chain",
        "LosePanel_Description_Fragile",
        "MessageDialog_ErrorTitle",
        "MessageDialog_GDPRTitle",
        "MessageDialog_InfoTitle",
        "MessageDialog_QuestionTitle",
        "MessageDialog_WarningTitle",
        "MessageDialog_StoreTitle",
        "Button_OK",
        "Button_Cancel",
        "Button_Yes",
        "Button_No",
        "Button_Next",
        "Button_Replay",
        "Button_Continue",
        "Button_Close",
        "Button_Settings",
        "Button_Collections",
        "SettingsWindow_Title",
        "SettingsWindow_Sound",
        "SettingsWindow_Vibration",
        "SettingsWindow_Language",
        "SettingsWindow_On",
        "SettingsWindow_Off",
        "WinPanel_Title",
        "WinPanel_Coins",
        "WinPanel_Found",
        "LosePanel_Description",
        "LosePanel_Title",
        "LosePanel_TryAgain",
        "HammersWindow_Title",
        "TreasuresWindow_Title",
        "GemsWindow_Title",
        "Collections_Found",
        "Collections_Locked",
        "Collections_Unknown",
        "GDPR_Title",
        "GDPR_Text",
        "GDPR_AcceptButton",
        "GDPR_PolicyButton",
    };
    // Each missing key is reported by name, and the loop carries on to the rest.
    for (const char* key : keys) EXPECT_EQ(Strings::strings.count(key), 1u) << key;

    Localizing::SetCurrentLanguage("ru");
    // Looks the text up after the language switch and fills in a number, so the key, the Russian
    // text and its placeholder are checked together.
    EXPECT_EQ(fmt::format(fmt::runtime(Strings::Get("Level_Title").ToString()), 7), "Уровень 7");
    EXPECT_EQ(fmt::format(fmt::runtime(Strings::Get("Collections_Found").ToString()), 3, 8),
              "Найдено 3 из 8");
    Localizing::SetCurrentLanguage("fr");
    EXPECT_EQ(Strings::Get("WinPanel_Title").ToString(), "Niveau terminé !") << "no-break space made plain";
}

// The start-up check asks the table for every key the game shows: the list it asks for holds every key of
// the shipped table that the game's code and layouts name (as a literal), and every message dialog's title.
TEST_F(ShippedStringsTest, TheKeysTheGameAsksForAreEveryKeyItsSourcesName) {
    const std::vector<std::string>& asked = brittle::StringKeysTheGameAsksFor();
    const std::set<std::string> listed(asked.begin(), asked.end());
    // The table is read straight from the resource, so this test does not need Localizing::Init.
    // The assertion below guards the dereference.
    const std::optional<std::string> table = engine::Resources::LoadText(brittle::kStringsResource);
    ASSERT_TRUE(table);
    // Holds only the keys of the main table. A literal that names a key of the GDPR table alone is
    // therefore not looked for in the scan below.
    std::set<std::string> keys;
    const engine::JsonNode entries = engine::JsonNode::Parse(*table)["strings"];
    for (int i = 0; i < entries.Count(); ++i) keys.insert(entries[i]["key"].AsString());

    namespace fs = std::filesystem;
    for (const char* folder : {"game", "content", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(BRITTLE_SOURCE_DIR) / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            if (entry.path().filename() == "StringResourceCheck.cpp") continue;  // the list itself
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Takes the text between one quote and the next as a literal. Include paths and other
            // strings are collected too, but they drop out below because they are not keys of the
            // table.
            for (std::size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at + 1)) {
                const std::size_t end = text.find('"', at + 1);
                if (end == std::string::npos) break;
                const std::string literal = text.substr(at + 1, end - at - 1);
                if (keys.count(literal)) {
                    EXPECT_TRUE(listed.count(literal)) << entry.path() << " names \"" << literal << "\"";
                }
                // Continues behind the closing quote. Otherwise that quote would open the next
                // literal, and in f("a", "b") the comma between the two would be read as one.
                at = end;
            }
        }
    }
    // The titles are asked of TitleKey for each kind listed here, so they are checked even where
    // no source names them as a literal.
    for (auto kind : {brittle::MessageDialog::Kind::Error, brittle::MessageDialog::Kind::GDPR,
                      brittle::MessageDialog::Kind::Info, brittle::MessageDialog::Kind::Question,
                      brittle::MessageDialog::Kind::Warning, brittle::MessageDialog::Kind::Store})
        EXPECT_TRUE(listed.count(brittle::MessageDialog::TitleKey(kind)))
            << brittle::MessageDialog::TitleKey(kind);
    // The reverse direction: the list is checked against both shipped tables, and no problem may
    // be reported.
    EXPECT_EQ(
        brittle::CheckAskedStringKeys(table, engine::Resources::LoadText(brittle::kStringsGdprResource)),
        std::vector<std::string>{});
}
