/*
 * Simulates short-lived particles on the CPU and turns them into instances to draw. Emit rolls
 * random values from a burst description and appends particles, Update moves and ages them and
 * removes the expired, and FillBatch appends the survivors' interpolated look to a batch. They all
 * share the one particle list, and the random draws share one generator state, so the order of the
 * draws decides the result.
 */
#include "platform/render/Particles.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

namespace engine {

// Gives a value in [0, 1): the top 24 of 32 bits fit a float exactly, so the largest result is
// just below 1. The state must not start at zero, because xorshift maps zero to itself.
float ParticleSystem::Random01() {
    // xorshift32: small, fast and the same on every platform.
    mRandom ^= mRandom << 13;
    mRandom ^= mRandom >> 17;
    mRandom ^= mRandom << 5;
    return static_cast<float>(mRandom >> 8) / static_cast<float>(1u << 24);
}

// coneAngle is measured from the axis to the rim, in degrees: 60 draws z from [0.5, 1], 90 covers
// a half sphere and 180 the whole sphere. A near-zero axis falls back to straight up, as
// normalising it would divide by about zero.
Vector3 ParticleSystem::RandomDirection(const Vector3& axis, float coneAngle) {
    Vector3 a = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vector3(0, 1, 0);
    float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
    // Uniform over the spherical cap around +z, then turned onto the axis.
    float z = RandomRange(cosMax, 1.0f);
    float phi = RandomRange(0.0f, 6.2831853f);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    Vector3 local(r * std::cos(phi), r * std::sin(phi), z);
    Quaternion turn = glm::rotation(Vector3(0, 0, 1), a);
    // Opposite vectors have no unique turning axis, so an axis close to -z takes a half turn about
    // x.
    if (a.z < -0.9999f) turn = glm::angleAxis(glm::pi<float>(), Vector3(1, 0, 0));
    return turn * local;
}

int ParticleSystem::Emit(const ParticleBurstDesc& desc, const Vector3& position) {
    // A burst is cut to the room left: with a limit of 100, 90 alive and 30 asked for, 10 are
    // made. A negative count becomes 0.
    int room = std::max(0, maxParticles - AliveCount());
    int count = std::clamp(desc.count, 0, room);
    if (count == 0) return 0;
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = position;
        p.velocity =
            RandomDirection(desc.direction, desc.coneAngle) * RandomRange(desc.minSpeed, desc.maxSpeed);
        // The floor keeps the lifetime above zero, since FillBatch divides by it.
        p.lifetime = std::max(RandomRange(desc.minLifetime, desc.maxLifetime), 1e-3f);
        p.spinAxis = RandomDirection(Vector3(0, 1, 0), 180.0f);
        p.spin = RandomRange(-desc.maxSpin, desc.maxSpin);
        p.gravity = desc.gravity;
        p.startSize = desc.startSize;
        p.endSize = desc.endSize;
        p.startColor = desc.startColor;
        p.endColor = desc.endColor;
        mParticles.push_back(p);
    }
    return count;
}

void ParticleSystem::Update(float dt) {
    dt = std::max(dt, 0.0f);
    for (Particle& p : mParticles) {
        // Exact for constant gravity over the step, so the path does not depend on the frame rate.
        p.position += p.velocity * dt + 0.5f * p.gravity * dt * dt;
        p.velocity += p.gravity * dt;
        // Normalising after each product stops rounding errors from building up into a scaled
        // rotation.
        p.rotation = glm::normalize(glm::angleAxis(glm::radians(p.spin * dt), p.spinAxis) * p.rotation);
        p.age += dt;
    }
    std::erase_if(mParticles, [](const Particle& p) { return p.age >= p.lifetime; });
}

// Appends without clearing, so several systems can share a batch. At age 0.5 of 2, t is 0.25, and
// a size going from 1 to 0 is then 0.75.
void ParticleSystem::FillBatch(ParticleBatch& batch) const {
    batch.particles.reserve(batch.particles.size() + mParticles.size());
    for (const Particle& p : mParticles) {
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        ParticleInstance instance;
        instance.position = p.position;
        instance.size = p.startSize + (p.endSize - p.startSize) * t;
        instance.color = Color::Lerp(p.startColor, p.endColor, t);
        instance.rotation = p.rotation;
        batch.particles.push_back(instance);
    }
}

void ParticleSystem::Clear() {
    mParticles.clear();
}

}  // namespace engine
