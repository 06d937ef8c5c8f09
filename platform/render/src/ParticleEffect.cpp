#include "platform/render/ParticleEffect.h"

#include "RenderRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Objects.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

namespace engine {
namespace {

// The engine's sequence of effect seeds: the same from run to run, apart from the game's random numbers.
uint32_t NextEffectSeed() {
    static uint32_t state = 0x9E3779B9u;
    state = state * 1664525u + 1013904223u;
    return state ? state : 1u;
}

}  // namespace

void ParticleEffect::Play() {
    mPlayTime = 0.0f;
    mPlaying = true;
    mBegun = false;
}

void ParticleEffect::Stop(bool clear) {
    mPlaying = false;
    mEmitted.clear();
    if (clear) mSystem.Clear();
}

void ParticleEffect::EmitDue() {
    if (!mPlaying) return;
    // The play begins here rather than in Play(): a builder sets the bursts after AddComponent, whose
    // OnEnable already asked to play.
    if (!mBegun) {
        if (!mSeeded) {
            mSystem = ParticleSystem(seed ? seed : NextEffectSeed());
            mSeeded = true;
        }
        mSystem.maxParticles = maxParticles;
        mEmitted.assign(bursts.size(), false);
        mBegun = true;
    }
    const Vector3 position = transform().position();
    const Quaternion rotation = transform().rotation();
    for (size_t i = 0; i < bursts.size() && i < mEmitted.size(); ++i) {
        if (mEmitted[i] || bursts[i].delay > mPlayTime) continue;
        ParticleBurstDesc desc = bursts[i].desc;
        desc.direction = rotation * desc.direction;
        mSystem.Emit(desc, position);
        mEmitted[i] = true;
    }
}

void ParticleEffect::FinishIfDone() {
    if (!mPlaying) return;
    for (bool emitted : mEmitted)
        if (!emitted) return;
    if (mSystem.AliveCount() > 0) return;
    mPlaying = false;
    if (destroyWhenDone) Destroy(Ref<GameObject>(gameObject()));
}

void ParticleEffect::Update() {
    const float dt = useRealTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // Particles already flying age first; what is emitted now starts this frame at age 0.
    mSystem.Update(dt);
    if (mPlaying && mBegun) mPlayTime += dt;
    EmitDue();
    FinishIfDone();
}

void ParticleEffect::FillBatch(ParticleBatch& batch, Renderer& renderer) {
    EmitDue();
    mSystem.FillBatch(batch);
    batch.layer = gameObject().layer();
    batch.additive = additive;
    batch.texture = texture.get();
    mGpuMesh = mesh ? mesh->GpuMesh(renderer) : nullptr;
    batch.mesh = mGpuMesh.get();
    batch.material = material.get();
}

void ParticleEffect::OnEnable() {
    detail::RenderRegistry::Get().particles.Add(this);
    if (playOnEnable) Play();
}

void ParticleEffect::OnDisable() {
    detail::RenderRegistry::Get().particles.Remove(this);
    Stop(true);
}

}  // namespace engine
