/*
 * Keeps its own copy of the coin count and redraws the label from that copy, so a language change
 * reformats the number without reading the profile again.
 */
#include "game/level/CoinsIndicator.h"

#include "game/localization/Localizing.h"
#include "game/localization/NumberFormat.h"
#include "game/profile/Profile.h"
#include "platform/ui/Text.h"

namespace brittle {

void CoinsIndicator::Start() {
    mCoins = Profile::coins();
    Render();
    mLanguageToken =
        Localizing::OnLanguageChange.Add(engine::Ref<engine::Object>(this), [this] { Render(); });
}

void CoinsIndicator::OnDestroy() {
    // Zero means not subscribed. The callback captures this object, so its subscription ends here.
    if (mLanguageToken) Localizing::OnLanguageChange.Remove(mLanguageToken);
    mLanguageToken = 0;
}

void CoinsIndicator::SetCoins(int32_t value) {
    if (value == mCoins) return;
    mCoins = value;
    Render();
}

void CoinsIndicator::Render() {
    if (label) label->SetText(FormatN0(mCoins));
}

}  // namespace brittle
