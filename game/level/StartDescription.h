#pragma once
// StartDescription: the task panel in the middle of the level HUD. One frame after the level opens it
// shows the level's task (by kind, in the current language), copies it to the progress indicator and
// pulses once a second until Hide(); then it fades out and the indicator's copy fades in.

#include "platform/engine/Engine.h"

namespace engine {
namespace ui {
class CanvasGroup;
class Text;
}  // namespace ui
}  // namespace engine

namespace brittle {

class StartDescription : public engine::Behaviour<StartDescription> {
public:
    engine::Ref<engine::ui::Text> description;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::Text> flash;
    engine::Ref<engine::ui::CanvasGroup> flashCanvasGroup;

    // The first call fades the panel out (0.3 s) and shows the indicator's description; later calls do
    // nothing.
    void Hide();
    bool isHidden() const { return mIsHidden; }

protected:
    void Start() override;

private:
    engine::Routine SetText();
    engine::Routine Pulse();

    bool mIsHidden = false;
};

}  // namespace brittle
