#pragma once
// ProgressIndicator: the base of the five indicators of the level HUD, one per level kind (templates
// "Level/ProgressIndicator_" + kind name, instantiated by the level under its indicator container). Every
// indicator carries the level's task text in `description`, written by the start description and faded in
// when the start description hides. Members derive as engine::Behaviour<Member, ProgressIndicator>.

#include "platform/engine/Engine.h"

namespace engine {
namespace ui {
class CanvasGroup;
class Text;
}  // namespace ui
}  // namespace engine

namespace brittle {

class ProgressIndicator : public engine::Behaviour<ProgressIndicator> {
public:
    engine::Ref<engine::ui::Text> description;
    engine::Ref<engine::ui::CanvasGroup> descriptionCanvasGroup;

    // Fades the description in (0.3 s, out-cubic) the first time; later calls do nothing.
    void ShowDescription();

protected:
    // Every member runs the base's Start first: the description starts transparent.
    void Start() override;

private:
    bool isDescriptionShown = false;
};

}  // namespace brittle
