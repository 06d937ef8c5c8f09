#pragma once
// Tweens of interface values, in the style of platform/tween's Tweens (each tween's target is the component,
// so it dies with it):
//   Tweens::Fade(background, 1.0f, showDuration).SetEase(Ease::OutCubic).SetRealTime();
//   Tweens::HorizontalScroll(scrollRect, pagePosition, 0.5f).SetEase(Ease::OutCubic);

#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"

namespace engine::Tweens {

// A canvas group's alpha.
inline Tween Fade(const Ref<ui::CanvasGroup>& group, float alpha, float duration) {
    return To<float>(
        group, [group] { return group ? group->alpha : 0.0f; },
        [group](const float& a) {
            if (group) group->alpha = a;
        },
        alpha, duration);
}

// A graphic's colour alpha.
inline Tween Fade(const Ref<ui::Graphic>& graphic, float alpha, float duration) {
    return To<float>(
        graphic, [graphic] { return graphic ? graphic->color.a : 0.0f; },
        [graphic](const float& a) {
            if (graphic) graphic->color.a = a;
        },
        alpha, duration);
}

// A slider's value (each step through SetValue: limits, whole numbers and onValueChanged apply).
inline Tween SliderValue(const Ref<ui::Slider>& slider, float value, float duration) {
    return To<float>(
        slider, [slider] { return slider ? slider->value() : 0.0f; },
        [slider](const float& v) {
            if (slider) slider->SetValue(v);
        },
        value, duration);
}

// A scroll view's horizontal normalized position.
inline Tween HorizontalScroll(const Ref<ui::ScrollRect>& scroll, float position, float duration) {
    return To<float>(
        scroll, [scroll] { return scroll ? scroll->horizontalNormalizedPosition() : 0.0f; },
        [scroll](const float& p) {
            if (scroll) scroll->SetHorizontalNormalizedPosition(p);
        },
        position, duration);
}

// An image's fill amount.
inline Tween FillAmount(const Ref<ui::Image>& image, float amount, float duration) {
    return To<float>(
        image, [image] { return image ? image->fillAmount() : 0.0f; },
        [image](const float& f) {
            if (image) image->SetFillAmount(f);
        },
        amount, duration);
}

}  // namespace engine::Tweens
