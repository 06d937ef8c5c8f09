#pragma once
// SafeArea: keeps an interface panel inside the screen's safe area (clear of notches and rounded corners),
// with a fixed bottom margin on tall screens. The panel's anchors follow the area; its offsets stay as the
// layout set them (zero, so the panel fills its anchors).
//
// On a screen taller than 9 : 16 (isLong, decided at the first creation on such a screen and never cleared
// during the run) the bottom edge is always 85 pixels above the screen's bottom, whatever the device reports:
// the area's y becomes 85 and its height shrinks by 85. Example, a 1080 x 2340 phone reporting
// (0, 0, 1080, 2250): the area is (0, 85, 1080, 2165), the anchors (0, 85/2340) .. (1, 2250/2340).
//
// The area is read on creation, before the first frame and every frame; it is applied only when it differs
// from the last one read. An area of zero width or height is remembered but not applied: the panel keeps
// its anchors until the area changes again. All numbers are screen pixels from the bottom-left.

#include "platform/core/Component.h"
#include "platform/core/Rect.h"

namespace engine::ui {
class RectTransform;
}

namespace brittle {

class SafeArea : public engine::Behaviour<SafeArea> {
public:
    static constexpr float kLongScreenBottom = 85.f;  // pixels

    // Whether the panel's lower-left corner follows the area; off: the lower-left anchor stays at (0, 0).
    bool adjustBottom = true;
    engine::Ref<engine::ui::RectTransform> panel;  // the panel's own rectangle, taken on creation
    engine::Rect lastSafeArea;                     // the area read last; all zero at first
    static inline bool isLong = false;             // the screen is taller than 9 : 16

    void Refresh();
    void ApplySafeArea(const engine::Rect& r);
    // The screen's safe area, with the bottom margin of a tall screen.
    static engine::Rect GetSafeArea();

    static void ResetForTests() { isLong = false; }

protected:
    void Awake() override;
    void Start() override { Refresh(); }
    void Update() override { Refresh(); }
};

// A marker for the layouts: the object whose children are the safe-area panels. It has no behaviour.
class SafeAreaController : public engine::Behaviour<SafeAreaController> {};

}  // namespace brittle
