#pragma once
// The audio-volume tween: fades an AudioSource's volume from where it is to `volume` over `duration`
// seconds, with the tween module's defaults (linear, game time) unless the returned tween says otherwise.
// The source is the tween's target: the tween dies with it.

#include "platform/audio/AudioSource.h"
#include "platform/tween/Tween.h"

namespace engine::Tweens {

Tween Fade(const Ref<AudioSource>& source, float volume, float duration);

}  // namespace engine::Tweens
