#pragma once
// The player's answer to the privacy question: whether play events may be sent to the publisher. Stored
// under its own key, "AnalyticsConsent.Info", in the compact form of the other settings:
//   {"c":1}  agreed        {"c":0}  refused        (absent: not asked yet)
// A stored value of any other shape counts as not asked, so the question comes again.

#include "platform/services/Analytics.h"

namespace brittle {

class AnalyticsConsent {
public:
    static constexpr const char* kKey = "AnalyticsConsent.Info";

    static engine::Consent Load();
    // Stores the answer and hands it to the installed analytics client (a refusal empties its queue).
    static void Set(engine::Consent consent);
    // Hands the stored answer to the installed client (the program does it once the store is open).
    static void Apply();
};

}  // namespace brittle
