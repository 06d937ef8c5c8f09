#pragma once
// LosePanel: the panel the level shows when it is lost. When it starts it says why, in the kind's own words
// (LevelKindRules::loseKey, in the current language, set once); a kind that cannot be lost keeps the
// layout's text. Replay plays the same level again (a loss leaves the
// current level as it was); Skip does nothing.

#include "platform/engine/Engine.h"

namespace engine::ui {
class Text;
}

namespace brittle {

class LosePanel : public engine::Behaviour<LosePanel> {
public:
    engine::Ref<engine::ui::Text> description;

    void OnReplayButtonClick();
    void OnSkipButtonClick();

protected:
    void Start() override;
};

}  // namespace brittle
