/*
 * Checks how the game's current language is chosen, changed and announced. Init picks a language
 * from the stored text or the device without writing or announcing anything. SetCurrentLanguage
 * then stores a real change and runs the OnLanguageChange handlers. Localizing keeps its state in
 * static members shared by all tests, so the loop over start-up cases resets it before each Init.
 * The last two tests cover stepping to the next language and mapping the device's answer to a
 * code.
 */
#include "LocalizationFixture.h"
#include "game/localization/Localizing.h"
#include "platform/core/Log.h"

using brittle::Localizing;
using brittle::Strings;

class LocalizingTest : public LocalizationFixture {
protected:
    // The list order matters: Init has to reproduce it exactly in availableLanguages.
    void WriteThreeLanguages() {
        WriteStrings(R"(["en","ru","hi"])", R"([{"key":"OK","en":"OK","ru":"ОК","hi":"ठीक है"}])");
    }
};

TEST_F(LocalizingTest, InitTakesStoredThenDeviceLanguageWhenAvailable) {
    struct Case {
        const char* stored;  // null: nothing stored
        std::optional<std::string> device;
        const char* current;
    } cases[] = {
        {"ru", std::string("hi"), "ru"},  // stored wins over the device
        {nullptr, std::string("hi"), "hi"},
        {"", std::string("ru"), "ru"},    // an empty stored text counts as none
        {"fr", std::string("ru"), "en"},  // stored but not available: the device is not asked
        {nullptr, std::string("ja"), "en"},
        {nullptr, std::nullopt, "en"},  // the device cannot tell
    };
    WriteThreeLanguages();
    for (const auto& c : cases) {
        Localizing::ResetForTests();
        // The store outlives a loop pass. Without this delete, the "ru" of the first case would
        // still be stored in the second and win over the device's "hi".
        store->DeleteKey("Language");
        if (c.stored) store->SetText("Language", c.stored);
        engine::DeviceLanguage::SetForTests(c.device);
        int changes = 0;
        Localizing::OnLanguageChange.Add([&] { ++changes; });
        // Counted after the SetText above, so the test's own write is not taken for one made by
        // Init.
        const int setsBefore = store->setCount;

        Localizing::Init();

        EXPECT_EQ(Localizing::currentLanguage(), c.current) << (c.stored ? c.stored : "(none)");
        EXPECT_EQ(store->setCount, setsBefore) << "Init stores nothing";
        EXPECT_EQ(changes, 0) << "Init announces nothing";
        EXPECT_EQ(Localizing::availableLanguages, (std::vector<std::string>{"en", "ru", "hi"}));
    }
}

TEST_F(LocalizingTest, SetterStoresAndAnnouncesOnlyRealChanges) {
    WriteThreeLanguages();
    Localizing::Init();
    std::vector<std::string> seen;
    // The handler gets no argument and asks for the current language itself, so seen also proves
    // that the new value is in place when handlers run.
    Localizing::OnLanguageChange.Add([&] { seen.push_back(Localizing::currentLanguage()); });
    const int setsBefore = store->setCount;

    Localizing::SetCurrentLanguage("en");  // already current
    Localizing::SetCurrentLanguage("fr");  // not available
    Localizing::SetCurrentLanguage("EN");  // codes compare exactly
    EXPECT_EQ(store->setCount, setsBefore);
    EXPECT_TRUE(seen.empty());

    Localizing::SetCurrentLanguage("hi");
    // The repeated call finds "hi" already current, so both calls together give one store write
    // and one announcement.
    Localizing::SetCurrentLanguage("hi");
    EXPECT_EQ(seen, (std::vector<std::string>{"hi"}));  // stored before the announcement
    EXPECT_EQ(store->setCount, setsBefore + 1);
    EXPECT_EQ(store->GetString("Language"), "hi");
}

TEST_F(LocalizingTest, HandlersRunInOrderAndCanUnsubscribe) {
    WriteThreeLanguages();
    Localizing::Init();
    std::string order;
    // Declared before the first handler, which captures it by reference. The real token is
    // assigned further down, before SetCurrentLanguage makes that handler run.
    engine::EventToken second = 0;
    Localizing::OnLanguageChange.Add([&] {
        order += 'a';
        Localizing::OnLanguageChange.Remove(second);  // removed mid-invocation: not called any more
    });
    second = Localizing::OnLanguageChange.Add([&] { order += 'b'; });
    Localizing::OnLanguageChange.Add([&] { order += 'c'; });
    Localizing::SetCurrentLanguage("ru");
    // The first handler removes the second while the event is being raised; the third must still
    // run, so the removal may not skip a neighbour.
    EXPECT_EQ(order, "ac");
}

TEST_F(LocalizingTest, NextLanguageWraps) {
    // The list is set by hand, without Init. SetCurrentLanguage accepts only listed codes, so this
    // has to come before the loop.
    Localizing::availableLanguages = {"en", "ru", "hi"};
    struct Case {
        const char* current;
        const char* next;
    } cases[] = {{"en", "ru"}, {"ru", "hi"}, {"hi", "en"}};
    for (const auto& c : cases) {
        Localizing::SetCurrentLanguage(c.current);
        EXPECT_EQ(Localizing::nextLanguage(), c.next) << c.current;
    }
    Localizing::availableLanguages = {"ru", "de"};  // "hi" is current but no longer listed
    // The loop leaves "hi" current. As {"ru","de"} does not hold it, the step lands on the first
    // entry.
    EXPECT_EQ(Localizing::nextLanguage(), "ru");
    Localizing::availableLanguages.clear();
    EXPECT_EQ(Localizing::nextLanguage(), "");
    // The default language does not depend on the list, which is empty here.
    EXPECT_EQ(Localizing::defaultLanguage(), "en");
}

TEST_F(LocalizingTest, DeviceAndSystemLanguages) {
    struct Case {
        std::optional<std::string> device;
        const char* android;
        const char* system;
    } cases[] = {
        {"zh", "zh", "zh"},     {"en", "en", "en"}, {"fr", "fr", "fr"}, {"de", "de", "de"},
        {"ja", "ja", "ja"},     {"ko", "ko", "ko"}, {"pt", "pt", "pt"}, {"ru", "ru", "ru"},
        {"es", "es", "es"},     {"ZH", "zh", "zh"}, {"hi", "hi", ""},   {"it", "it", ""},
        {std::nullopt, "", ""},
    };
    // GetAndroidLanguage passes every code on in lower case, so "ZH" gives "zh". GetSystemLanguage
    // knows fewer codes: "hi" and "it" give an empty text, as does a device that cannot tell.
    for (const auto& c : cases) {
        engine::DeviceLanguage::SetForTests(c.device);
        EXPECT_EQ(Localizing::GetAndroidLanguage(), c.android) << c.device.value_or("(fails)");
        EXPECT_EQ(Localizing::GetSystemLanguage(), c.system) << c.device.value_or("(fails)");
    }
}
