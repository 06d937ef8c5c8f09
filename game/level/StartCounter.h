#pragma once
// StartCounter: the countdown of Time levels, over the middle of the level screen. From the moment it
// starts, on game time: "3" at 0.5 s, "2" at 1.5 s, "1" at 2.5 s and the start word ("Level_Counter") at
// 3.5 s, when the level lets play begin. Each item is a clone of `sourceItem` (a text label and a canvas
// group) that grows to 1.5 over 1 s (linear), then to 3 while fading out over 0.8 s (out-cubic), and removes
// itself: 1.8 s in all, so consecutive items overlap by 0.8 s. Other kinds show nothing.
//
// The moments are measured from the start of the countdown, not from the previous item, so frame rounding
// does not add up over the four items.

#include <string>

#include "platform/engine/Engine.h"

namespace brittle {

class StartCounter : public engine::Behaviour<StartCounter> {
public:
    engine::Ref<engine::GameObject> sourceItem;  // inactive; a text label (in it or below) and a canvas group

    static constexpr int kDigitFontSize = 300;
    static constexpr int kWordFontSize = 200;

protected:
    void Start() override;

private:
    engine::Routine Countdown();
    void AddItem(const std::string& text, int fontSize);
};

}  // namespace brittle
