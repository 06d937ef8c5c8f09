#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/device/DeviceLanguage.h"

using engine::DeviceLanguage;

class DeviceLanguageTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetCapture([this](engine::LogLevel level, std::string_view) {
            if (level == engine::LogLevel::Warning) ++errors;
        });
    }
    void TearDown() override {
        engine::Log::SetCapture({});
        DeviceLanguage::ResetForTests();
    }
    int errors = 0;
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
    // Whatever this machine's locale, the answer is a code or empty with a logged reason.
    if (language.empty()) {
        EXPECT_EQ(errors, 1);
    } else {
        ASSERT_EQ(language.size(), 2u);
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(language[0])));
        EXPECT_EQ(errors, 0);
    }
    EXPECT_EQ(DeviceLanguage::Get(), language);
}
