#pragma once
// MessageDialog: a centered dialog with a message and one OK button. Opened through
// WindowsManager::ShowMessage, which sets its kind and message text before its first frame; then it dresses
// itself by its kind K (the name exactly as declared: Error, GDPR, Info, Question, Warning, Store):
//   icon   the sprite "Windows/Icons/window_" + K in lower case + "_icon"   (Warning: window_warning_icon)
//   title  the current-language text of the string "MessageDialog_" + K + "Title"   (MessageDialog_GDPRTitle)
// The title is not shown again on a later language change; a missing sprite leaves the icon empty and a key
// the string table lacks gives an empty title.
//
// OK: closes the dialog when closeOnOk (the hide starts), then invokes OnOk. The cancel gesture (back key,
// a tap around the box) invokes the window's OnCancel, not OnOk.

#include <string>
#include <string_view>

#include "game/ui/CenterWindow.h"
#include "platform/core/Event.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace brittle {

class MessageDialog : public engine::Behaviour<MessageDialog, CenterWindow> {
public:
    enum class Kind { Error = 0, GDPR = 1, Info = 2, Question = 3, Warning = 4, Store = 5 };

    // The kind's name as declared ("GDPR"); the resource names and text keys use it.
    static std::string_view KindName(Kind kind);
    // "Windows/Icons/window_" + name in lower case + "_icon".
    static std::string IconPath(Kind kind);
    // "MessageDialog_" + name + "Title".
    static std::string TitleKey(Kind kind);

    engine::Event<> OnOk;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> message;
    Kind kind = Kind::Info;
    bool closeOnOk = true;
    // The layout's OK button; its clicks go to OnOkButtonClick (bound at creation).
    engine::Ref<engine::ui::Button> okButton;

    void OnOkButtonClick();

protected:
    void Awake() override;  // CenterWindow's creation step, then the button binding
    void Start() override;  // the dressing
};

// Icon and title of a dialog of this kind (shared by both generic dialogs).
void DressDialog(MessageDialog::Kind kind, const engine::Ref<engine::ui::Image>& icon,
                 const engine::Ref<engine::ui::Text>& title);

}  // namespace brittle
