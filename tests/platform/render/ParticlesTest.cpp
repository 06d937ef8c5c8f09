/*
 * Emits bursts from particle systems, steps them by hand and checks the particles against motion
 * and fading worked out on paper. The expected values rest on fixed speeds and lifetimes, and on
 * two systems with the same seed drawing the same launch directions. The cap on living particles
 * and the effect of the seed are checked as well.
 */
#include <gtest/gtest.h>

#include "platform/render/Particles.h"

namespace engine {
namespace {

TEST(Particles, BurstFliesFallsFadesAndDies) {
    ParticleSystem system(7);
    ParticleBurstDesc desc;
    desc.count = 50;
    // Equal bounds leave no spread, so speed and, below, lifetime are known exactly and only the
    // direction varies.
    desc.minSpeed = desc.maxSpeed = 2.0f;
    desc.direction = Vector3(1, 0, 0);
    desc.coneAngle = 30.0f;
    desc.gravity = Vector3(0, -10, 0);
    desc.minLifetime = desc.maxLifetime = 1.0f;
    desc.startSize = 0.4f;
    desc.endSize = 0.0f;
    desc.startColor = Color(1, 0, 0, 1);
    desc.endColor = Color(0, 0, 1, 0);
    const Vector3 origin(1, 2, 3);
    EXPECT_EQ(system.Emit(desc, origin), 50);

    // Ten steps of 0.05 s land exactly where one step of 0.5 s would (the motion does not depend on the frame
    // rate).
    ParticleSystem oneStep(7);
    oneStep.Emit(desc, origin);
    for (int i = 0; i < 10; ++i) system.Update(0.05f);
    oneStep.Update(0.5f);
    ASSERT_EQ(system.AliveCount(), 50);
    for (int i = 0; i < 50; ++i) {
        const Particle& p = system.Particles()[static_cast<size_t>(i)];
        EXPECT_NEAR(glm::distance(p.position, oneStep.Particles()[static_cast<size_t>(i)].position), 0.0f,
                    1e-4f);
        // Speed 2 inside a 30 degree cone around +x, then gravity: x moved forward, y fell by g t^2 / 2 minus
        // what the launch gave.
        Vector3 launch = (p.position - origin - Vector3(0, -1.25f, 0)) / 0.5f;
        // After 0.5 s gravity accounts for 10 * 0.25 / 2 = 1.25 of fall; with that taken away,
        // distance over time is the launch velocity.
        EXPECT_NEAR(glm::length(launch), 2.0f, 1e-3f);
        EXPECT_GE(glm::dot(glm::normalize(launch), Vector3(1, 0, 0)), std::cos(glm::radians(30.0f)) - 1e-4f);
    }

    ParticleBatch batch;
    system.FillBatch(batch);
    ASSERT_EQ(batch.particles.size(), 50u);
    // Size runs from 0.4 to 0, red and alpha from 1 to 0, so the middle is 0.2 and 0.5.
    EXPECT_NEAR(batch.particles[0].size, 0.2f, 1e-5f);  // half-way through life
    EXPECT_NEAR(batch.particles[0].color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(batch.particles[0].color.r, 0.5f, 1e-5f);

    system.Update(0.5f);
    EXPECT_EQ(system.AliveCount(), 0);
}

TEST(Particles, RespectsTheCapAndIgnoresNegativeTime) {
    ParticleSystem system;
    system.maxParticles = 30;
    ParticleBurstDesc desc;
    desc.count = 20;
    EXPECT_EQ(system.Emit(desc, Vector3(0.0f)), 20);
    // Of 30 places 20 are taken, so Emit cuts the burst to 10 and returns what it really added;
    // the next call adds none.
    EXPECT_EQ(system.Emit(desc, Vector3(0.0f)), 10);
    EXPECT_EQ(system.Emit(desc, Vector3(0.0f)), 0);
    Vector3 before = system.Particles()[0].position;
    system.Update(-1.0f);
    EXPECT_EQ(system.Particles()[0].position, before);
    EXPECT_EQ(system.AliveCount(), 30);
}

TEST(Particles, SameSeedSameBurst) {
    ParticleSystem a(42), b(42), c(43);
    ParticleBurstDesc desc;
    a.Emit(desc, Vector3(0.0f));
    b.Emit(desc, Vector3(0.0f));
    c.Emit(desc, Vector3(0.0f));
    EXPECT_EQ(a.Particles()[3].velocity, b.Particles()[3].velocity);
    EXPECT_NE(a.Particles()[3].velocity, c.Particles()[3].velocity);
}

}  // namespace
}  // namespace engine
