/*
 * Builds the sentence that tells the player what the level asks, and runs the panel that shows it.
 * Start blanks the labels; SetText fills them later and hands over to Pulse, which loops until
 * Hide sets mIsHidden. SetText also writes the indicator's label, so Hide has only to reveal it.
 */
#include "game/level/StartDescription.h"

#include "game/core/Info.h"
#include "game/level/Level.h"
#include "game/level/ProgressIndicator.h"
#include "game/localization/Strings.h"
#include "game/profile/Profile.h"
#include "platform/core/TextFormat.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace brittle {

namespace {

// The level's task in the current language: the kind's task string, with {0} by the kind's rules:
//   ObjectTaskName   the object's task name
//   AllowedTaps      the taps allowed, in decimal
//   TimeLimit        the time limit in its shortest form (10, 7.5)
std::string TaskText(const LevelInfo& info) {
    const LevelKindRules& rules = RulesOf(info.kind);
    const std::string task = Strings::Get(rules.taskKey).ToString();
    switch (rules.taskArgument) {
        case TaskArgument::ObjectTaskName: {
            // An id that finds no object gives an empty name, so the task is still shown, with
            // nothing in place of {0}.
            const ObjectInfo* object = Info::GetObject(info.objectId);
            return engine::FormatText(task, object ? object->taskName.ToString() : std::string());
        }
        case TaskArgument::AllowedTaps:
            return engine::FormatText(task, info.hitsCount);
        case TaskArgument::TimeLimit:
            return engine::FormatText(task, info.time);
        case TaskArgument::None:
            break;
    }
    return task;
}

}  // namespace

void StartDescription::Start() {
    if (description) description->SetText("");
    if (flash) flash->SetText("");
    if (flashCanvasGroup) flashCanvasGroup->alpha = 0;
    StartRoutine(SetText());
}

engine::Routine StartDescription::SetText() {
    // One end of frame: the level has created its progress indicator by then.
    co_await engine::WaitEndOfFrame();
    const std::string text = Profile::currentLevel ? TaskText(Profile::currentLevel->info) : std::string();
    if (description) description->SetText(text);
    if (flash) flash->SetText(text);
    if (Level* level = Level::instance.Get();
        level && level->progressIndicator && level->progressIndicator->description)
        level->progressIndicator->description->SetText(text);
    StartRoutine(Pulse());
}

engine::Routine StartDescription::Pulse() {
    co_await engine::WaitSeconds(0.3f);
    // One beat is 0.3 s up plus 0.5 s down, 0.8 s in all, so it ends about 0.2 s before the next
    // begins and two beats do not pull at the same scale. The flag is read once per beat: after
    // Hide, a beat in flight finishes and no new one starts.
    while (!mIsHidden) {
        if (description) {
            const engine::Ref<engine::Transform> text(&description->transform());
            engine::Tweens::Scale(text, 1.1f, 0.3f).SetEase(engine::Ease::InQuad).OnComplete([text] {
                engine::Tweens::Scale(text, 1.0f, 0.5f).SetEase(engine::Ease::OutQuad);
            });
        }
        co_await engine::WaitSeconds(1.0f);
    }
}

void StartDescription::Hide() {
    // A second call would otherwise start the fade and the indicator's reveal again.
    if (mIsHidden) return;
    mIsHidden = true;
    if (canvasGroup) engine::Tweens::Fade(canvasGroup, 0.0f, 0.3f).SetEase(engine::Ease::OutCubic);
    if (Level* level = Level::instance.Get(); level && level->progressIndicator)
        level->progressIndicator->ShowDescription();
}

}  // namespace brittle
