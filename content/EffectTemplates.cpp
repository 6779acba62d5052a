/*
 * Registers the race effects with the scene as named functions that build a small object tree when
 * an instance is asked for. An effect is described by EmitterLook values; addEmitter turns one
 * such set into a child object with a particle system, and several emitters under one root make a
 * layered effect. define() wraps this for effects with a plain root, while the shot is registered
 * directly because its root comes from OpponentFactory. The camera streaks are no template but are
 * built at once. EffectsBuilder refers to the templates by name, so both must change together.
 */
#include "content/EffectTemplates.h"

#include <glm/gtc/quaternion.hpp>

#include "content/models/ModelParts.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "game/racers/OpponentFactory.h"

namespace content {
namespace {

// Where an emitter points: its cone opens around its forward axis.
enum class Aim { Up, Forward, Back };

// What one emitter needs, with defaults for a short, white, fading one-shot. Burst and rate both
// start at 0, which emits nothing, so each effect sets at least one of them. Effects name just the
// fields they change, and C++ requires these in the order declared here. As a guide for capacity,
// a steady emitter keeps about rate times lifetime particles alive: the camera streaks need 90 *
// 0.6 = 54.
struct EmitterLook {
    Aim aim = Aim::Up;
    glm::vec3 offset{0.0f};
    int burst = 0;
    float rate = 0.0f;  // per second while playing
    bool loop = false;
    // The emitters below that only burst set this longer than their lifetime, so the particles
    // have died before the emitter's time is up.
    float duration = 0.5f;
    float lifetime = 0.5f;
    float speed = 4.0f;
    float jitter = 0.4f;
    float spread = 30.0f;
    float sizeFrom = 0.4f, sizeTo = 0.8f;
    glm::vec4 colourFrom{1.0f};
    glm::vec4 colourTo{1.0f, 1.0f, 1.0f, 0.0f};
    float gravity = 0.0f;
    float drag = 0.0f;
    // Additive blending can only brighten what is behind, which suits fire and sparks. Dust and
    // smoke switch it off, as dark grey would hardly show.
    bool additive = true;
    float stretch = 0.0f;
    int capacity = 64;
};

glm::quat aimRotation(Aim aim) {
    switch (aim) {
        case Aim::Up:
            // The emitter's forward axis is +Z, and a turn of -90 degrees about X takes it to +Y;
            // +90 would point it into the ground.
            return glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
        case Aim::Forward:
            return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        case Aim::Back:
            return glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    }
    // Reached only for a value outside the three enumerators, and then leaves the direction
    // unturned.
    return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Adds one emitter as a child of `parent`, so its offset and aim are relative to the effect's root
// and move with it.
engine::ParticleSystem& addEmitter(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                                   const EmitterLook& look) {
    engine::GameObject& object = scene.createObject(name, &parent.transform());
    object.transform().setLocalPosition(look.offset);
    object.transform().setLocalRotation(aimRotation(look.aim));
    auto& p = object.addComponent<engine::ParticleSystem>();
    p.setMaxParticles(look.capacity);
    p.burstCount = look.burst;
    p.emissionRate = look.rate;
    p.looping = look.loop;
    p.duration = look.duration;
    p.startLifetime = look.lifetime;
    p.startSpeed = look.speed;
    p.speedJitter = look.jitter;
    p.spreadAngle = look.spread;
    p.startSize = look.sizeFrom;
    p.endSize = look.sizeTo;
    p.startColor = look.colourFrom;
    p.endColor = look.colourTo;
    p.gravity = look.gravity;
    p.drag = look.drag;
    p.additive = look.additive;
    p.velocityStretch = look.stretch;
    return p;
}

using Builder = std::function<void(engine::Scene&, engine::GameObject&)>;

// Registers a template whose root is an empty object that `build` then fills.
void define(engine::Scene& scene, const std::string& name, Builder build) {
    // Name and builder are captured by value because the scene keeps this function and runs it
    // after define() has returned.
    scene.defineTemplate(name, [name, build](engine::Scene& s) -> engine::GameObject& {
        // A name needs at least three characters, or substr throws.
        engine::GameObject& root = s.createObject(name.substr(3));  // "fx.explosion" -> "explosion"
        build(s, root);
        return root;
    });
}

// Shared colours. Those with alpha 0 are end colours that let a particle fade out; orange is
// opaque, so particles ending in it go out abruptly while still visible.
const glm::vec4 orange{1.0f, 0.55f, 0.15f, 1.0f};
const glm::vec4 ember{0.8f, 0.15f, 0.05f, 0.0f};
const glm::vec4 spark{1.0f, 0.9f, 0.5f, 1.0f};
const glm::vec4 sparkEnd{1.0f, 0.4f, 0.1f, 0.0f};
const glm::vec4 smoke{0.25f, 0.24f, 0.23f, 0.7f};
const glm::vec4 smokeEnd{0.35f, 0.35f, 0.35f, 0.0f};

}  // namespace

void EffectTemplates::defineAll(engine::Scene& scene, const TrafficSettings& traffic) {
    define(scene, "fx.takeTurbo", [](engine::Scene& s, engine::GameObject& root) {
        addEmitter(s, root, "Sparks",
                   {.offset = {0, 0.5f, 0},
                    .burst = 36,
                    .duration = 0.6f,
                    .lifetime = 0.55f,
                    .speed = 6.0f,
                    .spread = 70.0f,
                    .sizeFrom = 0.45f,
                    .sizeTo = 0.1f,
                    .colourFrom = {0.4f, 0.9f, 1.0f, 1.0f},
                    .colourTo = {0.1f, 0.3f, 1.0f, 0.0f},
                    .gravity = 4.0f});
    });
    define(scene, "fx.takeCoin", [](engine::Scene& s, engine::GameObject& root) {
        addEmitter(s, root, "Sparkle",
                   {.offset = {0, 0.8f, 0},
                    .burst = 24,
                    .duration = 0.45f,
                    .lifetime = 0.4f,
                    .speed = 5.0f,
                    .spread = 80.0f,
                    .sizeFrom = 0.35f,
                    .sizeTo = 0.05f,
                    .colourFrom = {1.0f, 0.85f, 0.2f, 1.0f},
                    .colourTo = {1.0f, 0.6f, 0.0f, 0.0f},
                    .gravity = 6.0f});
    });
    // Drag brakes the dust soon after it leaves, so it hangs as a growing cloud instead of flying
    // off.
    define(scene, "fx.fall", [](engine::Scene& s, engine::GameObject& root) {
        addEmitter(s, root, "Dust",
                   {.burst = 30,
                    .duration = 1.0f,
                    .lifetime = 0.9f,
                    .speed = 3.5f,
                    .spread = 85.0f,
                    .sizeFrom = 0.8f,
                    .sizeTo = 2.2f,
                    .colourFrom = {0.55f, 0.5f, 0.42f, 0.7f},
                    .colourTo = {0.6f, 0.55f, 0.5f, 0.0f},
                    .drag = 2.0f,
                    .additive = false});
    });
    // The one template here without particles: a flat mesh that has no lifetime of its own.
    define(scene, "fx.fallCrack", [](engine::Scene& s, engine::GameObject& root) {
        engine::MeshBuilder mesh("crack");
        mesh.color(lit(rgb255(30, 28, 26)));
        const glm::vec3 up{0, 1, 0};
        // A star of dark splinters lying flat on the road.
        for (int i = 0; i < 7; ++i) {
            // Even steps of 51.4 degrees plus a shift of 0, 11 or 22 break the symmetry: the first
            // splinters lie at about 0, 62, 125 and 154 degrees.
            const float a =
                glm::radians(360.0f / 7.0f * static_cast<float>(i) + 11.0f * static_cast<float>(i % 3));
            const float len = 1.2f + 0.5f * static_cast<float>(i % 3);
            const glm::vec3 dir{std::cos(a), 0.0f, std::sin(a)};
            // At right angles to dir within the ground plane and 0.12 long; it gives the splinter
            // its width.
            const glm::vec3 side{-dir.z * 0.12f, 0.0f, dir.x * 0.12f};
            // The corners run from near the centre out to a tip at dir * len. Half way, they lie
            // 0.5 side to one hand and 1.5 to the other, which makes the splinter 0.24 wide there
            // and crooked.
            mesh.facingQuad(side, dir * len * 0.5f + side * 0.5f, dir * len,
                            dir * len * 0.5f - side * 0.5f - side, up);
        }
        mesh.facingQuad({-0.4f, 0, -0.4f}, {-0.4f, 0, 0.4f}, {0.4f, 0, 0.4f}, {0.4f, 0, -0.4f}, up);
        addMeshObject(s, &root.transform(), "Mesh", mesh.build());
    });
    // Loops, so it runs until something else stops it; about 45 * 0.6 = 27 particles are alive at
    // a time, well within the default capacity.
    define(scene, "fx.immune", [](engine::Scene& s, engine::GameObject& root) {
        addEmitter(s, root, "Shimmer",
                   {.offset = {0, 0.4f, 0},
                    .rate = 45.0f,
                    .loop = true,
                    .duration = 1.0f,
                    .lifetime = 0.6f,
                    .speed = 2.0f,
                    .spread = 100.0f,
                    .sizeFrom = 0.35f,
                    .sizeTo = 0.0f,
                    .colourFrom = {1.0f, 0.95f, 0.6f, 0.9f},
                    .colourTo = {1.0f, 0.8f, 0.3f, 0.0f}});
    });
    // Aimed back from a point ahead of the root, so air seems to stream towards the racer. A
    // particle covers about 14 * 0.2 = 2.8 units before it dies.
    define(scene, "fx.turboFront", [](engine::Scene& s, engine::GameObject& root) {
        addEmitter(s, root, "RamAir",
                   {.aim = Aim::Back,
                    .offset = {0, 0.6f, 0.3f},
                    .rate = 50.0f,
                    .loop = true,
                    .duration = 1.0f,
                    .lifetime = 0.2f,
                    .speed = 14.0f,
                    .spread = 25.0f,
                    .sizeFrom = 0.15f,
                    .sizeTo = 0.05f,
                    .colourFrom = {0.7f, 0.9f, 1.0f, 0.8f},
                    .colourTo = {0.5f, 0.7f, 1.0f, 0.0f},
                    .stretch = 0.06f});
    });
    // Two layers at one point: a wide orange flame and a narrower blue-white core that lives half
    // as long and so stays close to the outlet. At 60 units/s the racer moves 4.2 units in the
    // flame's 0.07 s, so even a slightly longer lifetime lengthens the flame a lot. The high rate
    // makes up for the short life: 240 * 0.07 is about 17 particles alive.
    define(scene, "fx.turboBack", [](engine::Scene& s, engine::GameObject& root) {
        // Short lives: at turbo speed the racer leaves world-space particles far behind.
        addEmitter(s, root, "Flame",
                   {.aim = Aim::Back,
                    .offset = {0, 0.5f, 0},
                    .rate = 240.0f,
                    .loop = true,
                    .duration = 1.0f,
                    .lifetime = 0.07f,
                    .speed = 9.0f,
                    .spread = 10.0f,
                    .sizeFrom = 0.7f,
                    .sizeTo = 0.2f,
                    .colourFrom = {1.0f, 0.7f, 0.3f, 1.0f},
                    .colourTo = ember,
                    .capacity = 96});
        addEmitter(s, root, "Core",
                   {.aim = Aim::Back,
                    .offset = {0, 0.5f, 0},
                    .rate = 160.0f,
                    .loop = true,
                    .duration = 1.0f,
                    .lifetime = 0.035f,
                    .speed = 6.0f,
                    .spread = 5.0f,
                    .sizeFrom = 0.4f,
                    .sizeTo = 0.25f,
                    .colourFrom = {0.7f, 0.85f, 1.0f, 1.0f},
                    .colourTo = orange});
    });
    define(scene, "fx.comboFront", [](engine::Scene& s, engine::GameObject& root) {
        addEmitter(s, root, "Wind",
                   {.aim = Aim::Back,
                    .offset = {0, 0.9f, 0.5f},
                    .rate = 35.0f,
                    .loop = true,
                    .duration = 1.0f,
                    .lifetime = 0.3f,
                    .speed = 12.0f,
                    .spread = 35.0f,
                    .sizeFrom = 0.12f,
                    .sizeTo = 0.04f,
                    .colourFrom = {1.0f, 1.0f, 1.0f, 0.6f},
                    .colourTo = {1.0f, 1.0f, 1.0f, 0.0f},
                    .stretch = 0.08f});
    });
    define(scene, "fx.comboBack", [](engine::Scene& s, engine::GameObject& root) {
        addEmitter(s, root, "Wake",
                   {.aim = Aim::Back,
                    .offset = {0, 0.4f, 0},
                    .rate = 40.0f,
                    .loop = true,
                    .duration = 1.0f,
                    .lifetime = 0.4f,
                    .speed = 8.0f,
                    .spread = 20.0f,
                    .sizeFrom = 0.2f,
                    .sizeTo = 0.05f,
                    .colourFrom = {0.6f, 1.0f, 0.7f, 0.8f},
                    .colourTo = {0.3f, 1.0f, 0.6f, 0.0f},
                    .stretch = 0.06f});
    });
    // Gravity bends the paths of the sparks into arcs, and the stretch turns each spark into a
    // short streak along its path.
    define(scene, "fx.hitOpponent", [](engine::Scene& s, engine::GameObject& root) {
        addEmitter(s, root, "Sparks",
                   {.aim = Aim::Up,
                    .burst = 28,
                    .duration = 0.5f,
                    .lifetime = 0.45f,
                    .speed = 9.0f,
                    .spread = 75.0f,
                    .sizeFrom = 0.25f,
                    .sizeTo = 0.05f,
                    .colourFrom = spark,
                    .colourTo = sparkEnd,
                    .gravity = 14.0f,
                    .stretch = 0.04f});
    });
    define(scene, "fx.hitPlayer", [](engine::Scene& s, engine::GameObject& root) {
        addEmitter(s, root, "Sparks",
                   {.aim = Aim::Up,
                    .burst = 34,
                    .duration = 0.6f,
                    .lifetime = 0.5f,
                    .speed = 10.0f,
                    .spread = 80.0f,
                    .sizeFrom = 0.3f,
                    .sizeTo = 0.05f,
                    .colourFrom = spark,
                    .colourTo = sparkEnd,
                    .gravity = 14.0f,
                    .stretch = 0.04f});
        // One particle at speed 0 stays in place and swells from 2.5 to 4 units in 0.15 s, which
        // gives a flash rather than a spray.
        addEmitter(s, root, "Flash",
                   {.burst = 1,
                    .duration = 0.2f,
                    .lifetime = 0.15f,
                    .speed = 0.0f,
                    .sizeFrom = 2.5f,
                    .sizeTo = 4.0f,
                    .colourFrom = {1.0f, 1.0f, 0.9f, 1.0f},
                    .colourTo = {1.0f, 0.8f, 0.5f, 0.0f}});
    });
    // Not a burst but a stream: 22 a second for 1.5 s gives about 33 puffs, and the last ones
    // outlive the emission by 1.2 s.
    define(scene, "fx.hitSmoke", [](engine::Scene& s, engine::GameObject& root) {
        addEmitter(s, root, "Smoke",
                   {.rate = 22.0f,
                    .duration = 1.5f,
                    .lifetime = 1.2f,
                    .speed = 2.0f,
                    .spread = 25.0f,
                    .sizeFrom = 0.6f,
                    .sizeTo = 2.2f,
                    .colourFrom = smoke,
                    .colourTo = smokeEnd,
                    .additive = false});
    });
    // Three layers with different lives: the fireball is gone after about half a second and the
    // debris after 0.8 s, while the smoke outlasts both. Drag slows the fireball early, so it
    // swells more than it spreads.
    define(scene, "fx.explosion", [](engine::Scene& s, engine::GameObject& root) {
        addEmitter(s, root, "Fireball",
                   {.burst = 30,
                    .duration = 1.2f,
                    .lifetime = 0.55f,
                    .speed = 7.0f,
                    .jitter = 0.6f,
                    .spread = 180.0f,
                    .sizeFrom = 0.9f,
                    .sizeTo = 2.4f,
                    .colourFrom = {1.0f, 0.7f, 0.25f, 0.9f},
                    .colourTo = ember,
                    .drag = 3.0f});
        // A burst of 24 plus 10 a second for 2 s makes about 44 puffs in all, under the default
        // capacity of 64. The last ones fade at about 3.8 s.
        addEmitter(s, root, "Smoke",
                   {.burst = 24,
                    .rate = 10.0f,
                    .duration = 2.0f,
                    .lifetime = 1.8f,
                    .speed = 3.0f,
                    .spread = 60.0f,
                    .sizeFrom = 1.5f,
                    .sizeTo = 4.5f,
                    .colourFrom = {0.12f, 0.11f, 0.1f, 0.8f},
                    .colourTo = {0.3f, 0.3f, 0.3f, 0.0f},
                    .drag = 1.0f,
                    .additive = false});
        addEmitter(s, root, "Debris",
                   {.burst = 30,
                    .duration = 0.9f,
                    .lifetime = 0.8f,
                    .speed = 13.0f,
                    .spread = 70.0f,
                    .sizeFrom = 0.3f,
                    .sizeTo = 0.1f,
                    .colourFrom = spark,
                    .colourTo = sparkEnd,
                    .gravity = 20.0f,
                    .stretch = 0.03f});
    });
    define(scene, "fx.explosionTurbo", [](engine::Scene& s, engine::GameObject& root) {
        addEmitter(s, root, "Blast",
                   {.burst = 32,
                    .duration = 1.0f,
                    .lifetime = 0.45f,
                    .speed = 8.0f,
                    .jitter = 0.5f,
                    .spread = 180.0f,
                    .sizeFrom = 0.9f,
                    .sizeTo = 2.2f,
                    .colourFrom = {0.6f, 0.8f, 1.0f, 0.8f},
                    .colourTo = {0.1f, 0.2f, 0.9f, 0.0f},
                    .drag = 3.0f,
                    .capacity = 80});
        // A jitter of just 0.1 keeps the speeds nearly equal, so the particles stay together as an
        // expanding front that gets about 12 * 0.45 = 5.4 units out.
        addEmitter(s, root, "Ring",
                   {.aim = Aim::Up,
                    .burst = 30,
                    .duration = 0.6f,
                    .lifetime = 0.45f,
                    .speed = 12.0f,
                    .jitter = 0.1f,
                    .spread = 90.0f,
                    .sizeFrom = 0.35f,
                    .sizeTo = 0.1f,
                    .colourFrom = {0.9f, 0.95f, 1.0f, 0.9f},
                    .colourTo = {0.4f, 0.7f, 1.0f, 0.0f},
                    .stretch = 0.03f});
        addEmitter(s, root, "Debris",
                   {.burst = 30,
                    .duration = 1.2f,
                    .lifetime = 1.0f,
                    .speed = 15.0f,
                    .spread = 70.0f,
                    .sizeFrom = 0.35f,
                    .sizeTo = 0.1f,
                    .colourFrom = spark,
                    .colourTo = sparkEnd,
                    .gravity = 20.0f,
                    .stretch = 0.03f});
    });
    // A copy, since the template runs later and `traffic` is only a reference to the caller's
    // object.
    const OpponentSettings shots = traffic.traffic;
    // The factory makes the root from the settings, and this code only adds the visible parts:
    // mesh, trail and halo.
    scene.defineTemplate("fx.shot", [shots](engine::Scene& s) -> engine::GameObject& {
        engine::GameObject& root = OpponentFactory::createShot(s, shots, "shot");
        engine::MeshBuilder mesh("shot");
        mesh.color(glow({1.0f, 0.35f, 0.2f}));
        mesh.sphere({0, 0, 0}, {0.5f, 0.5f, 0.85f}, 6, 8);
        addMeshObject(s, &root.transform(), "Mesh", mesh.build());
        // The trail streams out behind the flight (the shot flies along its own -Z).
        addEmitter(s, root, "Trail",
                   {.aim = Aim::Forward,
                    .rate = 90.0f,
                    .loop = true,
                    .duration = 1.0f,
                    .lifetime = 0.3f,
                    .speed = 1.0f,
                    .spread = 15.0f,
                    .sizeFrom = 1.1f,
                    .sizeTo = 0.1f,
                    .colourFrom = {1.0f, 0.6f, 0.3f, 1.0f},
                    .colourTo = {1.0f, 0.1f, 0.05f, 0.0f}});
        // A halo that keeps to the shot: particles too short-lived to fall behind.
        addEmitter(s, root, "Halo",
                   {.rate = 120.0f,
                    .loop = true,
                    .duration = 1.0f,
                    .lifetime = 0.03f,
                    .speed = 0.0f,
                    .sizeFrom = 2.0f,
                    .sizeTo = 1.6f,
                    .colourFrom = {1.0f, 0.5f, 0.3f, 0.7f},
                    .colourTo = {1.0f, 0.3f, 0.1f, 0.4f}});
        return root;
    });
    // Back is -Z, the direction the shot flies in its own space, so the flash points along the
    // flight when both share a rotation.
    define(scene, "fx.muzzleFlash", [](engine::Scene& s, engine::GameObject& root) {
        addEmitter(s, root, "Flash",
                   {.aim = Aim::Back,
                    .burst = 14,
                    .duration = 0.25f,
                    .lifetime = 0.14f,
                    .speed = 7.0f,
                    .spread = 30.0f,
                    .sizeFrom = 0.6f,
                    .sizeTo = 0.2f,
                    .colourFrom = {1.0f, 1.0f, 0.7f, 1.0f},
                    .colourTo = orange});
    });
}

// In 0.6 s a streak flies about 36 units back from its start 40 ahead, so on its own it ends some
// 4 units short of the camera; the camera's speed closes the gap. Unlike the other effects it
// grows more opaque with age, from alpha 0.2 to 1, and so is clearest when nearest.
engine::GameObject& EffectTemplates::buildTurboCamRays(engine::Scene& scene, engine::Transform& camera) {
    engine::GameObject& rays = scene.createObject("TurboCamRays", &camera);
    // Streaks born well ahead fly back past the lens; as the camera races on, they whip by.
    addEmitter(scene, rays, "Streaks",
               {.aim = Aim::Back,
                .offset = {0.0f, 0.5f, 40.0f},
                .rate = 90.0f,
                .loop = true,
                .duration = 1.0f,
                .lifetime = 0.6f,
                .speed = 60.0f,
                .jitter = 0.3f,
                .spread = 14.0f,
                .sizeFrom = 0.12f,
                .sizeTo = 0.1f,
                .colourFrom = {1.0f, 1.0f, 1.0f, 0.2f},
                .colourTo = {0.85f, 0.95f, 1.0f, 1.0f},
                .stretch = 0.14f,
                .capacity = 96});
    rays.setActive(false);
    return rays;
}

}  // namespace content
