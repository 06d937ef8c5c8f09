/*
 * Derives a dialog's icon path and title key from the name of its kind, and handles the OK click.
 * KindName feeds both IconPath and TitleKey, so renaming a kind there changes which sprite and
 * string are looked up.
 */
#include "game/ui/MessageDialog.h"

#include <cctype>

#include "game/core/ResourcePaths.h"
#include "game/localization/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace brittle {

std::string_view MessageDialog::KindName(Kind kind) {
    switch (kind) {
        case Kind::Error:
            return "Error";
        case Kind::GDPR:
            return "GDPR";
        case Kind::Info:
            return "Info";
        case Kind::Question:
            return "Question";
        case Kind::Warning:
            return "Warning";
        case Kind::Store:
            return "Store";
    }
    // Reached only by a value outside the enumerators, such as a cast integer, which is then
    // treated as Info.
    return "Info";
}

std::string MessageDialog::IconPath(Kind kind) {
    std::string name(KindName(kind));
    // The cast matters because tolower is undefined for negative char values other than EOF.
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    return kWindowIconsPath + ("window_" + name) + "_icon";
}

std::string MessageDialog::TitleKey(Kind kind) {
    return "MessageDialog_" + std::string(KindName(kind)) + "Title";
}

void DressDialog(MessageDialog::Kind kind, const engine::Ref<engine::ui::Image>& icon,
                 const engine::Ref<engine::ui::Text>& title) {
    // Either reference may be null; that part is then skipped.
    if (icon) icon->SetSprite(MessageDialog::IconPath(kind));
    if (title) title->SetText(Strings::Get(MessageDialog::TitleKey(kind)).ToString());
}

void MessageDialog::Awake() {
    CenterWindow::Awake();
    if (okButton) okButton->onClick.Add(engine::Ref<engine::Object>(this), [this] { OnOkButtonClick(); });
}

void MessageDialog::Start() {
    DressDialog(kind, icon, title);
}

void MessageDialog::OnOkButtonClick() {
    // Closing is requested before the handlers run, so an OnOk handler finds the hide already
    // requested. With closeOnOk false the dialog stays open unless a handler closes it.
    if (closeOnOk) Close();
    OnOk.Invoke();
}

}  // namespace brittle
