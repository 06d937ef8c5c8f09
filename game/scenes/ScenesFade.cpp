/*
 * Runs the overlay's show and hide as tweens over two shared factors, which ApplyFactors copies
 * into the images on each step. A single handle, showTween, holds whichever tween is current, so a
 * show can interrupt a hide and the reverse. Each new tween starts from the factor's present
 * value, so an interrupted fade continues without a jump.
 */
#include "game/scenes/ScenesFade.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace brittle {

void ScenesFade::Awake() {
    SetImagesActive(false);
}

void ScenesFade::SetImagesActive(bool value) {
    if (back) back->gameObject().SetActive(value);
    if (image) image->gameObject().SetActive(value);
}

void ScenesFade::ApplyFactors() {
    if (back) back->color.a = alphaFactor;
    if (image) image->color = engine::Color(colorFactor, colorFactor, colorFactor, alphaFactor);
}

void ScenesFade::Show() {
    if (shown) return;
    // Set at the start of the fade, not at its end, so a Hide during the show is accepted and a
    // second Show is ignored.
    shown = true;
    showTween.Kill(false);
    SetImagesActive(true);
    ApplyFactors();
    OnShowStart.Invoke();
    showTween = engine::Tweens::To<float>(
                    engine::Ref<engine::Object>(this), [this] { return alphaFactor; },
                    [this](const float& v) {
                        alphaFactor = v;
                        ApplyFactors();
                    },
                    1.f, kShowDuration)
                    .SetEase(engine::Ease::OutCubic)
                    .SetRealTime()
                    .OnComplete([this] {
                        // Cleared before the event: a handler may call Hide, which puts a new
                        // tween in showTween, and clearing afterwards would lose that handle.
                        showTween = {};
                        OnShowComplete.Invoke();
                    });
}

void ScenesFade::Hide() {
    if (!shown) return;
    shown = false;
    showTween.Kill(false);
    OnHideStart.Invoke();
    // A hide interrupted while colorFactor was 0.4 resumes darkening from 0.4 next time; once it
    // has reached 0, the hide goes straight to the alpha step.
    if (colorFactor <= 0) {
        HideAlpha();
        return;
    }
    showTween = engine::Tweens::To<float>(
                    engine::Ref<engine::Object>(this), [this] { return colorFactor; },
                    [this](const float& v) {
                        colorFactor = v;
                        ApplyFactors();
                    },
                    0.f, kHideStepDuration)
                    .SetEase(engine::Ease::InCubic)
                    .SetRealTime()
                    .OnComplete([this] { HideAlpha(); });
}

void ScenesFade::HideAlpha() {
    showTween = engine::Tweens::To<float>(
                    engine::Ref<engine::Object>(this), [this] { return alphaFactor; },
                    [this](const float& v) {
                        alphaFactor = v;
                        ApplyFactors();
                    },
                    0.f, kHideStepDuration)
                    .SetEase(engine::Ease::InCubic)
                    .SetRealTime()
                    .OnComplete([this] {
                        showTween = {};
                        // Deactivated before the event, so a handler that calls Show keeps the
                        // images it has just activated.
                        SetImagesActive(false);
                        OnHideComplete.Invoke();
                    });
}

}  // namespace brittle
