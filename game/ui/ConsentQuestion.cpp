#include "game/ui/ConsentQuestion.h"

#include "game/level/Level.h"
#include "game/localization/LocalizedText.h"
#include "game/localization/Strings.h"
#include "game/profile/AnalyticsConsent.h"
#include "game/scenes/ScenesManager.h"
#include "game/ui/ConfirmDialog.h"
#include "game/ui/WindowsManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace brittle {

namespace {
constexpr float kBoxHeight = 1400;  // canvas units; a dialog's own box is 900

// The label of a dialog button shows key instead of its own.
void Relabel(const engine::Ref<engine::ui::Button>& button, std::string_view key) {
    if (!button) return;
    if (engine::Ref<LocalizedText> label = button->gameObject().GetComponentInChildren<LocalizedText>(true)) {
        label->key = std::string(key);
        label->Show();
    }
}
}  // namespace

ConsentQuestion::ConsentQuestion(bool ask) : mAsk(ask) {
    if (!mAsk) return;
    mToken = ScenesManager::OnFadeInComplete.Add([this] {
        if (ScenesManager::currentScene == ScenesManager::kLevelScene) mFadedIn = true;
    });
}

ConsentQuestion::~ConsentQuestion() {
    if (mToken) ScenesManager::OnFadeInComplete.Remove(mToken);
}

bool ConsentQuestion::CalmMoment() {
    const engine::Ref<Level>& level = Level::instance;
    return level && !ScenesManager::isFadeShown() && WindowsManager::openedWindowsCount() == 0 &&
           (level->hitsCount == 0 || level->completed);
}

void ConsentQuestion::AfterFrame() {
    if (!mAsk || mAsked || !mFadedIn) return;
    if (engine::InstalledAnalytics().consent() != engine::Consent::Unknown) {
        mAsked = true;  // answered already (stored, or --consent)
        return;
    }
    if (!CalmMoment()) return;
    if (Ask()) mAsked = true;
}

engine::Ref<ConfirmDialog> ConsentQuestion::Ask() {
    engine::Ref<ConfirmDialog> dialog =
        WindowsManager::ShowConfirm(MessageDialog::Kind::GDPR, Strings::Get("GDPR_Text").ToString(), false);
    if (!dialog) return dialog;
    dialog->titleKey = "GDPR_Title";
    // The privacy text is longer than a dialog's message: a taller box, the text as large as it fits.
    if (dialog->container) {
        if (auto box = dialog->container->GetComponent<engine::ui::RectTransform>())
            box->SetSizeDelta({box->sizeDelta().x, kBoxHeight});
    }
    // The title and the text as large as they fit (the question's title is longer than the kind's).
    for (const engine::Ref<engine::ui::Text>& text : {dialog->title, dialog->message}) {
        if (!text) continue;
        text->resizeTextForBestFit = true;
        text->resizeTextMinSize = 28;
        text->resizeTextMaxSize = text->fontSize;
    }
    Relabel(dialog->yesButton, "GDPR_AcceptButton");
    dialog->OnYes.Add(engine::Ref<engine::Object>(dialog),
                      [] { AnalyticsConsent::Set(engine::Consent::Given); });
    dialog->OnNo.Add(engine::Ref<engine::Object>(dialog),
                     [] { AnalyticsConsent::Set(engine::Consent::Refused); });
    return dialog;
}

}  // namespace brittle
