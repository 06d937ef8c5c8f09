/*
 * Writes the text of a key into a label at Start and again after each language change, until
 * OnDestroy ends the subscription.
 */
#include "game/localization/LocalizedText.h"

#include "game/localization/Localizing.h"
#include "game/localization/Strings.h"

namespace brittle {

void LocalizedText::Start() {
    textField = GetComponent<engine::Text>();
    Show();
    mLanguageToken = Localizing::OnLanguageChange.Add(engine::Ref<engine::Object>(this), [this] { Show(); });
}

void LocalizedText::OnDestroy() {
    // Zero means there is no subscription to end.
    if (mLanguageToken != 0) Localizing::OnLanguageChange.Remove(mLanguageToken);
    mLanguageToken = 0;
    textField = {};
}

void LocalizedText::Show() {
    if (key.empty() || !textField) return;
    textField->SetText(Strings::Get(key).ToString());
}

}  // namespace brittle
