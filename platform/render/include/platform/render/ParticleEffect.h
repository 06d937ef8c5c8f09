#pragma once
// ParticleEffect: bursts of particles (camera-facing sprites, or small meshes) for hits, explosions and
// wins. Playing emits each burst at the object's position at its delay after the start, with the burst's
// direction turned by the object's rotation; particles then fly in the world (moving the object later does
// not drag them), fall under the burst's gravity, and change size and colour over their life.
//
// Timing: an effect plays when it is enabled (playOnEnable) or when Play() is called; the bursts of delay 0
// appear in that same frame, at the object's position as it is when the frame is drawn (so an effect
// instantiated and then placed in one frame bursts where it was placed). The effect advances in Update by
// game time, or by real time with useRealTime. It is done when every burst was emitted and every particle
// has died; with destroyWhenDone its object is then destroyed.
//
// Deterministic: a seed of 0 takes the next number of the engine's effect sequence (the same run after run),
// another seed gives the same particles every time.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/MeshAsset.h"
#include "platform/render/Particles.h"

namespace engine {

class Renderer;

struct ParticleBurst {
    ParticleBurstDesc desc;
    float delay = 0.0f;  // seconds after Play
};

class ParticleEffect : public Behaviour<ParticleEffect> {
public:
    std::vector<ParticleBurst> bursts;
    bool playOnEnable = true;
    bool destroyWhenDone = false;
    bool useRealTime = false;
    int maxParticles = 500;
    uint32_t seed = 0;

    // Looks: a mesh draws one copy per particle (with material, or the lit shader; "_Color" is multiplied
    // by each particle's colour); otherwise sprites, textured or soft round dots, blended or additive.
    std::shared_ptr<MeshAsset> mesh;
    std::shared_ptr<Material> material;
    std::shared_ptr<Texture> texture;
    bool additive = false;

    // Starts again from the first burst; particles of an earlier play go on flying.
    void Play();
    // No more bursts; with clear, the particles vanish at once.
    void Stop(bool clear = false);
    bool isPlaying() const { return mPlaying; }
    int particleCount() const { return mSystem.AliveCount(); }
    const ParticleSystem& system() const { return mSystem; }

    // The render system: emits what is due at the object's present place, then appends the particles.
    void FillBatch(ParticleBatch& batch, Renderer& renderer);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EmitDue();
    void FinishIfDone();

    ParticleSystem mSystem;
    std::vector<bool> mEmitted;  // per burst, this play
    float mPlayTime = 0.0f;      // seconds since Play
    bool mPlaying = false;
    bool mBegun = false;  // this play's bursts are counted (EmitDue)
    bool mSeeded = false;
    std::shared_ptr<Mesh> mGpuMesh;  // held for the frame that draws it
};

}  // namespace engine
