#pragma once
// Window: the base of every window and dialog of the game. It holds the window's show state, its five
// notifications and the protocol by which a window is shown, hidden and finally destroyed. The windows
// manager (WindowsManager.h) builds a window from its template "Windows/" + name, shows it and hides it; a
// window never outlives its hiding: once its hide completes it asks the manager to destroy it, and the next
// show of the same name builds a fresh one.
//
// Life of a window:
//
//   | state     | mShown | showComplete | how it is left                                              |
//   |-----------|--------|--------------|-------------------------------------------------------------|
//   | created   | false  | false        | Show (the creation step, Awake, ran at instantiation)       |
//   | waiting   | true   | false        | deferred show only: 0.4 s of real time, or Hide cancels it  |
//   | showing   | true   | false        | the show animation ends (at once when immediate)            |
//   | shown     | true   | true         | Hide; the cancel gesture (OnOutsideClick) is accepted only here |
//   | hiding    | false  | false        | the hide animation ends (at once when immediate)            |
//   | destroyed | -      | -            | the manager forgets it; its object goes at the end of the step |
//
// Notifications, each with the window: OnShowStart when showing begins, OnShowComplete when it ends,
// OnHideStart when hiding begins, OnHideComplete just before destruction, OnCancel only from the cancel
// gesture, before the window closes. With `immediate` the start and the completion come within one call.
// Subscribers are not copied with a template (engine::Event), so each window instance starts with none.
//
// Main thread only. Animations and the deferred delay run on real time: windows animate the same whatever
// the game's time scale (a paused game still opens its settings).

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/tween/Tween.h"

namespace brittle {

// Chooses the layer the manager places a window in.
enum class WindowKind { Window = 0, Dialog = 1 };

class Window : public engine::Behaviour<Window> {
public:
    using WindowEvent = engine::Event<engine::Ref<Window>>;

    static constexpr float kDeferredShowDelay = 0.4f;  // seconds of real time

    WindowEvent OnCancel;
    WindowEvent OnShowStart;
    WindowEvent OnShowComplete;
    WindowEvent OnHideStart;
    WindowEvent OnHideComplete;

    // The window's name, also its template's name ("SettingsWindow"); set by the manager when it creates
    // the window, after the creation step.
    std::string type;
    // True from the end of the show animation until hiding starts; gates the cancel gesture.
    bool showComplete = false;
    // The `immediate` flag remembered for a deferred show.
    bool showWindowImmediate = false;
    // The running delay of a deferred show; none otherwise.
    engine::Tween delayTween;
    // Driven from 0 to 1 by the delay tween; it only measures the delay.
    float delayFactor = 0;

    // True from Show until Hide. The setter stores the value with no side effect.
    bool shown() const { return mShown; }
    void SetShown(bool value) { mShown = value; }

    // Called by the manager (which always passes deferred false). Nothing when already shown. Deferred:
    // the show itself starts after kDeferredShowDelay seconds of real time.
    void Show(bool immediate, bool deferred);
    // Called by the manager. Nothing when not shown. A deferred show still waiting is cancelled (it never
    // runs), then the hide runs as usual.
    void Hide(bool immediate);

    // The cancel gesture: the manager calls it on the top window when the back key goes down; a layout may
    // bind it to a tap around the box. Only once the show has completed: OnCancel, then Close().
    virtual void OnOutsideClick();
    // Hides this window through the manager, which also takes it off its list of open windows.
    virtual void Close();

    // The show and hide steps, overridden by the looks (CenterWindow, FullscreenWindow). The base ones
    // only switch the window's own object on and dispatch.
    virtual void ShowWindow(bool immediate);
    virtual void ShowWindowComplete();
    virtual void HideWindow(bool immediate);
    virtual void HideWindowComplete();

    void DispatchOnCancel() { OnCancel.Invoke(engine::Ref<Window>(this)); }
    void DispatchOnShowStart() { OnShowStart.Invoke(engine::Ref<Window>(this)); }
    void DispatchOnShowComplete() { OnShowComplete.Invoke(engine::Ref<Window>(this)); }
    void DispatchOnHideStart() { OnHideStart.Invoke(engine::Ref<Window>(this)); }
    void DispatchOnHideComplete() { OnHideComplete.Invoke(engine::Ref<Window>(this)); }

    // The end of a deferred show's delay: clears delayTween and shows with the remembered flag.
    void DefferedShowWindow();

protected:
    // The creation step (Awake), the step before the first frame (Start) and the step on destruction
    // (OnDestroy) are empty here; subclasses that override the creation step say whether they run their
    // base's.
    void Awake() override {}
    void Start() override {}
    void OnDestroy() override {}

    // The animated windows' running show or hide tweens; KillAnimation stops them without completing.
    void KillAnimation();
    std::vector<engine::Tween> mAnimation;

    bool mShown = false;
};

}  // namespace brittle
