#pragma once
// UISwitch: an on/off control. Its knob (`slider`) sits at local x -70 when off and +70 when on; a tap on
// the switch's own button toggles it.
//
//   state(value)     nothing when unchanged; otherwise stores it, slides the knob (0.3 s, out-cubic, game
//                    time) and fires OnStateChanged
//   SetState(value)  stores it and places the knob at once; no event (for showing a stored setting)
//   Switch()         state(!state()): animates and fires
//   before its first frame the knob is placed at once
//
// The switch does not store its state: the settings it shows live in their managers.
// `onTrack`, when the layout sets it, is the picture of the lit track: shown exactly while the switch is on.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace brittle {

class UISwitch : public engine::Behaviour<UISwitch> {
public:
    static constexpr float kKnobTravel = 70.f;     // local x of the knob: -70 off, +70 on
    static constexpr float kSlideDuration = 0.3f;  // seconds of game time

    engine::Ref<engine::Transform> slider;  // the knob
    engine::Ref<engine::GameObject> onTrack;
    engine::Event<> OnStateChanged;
    engine::Tween sliderTween;  // the running knob animation

    bool state() const { return mState; }
    void state(bool value);
    void SetState(bool value);
    void Switch() { state(!mState); }
    void UpdateState(bool animated);

    static engine::Vector3 KnobPosition(bool on) { return {on ? kKnobTravel : -kKnobTravel, 0, 0}; }

protected:
    void Awake() override;  // binds the switch's own button to Switch()
    void Start() override;

private:
    bool mState = true;
};

}  // namespace brittle
