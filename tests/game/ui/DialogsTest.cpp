// The shipped dialogs and settings window: dressing by kind, the dialogs' buttons, the switches, and the
// settings window writing the two stored settings.

#include "game/localization/Strings.h"
#include "game/profile/Profile.h"
#include "game/ui/ConfirmDialog.h"
#include "game/ui/MessageDialog.h"
#include "game/ui/SettingsButton.h"
#include "game/ui/SettingsWindow.h"
#include "game/ui/UISwitch.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "tests/game/ui/GameUiFixture.h"

namespace brittle::test {
namespace {

using engine::Ref;
using Kind = MessageDialog::Kind;

// Plays the shipped dialogs and the settings window headless and checks them through their public
// references and buttons. Each fixture runs the launch in its constructor, so a test body starts
// on the level screen; a fatal failure in there makes GoogleTest skip the body. Dialogs are opened
// through WindowsManager and pressed directly, with listeners counting the callbacks. The settings
// tests compare three things that have to agree: the switch on screen, the manager's value and the
// text in the store.
class DialogsTest : public GameUiTest {
protected:
    DialogsTest() { Start(); }
};

TEST_F(DialogsTest, DialogsAreDressedByTheirKind) {
    struct Case {
        Kind kind;
        const char* icon;
        const char* titleKey;
    };
    const Case cases[] = {
        {Kind::Error, "Windows/Icons/window_error_icon", "MessageDialog_ErrorTitle"},
        {Kind::GDPR, "Windows/Icons/window_gdpr_icon", "MessageDialog_GDPRTitle"},
        {Kind::Info, "Windows/Icons/window_info_icon", "MessageDialog_InfoTitle"},
        {Kind::Question, "Windows/Icons/window_question_icon", "MessageDialog_QuestionTitle"},
        {Kind::Warning, "Windows/Icons/window_warning_icon", "MessageDialog_WarningTitle"},
        {Kind::Store, "Windows/Icons/window_store_icon", "MessageDialog_StoreTitle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        const std::string title = Strings::Get(c.titleKey).ToString();
        // An empty title would let the comparisons below pass against a dialog that was never
        // dressed.
        ASSERT_FALSE(title.empty()) << "the shipped strings have every dialog title";

        Ref<MessageDialog> message = WindowsManager::ShowMessage(c.kind, "Saved.", true);
        ASSERT_TRUE(message);
        EXPECT_TRUE(message->transform().parent() == WindowsManager::instance->windowsLayer);
        EXPECT_EQ(message->message->text(), "Saved.");
        Frame();  // dressed before its first frame
        EXPECT_EQ(message->icon->spritePath(), c.icon);
        // The path check compares only a string; this one shows that a picture was really loaded
        // from it.
        EXPECT_TRUE(message->icon->sprite()) << "the art has the icon";
        EXPECT_EQ(message->title->text(), title);

        Ref<ConfirmDialog> confirm = WindowsManager::ShowConfirm(c.kind, "Sure?", true);
        ASSERT_TRUE(confirm);
        Frame();
        EXPECT_EQ(confirm->icon->spritePath(), c.icon);
        EXPECT_EQ(confirm->title->text(), title);
        EXPECT_EQ(confirm->message->text(), "Sure?");
        // The message is still open under the confirm dialog, so one call closes both before the
        // next kind is tried.
        WindowsManager::HideAllWindows(true);
        Frame();
    }
}

TEST_F(DialogsTest, ButtonsCloseAsToldThenCallBack) {
    Ref<ConfirmDialog> confirm = WindowsManager::ShowConfirm(Kind::Question, "Sure?", true);
    ASSERT_TRUE(confirm);
    Frame();
    int yes = 0, no = 0;
    confirm->closeOnYes = false;
    confirm->OnYes.Add([&] { ++yes; });
    // The check runs inside the callback because the order matters: by the time a listener hears
    // of the answer, the dialog already counts as closed.
    confirm->OnNo.Add([&] {
        EXPECT_FALSE(confirm->shown()) << "called after the close has started";
        ++no;
    });
    confirm->yesButton->Press();
    confirm->yesButton->Press();
    EXPECT_EQ(yes, 2) << "every tap calls back";
    EXPECT_TRUE(confirm->shown()) << "closeOnYes off: it stays open";
    confirm->noButton->Press();
    EXPECT_EQ(no, 1);
    EXPECT_FALSE(confirm->shown());
    // Read without running a frame: a closing window leaves the count at the press, not when its
    // object is gone.
    EXPECT_EQ(WindowsManager::openedWindowsCount(), 0);

    Ref<MessageDialog> message = WindowsManager::ShowMessage(Kind::Info, "Hello", true);
    ASSERT_TRUE(message);
    int ok = 0, cancel = 0;
    message->OnOk.Add([&] {
        EXPECT_FALSE(message->shown());
        ++ok;
    });
    message->OnCancel.Add([&](Ref<Window>) { ++cancel; });
    message->okButton->Press();
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 0);
    // The reference turns false once the dialog is destroyed. The listeners above capture this
    // variable by reference, so it is reused only after their dialog has gone.
    FramesUntil([&] { return !message; });

    // The cancel gesture is not OK: a tap on the dimmed area around the box.
    message = WindowsManager::ShowMessage(Kind::Info, "Hello", true);
    message->OnOk.Add([&] { ++ok; });
    message->OnCancel.Add([&](Ref<Window>) { ++cancel; });
    message->background->GetComponent<engine::ui::Button>()->Press();
    // The counters carry over from the first dialog: ok stays at its 1, while cancel goes from 0
    // to 1.
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 1);
    EXPECT_FALSE(message->shown());
}

// Starts each test from known settings: sound and music off, vibration on, so both switch
// positions occur. They are set after the launch and before a test reads setCount, which keeps
// these calls out of its count of writes.
class SettingsTest : public GameUiTest {
protected:
    SettingsTest() {
        Start();
        SoundManager::SetSoundEnabled(false);
        SoundManager::SetMusicEnabled(false);
        VibrationManager::SetVibrationEnabled(true);
    }
    Ref<SettingsWindow> Open() {
        return WindowsManager::ShowWindow("SettingsWindow", false).As<SettingsWindow>();
    }
};

TEST_F(SettingsTest, TheWindowShowsTheStoredSettingsAtOnceWritingNothing) {
    int changes = 0;
    // Taken before the window opens, so a write made while the switches are being set up is caught
    // too. The listener below is added after opening and hears only later changes.
    const int writes = store->setCount;
    Ref<SettingsWindow> w = Open();
    ASSERT_TRUE(w);
    w->soundsSwitch->OnStateChanged.Add([&] { ++changes; });
    EXPECT_FALSE(w->soundsSwitch->state());
    EXPECT_FALSE(w->musicSwitch->state());
    EXPECT_TRUE(w->vibrationSwitch->state());
    // The knob rests at x = -70 when off and 70 when on. No frame has run yet, so it must be
    // placed there directly, not slid.
    EXPECT_FLOAT_EQ(w->soundsSwitch->slider->localPosition().x, -70);
    EXPECT_FLOAT_EQ(w->musicSwitch->slider->localPosition().x, -70);
    EXPECT_FLOAT_EQ(w->vibrationSwitch->slider->localPosition().x, 70);
    Frame(30);
    EXPECT_FLOAT_EQ(w->soundsSwitch->slider->localPosition().x, -70);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(store->setCount, writes) << "no setting written";
    EXPECT_EQ(w->background->GetComponent<engine::ui::Image>()->color, Profile::currentLevel->info.backColor);
}

TEST_F(SettingsTest, TappingASwitchSlidesItsKnobAndStoresTheSettingOnce) {
    Ref<SettingsWindow> w = Open();
    FramesUntil([&] { return w->showComplete; });
    const int writes = store->setCount;
    auto tap = w->soundsSwitch->GetComponent<engine::ui::Button>();
    ASSERT_TRUE(tap);
    tap->Press();
    EXPECT_TRUE(SoundManager::soundEnabled());
    EXPECT_EQ(store->setCount, writes + 1);
    EXPECT_EQ(store->GetText(SoundManager::InfoKey()).value_or("").substr(0, 8), "{\"se\":1,");
    Frame(9);  // 0.15 s of the 0.3 s slide
    const float x = w->soundsSwitch->slider->localPosition().x;
    // Only strictly between the ends, so the test does not depend on the easing of the slide.
    EXPECT_GT(x, -70);
    EXPECT_LT(x, 70);
    // 19 frames in all, about 0.32 s, just past the end of the slide.
    Frame(10);
    EXPECT_FLOAT_EQ(w->soundsSwitch->slider->localPosition().x, 70);
    EXPECT_EQ(store->setCount, writes + 1) << "stored once";

    // The music switch stores "me" beside the effects' settings, and turning music on plays it.
    w->musicSwitch->GetComponent<engine::ui::Button>()->Press();
    EXPECT_TRUE(SoundManager::musicEnabled());
    EXPECT_EQ(store->GetText(SoundManager::InfoKey()).value_or(""),
              "{\"se\":1,\"sv\":0.75,\"me\":1,\"mv\":0.75}");
    // No frame has run since the press, so the music may still be loading; either state shows that
    // playback was asked for.
    EXPECT_TRUE(SoundManager::instance->musicAudioSource->isPlaying() || SoundManager::instance->loading);
    w->musicSwitch->GetComponent<engine::ui::Button>()->Press();
    EXPECT_EQ(store->GetText(SoundManager::InfoKey()).value_or(""),
              "{\"se\":1,\"sv\":0.75,\"me\":0,\"mv\":0.75}");
    // One write for the sound switch and two for the music switch, on and off again.
    EXPECT_EQ(store->setCount, writes + 3);

    w->vibrationSwitch->GetComponent<engine::ui::Button>()->Press();
    EXPECT_FALSE(VibrationManager::vibrationEnabled());
    EXPECT_EQ(store->GetText(VibrationManager::InfoKey()).value_or(""), "{\"ve\":0}");
}

TEST_F(SettingsTest, SwitchStateChangesOnlyWhenItDiffers) {
    Ref<SettingsWindow> w = Open();
    Frame();
    UISwitch& s = *w->vibrationSwitch;
    int changes = 0;
    s.OnStateChanged.Add([&] { ++changes; });
    s.state(true);  // already on
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(s.sliderTween) << "nothing animates";
    // Leaves the switch showing off while the stored setting is still on, a mismatch the checks
    // below rely on.
    s.SetState(false);
    EXPECT_EQ(changes, 0) << "SetState fires nothing";
    EXPECT_FLOAT_EQ(s.slider->localPosition().x, -70);
    EXPECT_FALSE(s.onTrack->activeSelf());
    EXPECT_TRUE(VibrationManager::vibrationEnabled()) << "the setting follows the event, not SetState";
    // Flips from the off state set above, so this is a real change: one event, and the knob
    // slides. The on track appears at once, without waiting for the slide.
    s.Switch();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(s.sliderTween);
    EXPECT_TRUE(s.onTrack->activeSelf());
}

TEST_F(SettingsTest, TheSettingsButtonOfTheLevelOpensTheWindowAndTheCloseButtonClosesIt) {
    Ref<SettingsButton> button = engine::FindObjectOfType<SettingsButton>();
    ASSERT_TRUE(button) << "the level screen has one";
    button->GetComponent<engine::ui::Button>()->Press();
    Ref<Window> w = WindowsManager::GetOpenedWindow("SettingsWindow");
    ASSERT_TRUE(w);
    Frame();
    auto close = w->transform().Find("Container/SafeArea/CloseButton");
    ASSERT_TRUE(close);
    close->GetComponent<engine::ui::Button>()->Press();
    // The window stops counting as opened at the press; its object lives on until the wait below
    // ends.
    EXPECT_FALSE(WindowsManager::IsWindowOpened("SettingsWindow"));
    FramesUntil([&] { return !w; });
    EXPECT_EQ(CountObjects("SettingsWindow"), 0);
}

}  // namespace
}  // namespace brittle::test
