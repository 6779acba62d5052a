// Particle emitters in game time: steady emission, lifetimes, stopping and the size of the store.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "support/SceneFixture.h"

namespace {

// Runs emitters on the scene fixture's clock and checks their particle counts, their store limit
// and how particles change with age. Tests set up an emitter first and then advance time, because
// steady emission happens only as time passes.
class ParticleSystemTest : public testing_support::SceneFixture {
protected:
    engine::ParticleSystem& emitter(float rate, float lifetime) {
        auto& p = scene->createObject("Emitter").addComponent<engine::ParticleSystem>();
        p.emissionRate = rate;
        p.startLifetime = lifetime;
        return p;
    }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAtTheEndOfTheirLife) {
    auto& p = emitter(30.0f, 0.5f);
    runFor(0.25);  // seven or eight particles, none old enough to die
    EXPECT_NEAR(p.particleCount(), 7.5, 1);
    runFor(1.0);  // steady state: rate times lifetime
    EXPECT_NEAR(p.particleCount(), 15, 1);
    for (const auto& particle : p.particles())
        EXPECT_LT(particle.age, particle.lifetime);
}

TEST_F(ParticleSystemTest, StoppedEmittersLetTheirParticlesFinish) {
    auto& p = emitter(40.0f, 0.5f);
    runFor(0.5);
    p.stop();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_TRUE(p.isAlive());
    // Longer than the 0.5 lifetime, so even the last particle emitted has expired.
    runFor(0.6);
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isAlive());
}

TEST_F(ParticleSystemTest, PlayOnAwakeOffWaitsForPlayAndBurstsStillEmit) {
    auto& p = emitter(40.0f, 1.0f);
    // Set before the first frame runs, so that the emitter does not start by itself.
    p.playOnAwake = false;
    frames(10);
    EXPECT_EQ(p.particleCount(), 0);
    p.emit(5);
    EXPECT_EQ(p.particleCount(), 5);
    p.play();
    runFor(0.5);
    // About 20 from the rate, plus the burst of 5, which is still alive.
    EXPECT_GT(p.particleCount(), 20);
}

TEST_F(ParticleSystemTest, TheStoreNeverGrowsPastItsSize) {
    auto& p = emitter(1000.0f, 5.0f);
    p.setMaxParticles(50);
    // About 1000 would be emitted, and none expires within the second, so the store stays full.
    runFor(1.0);
    EXPECT_EQ(p.particleCount(), 50);
    EXPECT_EQ(p.maxParticles(), 50);
}

TEST_F(ParticleSystemTest, FrozenGameTimeFreezesTheParticles) {
    auto& p = emitter(30.0f, 1.0f);
    runFor(0.5);
    const int before = p.particleCount();
    engine::Time::setTimeScale(0.0f);
    // With time running, the count would climb from about 15 to 30.
    runFor(1.0);
    EXPECT_EQ(p.particleCount(), before);
    engine::Time::setTimeScale(1.0f);
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheParticlesAge) {
    auto& p = emitter(0.0f, 2.0f);
    p.startSize = 1.0f;
    p.endSize = 3.0f;
    p.startColor = {1, 0, 0, 1};
    p.endColor = {0, 0, 1, 0};
    engine::Particle halfway;
    halfway.age = 1.0f;
    halfway.lifetime = 2.0f;
    // Half the lifetime has passed, so the size is 1 + (3 - 1) * 0.5 = 2.
    EXPECT_FLOAT_EQ(p.sizeAt(halfway), 2.0f);
    EXPECT_FLOAT_EQ(p.colorAt(halfway).r, 0.5f);
    EXPECT_FLOAT_EQ(p.colorAt(halfway).a, 0.5f);
}

}  // namespace
