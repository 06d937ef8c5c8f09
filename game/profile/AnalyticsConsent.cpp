#include "game/profile/AnalyticsConsent.h"

#include "game/profile/StoredJson.h"
#include "platform/store/KeyValueStore.h"

namespace brittle {

engine::Consent AnalyticsConsent::Load() {
    const engine::JsonNode info = ReadStoredJson(kKey);
    const std::optional<int64_t> c = info["c"].AsWholeNumber();
    if (!c || (*c != 0 && *c != 1) || !info["c"].IsNumber()) return engine::Consent::Unknown;
    return *c == 1 ? engine::Consent::Given : engine::Consent::Refused;
}

void AnalyticsConsent::Set(engine::Consent consent) {
    // The queue first: the store's write is what the browser build copies to its lasting storage, so the
    // copy holds the emptied queue with the refusal.
    engine::InstalledAnalytics().SetConsent(consent);
    if (consent == engine::Consent::Unknown) {
        engine::Store().DeleteKey(kKey);
    } else {
        engine::Store().SetText(kKey, consent == engine::Consent::Given ? "{\"c\":1}" : "{\"c\":0}");
    }
}

void AnalyticsConsent::Apply() {
    engine::InstalledAnalytics().SetConsent(Load());
}

}  // namespace brittle
