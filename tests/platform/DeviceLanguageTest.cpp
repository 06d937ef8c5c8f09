#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/device/DeviceLanguage.h"

using engine::DeviceLanguage;

class DeviceLanguageTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetCapture([this](engine::LogLevel level, std::string_view) {
            if (level == engine::LogLevel::Warning) ++errors;
            if (level == engine::LogLevel::Info) ++infos;
        });
    }
    void TearDown() override {
        engine::Log::SetCapture({});
        DeviceLanguage::ResetForTests();
    }
    int errors = 0;
    int infos = 0;
};

// The locale variables of the process, set for one test and put back after it.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* lang) {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            mSaved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        if (lang) setenv("LANG", lang, 1);
    }
    ~ScopedLocale() {
        for (const auto& [name, value] : mSaved) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }

private:
    static constexpr const char* kNames[] = {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE"};
    std::vector<std::pair<const char*, std::optional<std::string>>> mSaved;
};

TEST_F(DeviceLanguageTest, GivesTheTwoLetterCodeLowerCased) {
    struct Case {
        std::optional<std::string> system;
        const char* language;
        int errors;
    } cases[] = {
        {"ru", "ru", 0}, {"PT", "pt", 0}, {"fil", "", 1}, {"", "", 1}, {"e1", "", 1}, {std::nullopt, "", 1},
    };
    for (const auto& c : cases) {
        errors = 0;
        DeviceLanguage::SetForTests(c.system);
        EXPECT_EQ(DeviceLanguage::Get(), c.language) << c.system.value_or("(fails)");
        EXPECT_EQ(DeviceLanguage::Get(), c.language) << "cached";
        EXPECT_EQ(errors, c.errors) << "a failure is logged once";
    }
}

TEST_F(DeviceLanguageTest, AsksTheSystemWithoutSdlInit) {
    DeviceLanguage::ResetForTests();
    const std::string language = DeviceLanguage::Get();
    // Whatever this machine's locale, the answer is a code, or empty with one logged line.
    if (language.empty()) {
        EXPECT_EQ(errors + infos, 1);
    } else {
        ASSERT_EQ(language.size(), 2u);
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(language[0])));
        EXPECT_EQ(errors, 0);
    }
    EXPECT_EQ(DeviceLanguage::Get(), language);
}

// A machine whose system names no language (no locale set, or the plain "C" one) is no fault: the answer
// is empty, with an information line and no warning; a locale of the system gives its language.
TEST_F(DeviceLanguageTest, NoLocaleIsNoWarningAndALocaleGivesItsLanguage) {
    for (const char* none : {static_cast<const char*>(nullptr), "C.UTF-8", "POSIX"}) {
        SCOPED_TRACE(none ? none : "unset");
        ScopedLocale locale(none);
        DeviceLanguage::ResetForTests();
        errors = infos = 0;
        EXPECT_EQ(DeviceLanguage::Get(), "");
        EXPECT_EQ(errors, 0);
        EXPECT_EQ(infos, 1);
    }
    {
        ScopedLocale german("de_DE.UTF-8");
        DeviceLanguage::ResetForTests();
        EXPECT_EQ(DeviceLanguage::Get(), "de");
    }
}
