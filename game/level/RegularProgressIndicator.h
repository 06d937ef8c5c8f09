#pragma once
// RegularProgressIndicator: the slider of broken pieces, for Regular levels (and, unchanged, Fragile ones).
// Two ends of frames after it starts (the level has created the object by then) it follows every first
// break of a piece: the fill shows from the first break and the slider moves to broken / all pieces over
// 0.2 s (out-cubic), each new move killing the one in flight and starting from where the slider stands.
// When the level is decided it stops following breaks; the slider keeps its last value (a move in flight
// runs to its end). Breaks within its first two frames are not seen until the next break.

#include "game/level/ProgressIndicator.h"

namespace engine::ui {
class Slider;
}

namespace brittle {

class BreakablePart;

class RegularProgressIndicator : public engine::Behaviour<RegularProgressIndicator, ProgressIndicator> {
public:
    engine::Ref<engine::ui::Slider> slider;      // range 0 to 1
    engine::Ref<engine::GameObject> sliderFill;  // the slider's fill; hidden until there is progress

    // Subscribed to the object's OnPartBreak.
    virtual void OnBreakablePartBreak(engine::Ref<BreakablePart> part);
    // Subscribed to Level::OnComplete.
    void OnLevelComplete();

protected:
    void Start() override;
    // Moves the slider to `value` (0..1) over 0.2 s, out-cubic, from where it stands.
    void MoveSlider(float value);

private:
    engine::Routine Subscribe();

    engine::Tween partsSliderTween;
    engine::EventToken mPartBreakToken = 0;
};

// The same indicator for Fragile levels.
class FragileProgressIndicator
    : public engine::Behaviour<FragileProgressIndicator, RegularProgressIndicator> {};

// The chain's slider, for Chain levels: k / chain pieces, where k counts the chain pieces broken in a row
// from the first one (it stops at the first unbroken one). The fill shows only while k > 0.
class ChainProgressIndicator : public engine::Behaviour<ChainProgressIndicator, RegularProgressIndicator> {
public:
    void OnBreakablePartBreak(engine::Ref<BreakablePart> part) override;
};

}  // namespace brittle
