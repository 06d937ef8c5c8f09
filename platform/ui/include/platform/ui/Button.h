#pragma once
// Button: a control that clicks. onClick fires when a press that began on the button is released over it.
//
// Press table (one pointer; "over" means the button or one of its children is the topmost hit):
//
//   | what happens                                  | before          | after           | onClick |
//   |-----------------------------------------------|-----------------|-----------------|---------|
//   | pointer goes down over the button             | idle            | armed, pressed  |         |
//   | pointer moves off while held                  | armed, pressed  | armed, normal   |         |
//   | pointer moves back on                         | armed, normal   | armed, pressed  |         |
//   | released over the same button                 | armed           | idle            | fires   |
//   | released elsewhere (off it, on another one)   | armed           | idle            |         |
//   | a drag begins (a scroll view below takes it)  | armed           | idle            |         |
//   | the touch is cancelled by the system          | armed           | idle            |         |
//   | pressed or released while not interactable    | any             | idle, disabled  |         |
//   | pointer goes down elsewhere, released over it | idle            | idle            |         |
//
// "Not interactable" is interactable off, or a canvas group above with interactable off. The button is
// still hit while disabled (it swallows the tap; it does not let it through to what lies behind).

#include "platform/core/Event.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

class Button : public Behaviour<Button, Selectable>, public PointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& event) override;
    // Clicks as a tap would (for tools and tests): nothing when not interactable.
    void Press();
};

}  // namespace engine::ui
