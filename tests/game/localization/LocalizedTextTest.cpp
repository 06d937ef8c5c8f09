/*
 * Drives a LocalizedText component through real engine frames and checks that the label beside it
 * shows the text of its key, follows a language change, and drops its subscription once destroyed.
 * The fixture writes a one-key table in two languages and initializes Localizing from it, then
 * each test builds its labels and runs a frame before it looks at them.
 */
#include "LocalizationFixture.h"
#include "game/localization/LocalizedText.h"
#include "platform/engine/Engine.h"

using namespace brittle;

class LocalizedTextTest : public LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        WriteStrings(R"(["en","ru"])", R"([{"key":"Play","en":"Play","ru":"Играть"}])");
        Localizing::Init();
    }

    // A label with a LocalizedText beside it, started by one frame.
    engine::Ref<engine::ui::Text> MakeLabel(const std::string& key, const std::string& initial) {
        auto go = engine::GameObject::Create("Label");
        auto label = go->AddComponent<engine::ui::Text>();
        label->SetText(initial);
        go->AddComponent<LocalizedText>()->key = key;
        return label;
    }

    engine::Engine engine;
};

TEST_F(LocalizedTextTest, ShowsItsKeyAndFollowsTheLanguage) {
    auto label = MakeLabel("Play", "?");
    auto untouched = MakeLabel("", "kept");
    engine.RunFrames(1);
    EXPECT_EQ(label->text(), "Play");
    // No frame runs between this call and the checks, so the label has to change within the call
    // itself.
    Localizing::SetCurrentLanguage("ru");
    EXPECT_EQ(label->text(), "Играть");
    EXPECT_EQ(untouched->text(), "kept");
}

TEST_F(LocalizedTextTest, ADestroyedLabelHearsNoMoreChanges) {
    auto label = MakeLabel("Play", "?");
    engine.RunFrames(1);
    // Counted after the first frame, when the component has subscribed, and compared relatively,
    // so other subscribers do not matter.
    const int subscribers = Localizing::OnLanguageChange.Count();
    engine::Destroy(engine::Ref<engine::GameObject>(label->gameObject()));
    engine.RunFrames(1);
    EXPECT_EQ(Localizing::OnLanguageChange.Count(), subscribers - 1);
    Localizing::SetCurrentLanguage("ru");  // must not reach the destroyed component
}
