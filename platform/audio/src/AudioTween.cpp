#include "platform/audio/AudioTween.h"

namespace engine::Tweens {

Tween Fade(const Ref<AudioSource>& source, float volume, float duration) {
    AudioSource* s = source.Get();
    if (!s) return {};
    // The getter and setter capture the target only: they never run once it is gone.
    return To<float>(
        Ref<Object>(s), [s] { return s->volume(); }, [s](const float& v) { s->SetVolume(v); }, volume,
        duration);
}

}  // namespace engine::Tweens
