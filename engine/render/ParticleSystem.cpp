/*
 * Keeps the live particles in the first `living` slots of a fixed store: births append there, and
 * a death is filled by the last one, so order is not kept. update passes game time to simulate,
 * which ages and moves the particles and then, while playing, emits new ones.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ComponentRegistry.h"

namespace engine {

void ParticleSystem::setMaxParticles(int count) {
    // Replaces the store, so living particles are dropped; a count below 1 still gives one slot.
    store.assign(static_cast<size_t>(std::max(1, count)), Particle{});
    living = 0;
}

void ParticleSystem::play() {
    // Tells start() that play or stop was already called, so it neither repeats the burst nor
    // undoes an early stop.
    controlled = true;
    playing = true;
    playTime = 0.0f;
    emit(burstCount);
}

void ParticleSystem::stop() {
    controlled = true;
    playing = false;
    emitCarry = 0.0f;
}

void ParticleSystem::clear() {
    living = 0;
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i)
        spawnOne();
}

float ParticleSystem::random01() {
    // xorshift32: cheap, private to this emitter.
    rngState ^= rngState << 13;
    rngState ^= rngState >> 17;
    rngState ^= rngState << 5;
    // The top 24 bits over 2^24 give values from 0 up to but not including 1.
    return static_cast<float>(rngState >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::spawnOne() {
    if (living >= static_cast<int>(store.size())) return;  // full: the emitter waits
    const Transform& t = transform();
    // Without the square root, directions would crowd around the axis. At 20 degrees, a draw of
    // 0.25 gives 10.
    const float spread = glm::radians(spreadAngle) * std::sqrt(random01());
    const float around = glm::two_pi<float>() * random01();
    const glm::vec3 local{std::sin(spread) * std::cos(around), std::sin(spread) * std::sin(around),
                          std::cos(spread)};
    const float speed = startSpeed * (1.0f + speedJitter * (random01() * 2.0f - 1.0f));
    Particle& p = store[static_cast<size_t>(living++)];
    p.position = t.position();
    p.velocity = t.rotation() * local * speed;
    p.age = 0.0f;
    // Kept above zero because sizeAt and colorAt divide by it.
    p.lifetime = std::max(1e-3f, startLifetime);
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0.0f) return;
    // Clamped so that strong drag stops a particle instead of reversing it: drag 3 over 0.5
    // seconds would give -0.5.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (int i = 0; i < living;) {
        Particle& p = store[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // i stays put, so the particle moved in is aged in this same pass.
            p = store[static_cast<size_t>(--living)];  // the last one takes this slot
            continue;
        }
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!playing) return;
    playTime += dt;
    // At 20 per second, a 0.125 second step owes 2.5: two spawn and 0.5 carries over.
    emitCarry += emissionRate * dt;
    while (emitCarry >= 1.0f) {
        emitCarry -= 1.0f;
        spawnOne();
    }
    if (!looping && playTime >= duration) stop();
}

float ParticleSystem::sizeAt(const Particle& p) const {
    const float f = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return startSize + (endSize - startSize) * f;
}

glm::vec4 ParticleSystem::colorAt(const Particle& p) const {
    const float f = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return startColor + (endColor - startColor) * f;
}

std::span<ParticleSystem* const> ParticleSystem::all() {
    return ComponentRegistry<ParticleSystem>::all();
}

void ParticleSystem::awake() {
    rngState = 0x9E3779B9u ^ static_cast<uint32_t>(instanceId()) * 2654435761u;
    // Xorshift can never leave a state of zero.
    if (rngState == 0) rngState = 1;
}

void ParticleSystem::start() {
    // Fields are set after the component is added, so playOnAwake is read here.
    startRan = true;
    if (playOnAwake && !controlled) play();
}

void ParticleSystem::onEnable() {
    ComponentRegistry<ParticleSystem>::add(this);
    // A copy lent out again starts afresh where it now stands, not with the last use's particles.
    if (startRan && playOnAwake) {
        // Cleared first, or leftover particles could leave no room for the burst in play().
        clear();
        play();
    }
}

void ParticleSystem::onDisable() {
    ComponentRegistry<ParticleSystem>::remove(this);
}

void ParticleSystem::update() {
    simulate(Time::deltaTime());
}

}  // namespace engine
