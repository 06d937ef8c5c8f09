#include "content/layouts/WindowLayouts.h"

#include "content/layouts/UiLayout.h"
#include "game/core/ResourcePaths.h"
#include "game/ui/ConfirmDialog.h"
#include "game/ui/MessageDialog.h"
#include "game/ui/SafeArea.h"
#include "game/ui/SettingsWindow.h"
#include "game/ui/UISwitch.h"
#include "game/ui/WindowButton.h"
#include "platform/resources/Resources.h"
#include "platform/ui/CanvasGroup.h"

namespace brittle {
namespace {

using engine::FontStyle;
using engine::TextAlignment;
using engine::Vector2;
using namespace layout;

// The dimmed full-screen layer behind a dialog's box; a tap on it is the cancel gesture.
engine::Ref<engine::ui::CanvasGroup> DimmedBackground(const engine::Ref<engine::Transform>& window) {
    auto background = Element("Background", window, Fill());
    AddImage(background, "", kDim);
    auto button = AddButton(background);
    button->pressedColor = kWhite;  // the dimming stays as it is under the finger
    background->AddComponent<WindowButton>()->action = WindowButton::Action::OutsideClick;
    return background->AddComponent<engine::ui::CanvasGroup>();
}

// A button of the art with a localized label.
engine::Ref<engine::ui::Button> LabelButton(std::string name, const engine::Ref<engine::Transform>& parent,
                                            const Place& place, std::string_view sprite,
                                            std::string_view key) {
    auto go = Element(std::move(name), parent, place);
    AddImage(go, sprite, kWhite, true);
    auto button = AddButton(go);
    AddButtonLabel(go, key);
    return button;
}

// The box of both generic dialogs: panel, title ribbon, icon, message. Returns the container's group.
struct DialogBox {
    engine::Ref<engine::ui::CanvasGroup> container;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> message;
};

DialogBox BuildDialogBox(const engine::Ref<engine::Transform>& window) {
    DialogBox box;
    auto container = Element("Container", window, At(kCenter, {0, 0}, {920, 900}));
    AddImage(container, "panel_window", kWhite, true);  // catches taps on the box: they are not outside
    box.container = container->AddComponent<engine::ui::CanvasGroup>();

    auto header = Element("Header", container->transform(), At(kTop, {0, 10}, {760, 160}));
    AddImage(header, "panel_header", kWhite, true)->raycastTarget = false;
    auto title = Element("Title", header->transform(), Place{{0, 0}, {1, 1}, kCenter, {0, 14}, {-260, -40}});
    box.title = AddText(title, 60, FontStyle::Bold, TextAlignment::MiddleCenter, kWhite);

    auto icon = Element("Icon", container->transform(), At(kTop, {0, -250}, {192, 192}));
    box.icon = AddImage(icon, "");
    box.icon->raycastTarget = false;
    box.icon->preserveAspect = true;

    auto message =
        Element("Message", container->transform(), Place{{0, 0}, {1, 1}, kCenter, {0, -70}, {-140, -600}});
    box.message = AddText(message, 48, FontStyle::Regular, TextAlignment::MiddleCenter, kInk);
    return box;
}

engine::Ref<engine::GameObject> WindowRoot(std::string name) {
    return Element(std::move(name), {}, Fill());
}

// A generic dialog (MessageDialog, ConfirmDialog) on its window root: the dimmed background and the box,
// wired into the dialog's fields. Its buttons go into the box (the dialog's container).
template <class Dialog>
engine::Ref<Dialog> AddDialog(const engine::Ref<engine::GameObject>& root) {
    auto dialog = root->AddComponent<Dialog>();
    dialog->background = DimmedBackground(root->transform());
    DialogBox box = BuildDialogBox(root->transform());
    dialog->container = box.container;
    dialog->icon = box.icon;
    dialog->title = box.title;
    dialog->message = box.message;
    return dialog;
}

engine::Ref<engine::GameObject> BuildMessageDialog() {
    auto root = WindowRoot("MessageDialog");
    auto dialog = AddDialog<MessageDialog>(root);
    dialog->okButton = LabelButton("OkButton", dialog->container->transform(),
                                   At(kBottom, {0, 70}, {480, 160}), "button_primary", "Button_OK");
    return root;
}

engine::Ref<engine::GameObject> BuildConfirmDialog() {
    auto root = WindowRoot("ConfirmDialog");
    auto dialog = AddDialog<ConfirmDialog>(root);
    dialog->noButton = LabelButton("NoButton", dialog->container->transform(),
                                   At(kBottom, {-205, 70}, {380, 150}), "button_secondary", "Button_No");
    dialog->yesButton = LabelButton("YesButton", dialog->container->transform(),
                                    At(kBottom, {205, 70}, {380, 150}), "button_primary", "Button_Yes");
    return root;
}

// One row of the settings box: an icon, the setting's name and its switch.
engine::Ref<UISwitch> SettingRow(std::string name, const engine::Ref<engine::Transform>& box, float y,
                                 std::string_view iconSprite, std::string_view key) {
    auto row = Element(std::move(name), box, Place{{0, 1}, {1, 1}, kTop, {0, y}, {-120, 150}});
    auto icon = Element("Icon", row->transform(), At({0, 0.5f}, {64, 0}, {128, 128}));
    AddImage(icon, iconSprite, kInk)->raycastTarget = false;
    // From 220 units after the row's left edge (past the icon) to 300 before its right edge (the switch).
    auto label = Element("Label", row->transform(), Place{{0, 0}, {1, 1}, kCenter, {-40, 0}, {-520, 0}});
    AddLabel(label, key, 56, FontStyle::Bold, TextAlignment::MiddleLeft, kInk);

    // Pivot in the middle: the knob's local x of -70 / +70 is measured from the track's centre.
    auto track = Element("Switch", row->transform(), At({1, 0.5f}, kCenter, {-140, 0}, {240, 104}));
    AddImage(track, "switch_track_off");
    AddButton(track)->pressedColor = kWhite;
    auto lit = Element("On", track->transform(), Fill());
    AddImage(lit, "switch_track_on")->raycastTarget = false;
    auto knob = Element("Knob", track->transform(), At(kCenter, {UISwitch::kKnobTravel, 0}, {96, 96}));
    AddImage(knob, "switch_knob")->raycastTarget = false;
    auto control = track->AddComponent<UISwitch>();
    control->slider = knob->transform();
    control->onTrack = lit;
    return control;
}

engine::Ref<engine::GameObject> BuildSettingsWindow() {
    auto root = WindowRoot("SettingsWindow");
    auto window = root->AddComponent<SettingsWindow>();

    // The backdrop takes the current level's colour when the window is built; it catches every tap, so
    // nothing behind the page is touched.
    auto background = Element("Background", root->transform(), Fill());
    AddImage(background, "");
    window->background = background->AddComponent<engine::ui::CanvasGroup>();

    auto container = Element("Container", root->transform(), Fill());
    window->container = container->AddComponent<engine::ui::CanvasGroup>();
    auto safe = Element("SafeArea", container->transform(), Fill());
    safe->AddComponent<SafeArea>();
    const engine::Ref<engine::Transform> page = safe->transform();

    auto header = Element("Header", page, At(kTop, {0, -250}, {860, 180}));
    AddImage(header, "panel_header", kWhite, true)->raycastTarget = false;
    auto title = Element("Title", header->transform(), Place{{0, 0}, {1, 1}, kCenter, {0, 16}, {-280, -40}});
    AddLabel(title, "SettingsWindow_Title", 68, FontStyle::Bold, TextAlignment::MiddleCenter, kWhite);

    auto close = Element("CloseButton", page, At({1, 1}, {1, 1}, {-40, -40}, {176, 176}));
    AddImage(close, "button_round");
    AddButton(close);
    close->AddComponent<WindowButton>()->action = WindowButton::Action::Close;
    auto closeIcon = Element("Icon", close->transform(), At(kCenter, {0, 4}, {110, 110}));
    AddImage(closeIcon, "icon_close")->raycastTarget = false;

    // Three rows 190 units apart, 90 units of the panel above the first and under the last.
    auto box = Element("Box", page, At(kCenter, {0, 80}, {920, 710}));
    AddImage(box, "panel_window", kWhite, true);
    window->soundsSwitch =
        SettingRow("SoundsRow", box->transform(), -90, "icon_sound_on", "SettingsWindow_Sound");
    window->musicSwitch =
        SettingRow("MusicRow", box->transform(), -280, "icon_music_on", "SettingsWindow_Music");
    window->vibrationSwitch =
        SettingRow("VibrationRow", box->transform(), -470, "icon_vibration_on", "SettingsWindow_Vibration");

    // Under the box, a link that puts the privacy question again (the player's answer can change).
    auto privacy = Element("PrivacyLink", page, At(kCenter, {0, -420}, {640, 110}));
    auto privacyLabel = AddLabel(privacy, "MessageDialog_GDPRTitle", 56, FontStyle::Bold,
                                 TextAlignment::MiddleCenter, kWhite);
    privacyLabel->raycastTarget = true;  // the label is what the finger meets
    window->privacyButton = AddButton(privacy);
    auto underline = Element("Underline", privacy->transform(), At(kBottom, {0, 6}, {300, 5}));
    AddImage(underline, "", kWhite)->raycastTarget = false;
    return root;
}

}  // namespace

void RegisterWindowLayouts() {
    engine::Resources::RegisterTemplate(std::string(kWindowsPath) + "MessageDialog", BuildMessageDialog);
    engine::Resources::RegisterTemplate(std::string(kWindowsPath) + "ConfirmDialog", BuildConfirmDialog);
    engine::Resources::RegisterTemplate(std::string(kWindowsPath) + "SettingsWindow", BuildSettingsWindow);
}

}  // namespace brittle
