#pragma once
// ConfirmDialog: a centered dialog with a question and yes and no buttons, opened through
// WindowsManager::ShowConfirm and dressed by its kind like MessageDialog (icon and title).
//
// No / Yes: closes the dialog when closeOnNo / closeOnYes (the hide starts), then invokes OnNo / OnYes. With
// closeOnYes off the dialog stays open and every tap on yes invokes OnYes again. The cancel gesture invokes
// the window's OnCancel, not OnNo.

#include <string>

#include "game/ui/CenterWindow.h"
#include "game/ui/MessageDialog.h"
#include "platform/core/Event.h"

namespace brittle {

class ConfirmDialog : public engine::Behaviour<ConfirmDialog, CenterWindow> {
public:
    engine::Event<> OnNo;
    engine::Event<> OnYes;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> message;
    MessageDialog::Kind kind = MessageDialog::Kind::Question;
    // The title's text key when the kind's own does not fit the question (empty: the kind's); read by the
    // dressing before the first frame.
    std::string titleKey;
    bool closeOnNo = true;
    bool closeOnYes = true;
    // The layout's buttons; their clicks go to the handlers below (bound at creation).
    engine::Ref<engine::ui::Button> noButton;
    engine::Ref<engine::ui::Button> yesButton;

    void OnNoButtonClick();
    void OnYesButtonClick();

protected:
    void Awake() override;  // CenterWindow's creation step, then the button bindings
    void Start() override;  // the dressing
};

}  // namespace brittle
