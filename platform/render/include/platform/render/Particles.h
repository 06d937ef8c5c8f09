#pragma once
// A small CPU particle system for hits, explosions and wins: bursts of particles that fly with a velocity,
// fall under gravity, and change size and colour (fading with the colour's alpha) over their life.
// Deterministic for a given seed, so a headless run replays the same particles.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Frame.h"

namespace engine {

// How a burst looks and moves. Units: world units, seconds, degrees.
struct ParticleBurstDesc {
    int count = 12;
    float minSpeed = 1.0f;  // units per second
    float maxSpeed = 3.0f;
    Vector3 direction{0.0f, 1.0f, 0.0f};  // centre of the cone
    float coneAngle = 180.0f;             // half-angle; 180 = every direction
    Vector3 gravity{0.0f, -9.81f, 0.0f};  // units per second squared
    float minLifetime = 0.5f;             // seconds
    float maxLifetime = 1.0f;
    float startSize = 0.2f;
    float endSize = 0.0f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};  // alpha 0: particles fade out
    float maxSpin = 0.0f;        // degrees per second about a random axis (mesh particles)
};

struct Particle {
    Vector3 position{0.0f};
    Vector3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 spinAxis{0.0f, 1.0f, 0.0f};
    float spin = 0.0f;  // degrees per second
    // From the burst that made it.
    Vector3 gravity{0.0f};
    float startSize = 0.0f, endSize = 0.0f;
    Color startColor, endColor;
};

class ParticleSystem {
public:
    explicit ParticleSystem(uint32_t seed = 1) : mRandom(seed ? seed : 1) {}

    // Emits a burst at a world position. Returns how many particles were added (count, at most what
    // maxParticles leaves room for).
    int Emit(const ParticleBurstDesc& desc, const Vector3& position);
    // Advances every particle by dt seconds (negative dt counts as 0) and removes those past their lifetime.
    void Update(float dt);
    // Appends this moment's particles to a batch (position, size and colour over life).
    void FillBatch(ParticleBatch& batch) const;

    int AliveCount() const { return static_cast<int>(mParticles.size()); }
    const std::vector<Particle>& Particles() const { return mParticles; }
    void Clear();

    int maxParticles = 2000;

private:
    float Random01();
    float RandomRange(float a, float b) { return a + (b - a) * Random01(); }
    Vector3 RandomDirection(const Vector3& axis, float coneAngle);

    uint32_t mRandom;
    std::vector<Particle> mParticles;
};

}  // namespace engine
