// A particle emitter simulated in game time: particles leave the object's position in a cone
// around its forward axis, live for a while, change size and colour over their life and are
// drawn as camera-facing quads. The particle store is sized once (maxParticles), so emitting
// allocates nothing. Spread and speed jitter come from the emitter's own generator, so
// effects never move the game's random sequence.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct Particle {
    glm::vec3 position{0.0f};  // world units, world space
    glm::vec3 velocity{0.0f};  // world units per second
    float age = 0.0f;          // seconds
    float lifetime = 1.0f;     // seconds
};

class ParticleSystem : public Component {
public:
    float emissionRate = 20.0f;  // particles per second while playing
    float startLifetime = 1.0f;  // seconds
    float startSpeed = 4.0f;     // world units per second
    float speedJitter = 0.3f;    // fraction of the speed varied at random
    float spreadAngle = 20.0f;   // degrees around the forward axis
    float startSize = 0.5f;      // world units
    float endSize = 1.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float gravity = 0.0f;   // world units per second squared, downward
    float drag = 0.0f;      // fraction of velocity lost per second
    bool additive = false;  // glows (fire, sparks) instead of covering (smoke)
    // Seconds of motion a particle is drawn stretched over (a streak along its velocity); 0: square.
    float velocityStretch = 0.0f;
    int burstCount = 0;       // particles emitted at once each time the emitter starts playing
    bool playOnAwake = true;  // also restarts a pooled copy each time its object is activated
    bool looping = true;      // otherwise emission stops after `duration`
    float duration = 1.0f;

    void setMaxParticles(int count);
    int maxParticles() const { return static_cast<int>(store.size()); }

    void play();
    void stop();  // no new particles; the living ones finish their lives
    void clear();
    bool isPlaying() const { return playing; }
    bool isAlive() const { return playing || living > 0; }
    // Emits `count` particles at once (a burst), playing or not.
    void emit(int count);
    // Advances the simulation by dt seconds (update calls this with the frame's game time).
    void simulate(float dt);

    std::span<const Particle> particles() const { return {store.data(), static_cast<size_t>(living)}; }
    int particleCount() const { return living; }
    float sizeAt(const Particle& p) const;
    glm::vec4 colorAt(const Particle& p) const;

    static std::span<ParticleSystem* const> all();

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void spawnOne();
    float random01();

    std::vector<Particle> store = std::vector<Particle>(256);
    int living = 0;
    bool playing = false;
    bool controlled = false;  // play or stop was called before start
    bool startRan = false;
    float emitCarry = 0.0f;  // fractional particle owed to the next frame
    float playTime = 0.0f;   // seconds since play
    uint32_t rngState = 1;
};

}  // namespace engine
