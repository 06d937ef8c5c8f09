#pragma once
// The privacy question: on a start with no stored answer, once the level screen has faded in, the GDPR
// dialog (GDPR_Title, GDPR_Text) asks whether play events may be sent. It waits for a calm moment of the
// level screen, never covering a level in play: no overlay, no other window, and the level either not yet
// tapped or decided. Accept stores the agreement, No the refusal (AnalyticsConsent::Set); the cancel
// gesture answers nothing, so the question comes again at the next start.
//
// The program keeps one for its run and calls AfterFrame after every frame; its subscription ends with it.

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace brittle {

class ConfirmDialog;

class ConsentQuestion {
public:
    // ask: whether this run may put the question (the program leaves it out of runs a script or the bot
    // plays, unless asked to); it is put only when no answer is stored.
    explicit ConsentQuestion(bool ask);
    ~ConsentQuestion();
    ConsentQuestion(const ConsentQuestion&) = delete;
    ConsentQuestion& operator=(const ConsentQuestion&) = delete;

    void AfterFrame();
    // Shows the question now (the settings window's privacy link; AfterFrame at the calm moment). Whatever
    // the player taps, Accept or No, is stored as the new answer.
    static engine::Ref<ConfirmDialog> Ask();
    // Whether the level screen is at a moment the question may cover.
    static bool CalmMoment();
    bool asked() const { return mAsked; }

private:
    bool mAsk;
    bool mAsked = false;
    bool mFadedIn = false;
    engine::EventToken mToken = 0;
};

}  // namespace brittle
