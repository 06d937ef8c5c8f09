/*
 * Binds the two buttons when the dialog is created and leaves the dressing to Start, so a caller
 * can still set kind and titleKey in between.
 */
#include "game/ui/ConfirmDialog.h"

#include "game/localization/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace brittle {

void ConfirmDialog::Awake() {
    CenterWindow::Awake();
    if (noButton) noButton->onClick.Add(engine::Ref<engine::Object>(this), [this] { OnNoButtonClick(); });
    if (yesButton) yesButton->onClick.Add(engine::Ref<engine::Object>(this), [this] { OnYesButtonClick(); });
}

void ConfirmDialog::Start() {
    DressDialog(kind, icon, title);
    // Runs after DressDialog so that this text replaces the kind's title.
    if (!titleKey.empty() && title) title->SetText(Strings::Get(titleKey).ToString());
}

void ConfirmDialog::OnNoButtonClick() {
    if (closeOnNo) Close();
    OnNo.Invoke();
}

void ConfirmDialog::OnYesButtonClick() {
    if (closeOnYes) Close();
    OnYes.Invoke();
}

}  // namespace brittle
