/*
 * Makes the animation clips of animal and thing racers in code and connects them to the component
 * that plays them. attach() finds the racer's "Rig" object, turns its place into a path, and has
 * clipsFor() build curves that address the rig and its parts by that path. The clips then go
 * either into a legacy Animation or into an Animator with one state per clip, and a player or
 * opponent driver is pointed at it. Clip names tie these steps together, since states and
 * parameters are derived from them.
 */
#include "content/models/RacerClips.h"

#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "game/racers/OpponentLegacyAnimation.h"
#include "game/racers/OpponentNodalAnimation.h"
#include "game/racers/PlayerLegacyAnimation.h"
#include "game/racers/PlayerNodalAnimation.h"

namespace content {
namespace {

using engine::AnimationClip;
using engine::CurveProperty;
using engine::Keyframe;
using engine::WrapMode;
using glm::vec3;

constexpr float twoPi = glm::two_pi<float>();
// Intervals, not keys: sampled() makes 17 keys so that both ends are covered. The fastest wave
// here, three cycles in the hit clip, still gets over five intervals per cycle.
constexpr int keysPerClip = 16;

// A curve sampled from f(along) with along running 0..1 through the clip.
std::vector<Keyframe> sampled(float length, const std::function<vec3(float)>& f) {
    std::vector<Keyframe> keys;
    // The last key falls exactly on the clip's length. A looping clip therefore needs f(0) and
    // f(1) to give the same pose, which holds for sines that run a whole number of cycles.
    for (int i = 0; i <= keysPerClip; ++i) {
        const float along = static_cast<float>(i) / keysPerClip;
        keys.push_back({along * length, f(along)});
    }
    return keys;
}

// How an animal moves: a trot (diagonal legs together), a gallop (front and hind pairs), or the
// hop of an upright animal (both hind legs at once, the body bouncing high).
struct Gait {
    float swing = 32.0f;    // leg swing, degrees either way
    float bob = 0.05f;      // body bounce, world units
    float nod = 6.0f;       // head nod, degrees
    float wag = 20.0f;      // tail wag, degrees
    float pitch = 0.0f;     // body rocking, degrees
    float headDown = 0.0f;  // head lowered, degrees
    float lean = 0.0f;      // body leaning forward, degrees
    bool gallop = false;
    bool hop = false;
};

// Builds clips for one rig. `rig` is the rig's path from the racer's root, such as "Model/Rig",
// and part() extends it to "Model/Rig/Head"; a curve can reach its object only if these names
// match the model.
struct ClipMaker {
    std::string rig;

    std::string part(const char* name) const { return rig + "/" + name; }

    // One walking cycle spans the clip, so a shorter length means quicker steps. `g` is captured
    // by reference below, which works because sampled() calls the function at once and keeps just
    // the keys.
    std::shared_ptr<AnimationClip> gaitClip(const std::string& name, float length, const Gait& g) const {
        auto clip = std::make_shared<AnimationClip>(name, length, WrapMode::Loop);
        const bool hop = g.hop;
        // Gives a leg's offset as a fraction of the cycle. In a hop both hind legs share 0 and
        // both front legs 0.25; in a gallop the hind pair runs half a cycle from the front pair,
        // and each left leg leads its right one by 0.08. Hop is tested first and wins if both
        // flags are set.
        auto legPhase = [&g](bool front, bool left) {
            if (g.hop) return front ? 0.25f : 0.0f;
            if (g.gallop) return (front ? 0.0f : 0.5f) + (left ? 0.08f : 0.0f);
            return (front == left) ? 0.0f : 0.5f;  // trot: front-left with hind-right
        };
        for (const auto& [legName, front, left] :
             {std::tuple{"LegFL", true, true}, std::tuple{"LegFR", true, false},
              std::tuple{"LegBL", false, true}, std::tuple{"LegBR", false, false}}) {
            const float phase = legPhase(front, left);
            // Front legs hardly take part in a hop: the default 32 degrees become 9.6.
            const float swing = hop && front ? g.swing * 0.3f : g.swing;
            clip->addCurve(part(legName), CurveProperty::Rotation, sampled(length, [phase, swing](float a) {
                               return vec3(swing * std::sin(twoPi * (a + phase)), 0.0f, 0.0f);
                           }));
        }
        const float bounces = hop ? 1.0f : 2.0f;  // a trot bounces on every footfall
        const float bob = hop ? g.bob * 4.0f : g.bob;
        clip->addCurve(rig, CurveProperty::Position, sampled(length, [bob, bounces](float a) {
                           // One minus cosine starts at 0, rises to `bob` and returns, so the body
                           // is lifted and does not sink below its rest height. With the default
                           // bob a trot peaks at 0.05 twice per cycle, a hop at 0.2 once.
                           return vec3(0.0f, bob * 0.5f * (1.0f - std::cos(twoPi * bounces * a)), 0.0f);
                       }));
        clip->addCurve(rig, CurveProperty::Rotation, sampled(length, [&g](float a) {
                           return vec3(-g.lean + g.pitch * std::sin(twoPi * a), 0.0f, 0.0f);
                       }));
        clip->addCurve(part("Head"), CurveProperty::Rotation, sampled(length, [&g, bounces](float a) {
                           // The 0.6 is in radians and shifts the nod against the bounce. The loop
                           // stays closed, as both ends give sin(0.6) for a whole number of
                           // bounces.
                           return vec3(g.headDown + g.nod * std::sin(twoPi * bounces * a + 0.6f), 0.0f, 0.0f);
                       }));
        clip->addCurve(part("Tail"), CurveProperty::Rotation, sampled(length, [&g](float a) {
                           return vec3(10.0f, g.wag * std::sin(twoPi * a), 0.0f);
                       }));
        return clip;
    }

    // A stumble: the body rolls and shakes, the head jerks back, the legs splay.
    std::shared_ptr<AnimationClip> hitClip(float length) const {
        // Held at its end: the racer's animation returns to "Run" from a "Hit" that still plays.
        auto clip = std::make_shared<AnimationClip>("Hit", length, WrapMode::ClampForever);
        clip->addCurve(rig, CurveProperty::Rotation, sampled(length, [](float a) {
                           // The fade brings the shaking to 0 at the end, so the pose held there
                           // is upright. The roll is about 15.6 degrees at the second key, where a
                           // = 1/16.
                           const float fade = 1.0f - a;
                           return vec3(8.0f * fade * std::sin(twoPi * a), 0.0f,
                                       18.0f * fade * std::sin(3.0f * twoPi * a));
                       }));
        clip->addCurve(part("Head"), CurveProperty::Rotation, sampled(length, [](float a) {
                           // Half a sine wave: 0 at both ends and the full 30 degrees at the
                           // middle. The legs below follow the same shape.
                           return vec3(-30.0f * std::sin(glm::pi<float>() * a), 0.0f, 0.0f);
                       }));
        for (const char* leg : {"LegFL", "LegFR", "LegBL", "LegBR"}) {
            // The fifth letter of the name tells left from right, so the two sides splay in
            // opposite directions.
            const float side = leg[4] == 'L' ? 1.0f : -1.0f;
            clip->addCurve(part(leg), CurveProperty::Rotation, sampled(length, [side](float a) {
                               return vec3(0.0f, 0.0f, side * 20.0f * std::sin(glm::pi<float>() * a));
                           }));
        }
        return clip;
    }

    // Rolls over onto its side and stays there.
    std::shared_ptr<AnimationClip> deadClip() const {
        auto clip = std::make_shared<AnimationClip>("Dead", 0.8f, WrapMode::ClampForever);
        // Tips past the side to 95 degrees and settles back to 88. Key times here are in seconds,
        // unlike the 0 to 1 that sampled() passes to its function.
        clip->addCurve(rig, CurveProperty::Rotation,
                       {{0.0f, vec3(0.0f)}, {0.5f, vec3(0, 0, 95)}, {0.8f, vec3(0, 0, 88)}});
        clip->addCurve(part("Head"), CurveProperty::Rotation, {{0.0f, vec3(0.0f)}, {0.8f, vec3(20, 0, 0)}});
        // The legs get curves although they stay at zero, so the clip itself sets them straight.
        for (const char* leg : {"LegFL", "LegFR", "LegBL", "LegBR"})
            clip->addCurve(part(leg), CurveProperty::Rotation, {{0.0f, vec3(0.0f)}, {0.8f, vec3(0.0f)}});
        return clip;
    }

    // Legs tucked in the air: the front ones reach forward, the hind ones kick back.
    std::shared_ptr<AnimationClip> jumpClip() const {
        // The pose is reached at 0.3 seconds and then held for as long as the clip stays on.
        auto clip = std::make_shared<AnimationClip>("Jump", 0.4f, WrapMode::ClampForever);
        for (const char* leg : {"LegFL", "LegFR"})
            clip->addCurve(part(leg), CurveProperty::Rotation, {{0.0f, vec3(0.0f)}, {0.3f, vec3(-55, 0, 0)}});
        for (const char* leg : {"LegBL", "LegBR"})
            clip->addCurve(part(leg), CurveProperty::Rotation, {{0.0f, vec3(0.0f)}, {0.3f, vec3(50, 0, 0)}});
        clip->addCurve(part("Head"), CurveProperty::Rotation, {{0.0f, vec3(0.0f)}, {0.3f, vec3(-15, 0, 0)}});
        clip->addCurve(part("Tail"), CurveProperty::Rotation, {{0.0f, vec3(0.0f)}, {0.3f, vec3(-30, 0, 0)}});
        clip->addCurve(rig, CurveProperty::Rotation, {{0.0f, vec3(0.0f)}, {0.3f, vec3(-12, 0, 0)}});
        return clip;
    }

    // A thing's motion on its rig: a spin about the vertical, a flutter (roll and pitch), or a
    // heavy wobble with a bounce.
    enum class Motion { Spin, Flutter, Wobble };

    // `amount` is the tilt in degrees. Every motion ends in the pose it began with, so the same
    // curves serve a loop and a clip that is held at its end.
    std::shared_ptr<AnimationClip> thingClip(const std::string& name, Motion motion, float length,
                                             float amount, WrapMode wrap = WrapMode::Loop) const {
        auto clip = std::make_shared<AnimationClip>(name, length, wrap);
        switch (motion) {
            case Motion::Spin:
                clip->addCurve(rig, CurveProperty::Rotation, sampled(length, [amount](float a) {
                                   // Runs to 360, the same pose as 0, so the turn carries on
                                   // across the loop.
                                   return vec3(0.0f, 360.0f * a, amount * std::sin(twoPi * a));
                               }));
                break;
            case Motion::Flutter:
                clip->addCurve(rig, CurveProperty::Rotation, sampled(length, [amount](float a) {
                                   // Pitch has half the roll's size and twice its rate, which
                                   // keeps the two from moving as one.
                                   return vec3(amount * 0.5f * std::sin(2.0f * twoPi * a), 0.0f,
                                               amount * std::sin(twoPi * a));
                               }));
                break;
            case Motion::Wobble:
                clip->addCurve(rig, CurveProperty::Rotation, sampled(length, [amount](float a) {
                                   return vec3(0.0f, 0.0f, amount * std::sin(twoPi * a));
                               }));
                clip->addCurve(
                    rig, CurveProperty::Position, sampled(length, [amount](float a) {
                        // Lifts by a hundredth of a unit per degree, twice per loop: an amount of
                        // 6 gives a peak of 0.06.
                        return vec3(0.0f, 0.01f * amount * 0.5f * (1.0f - std::cos(2.0f * twoPi * a)), 0.0f);
                    }));
                break;
        }
        return clip;
    }
};

// Opponents get just "Run" and "Hit"; the other five clips are for the player.
std::vector<std::shared_ptr<AnimationClip>> animalClips(const ClipMaker& m, bool upright, bool opponent) {
    Gait run;
    run.hop = upright;
    std::vector<std::shared_ptr<AnimationClip>> clips{m.gaitClip("Run", upright ? 0.55f : 0.45f, run),
                                                      m.hitClip(0.6f)};
    if (opponent) return clips;
    // The variants start as copies of `run`, so an upright animal keeps its hop in all of them.
    // Factors apply to the default swing of 32 degrees: 36.8 in the slipstream, 44.8 in turbo,
    // 19.2 when tired.
    Gait slip = run;
    slip.swing *= 1.15f, slip.headDown = 10.0f, slip.lean = 5.0f, slip.wag = 35.0f;
    Gait turbo = run;
    turbo.gallop = !upright, turbo.swing *= 1.4f, turbo.pitch = 6.0f, turbo.lean = 8.0f,
    turbo.headDown = 15.0f;
    Gait tired = run;
    tired.swing *= 0.6f, tired.headDown = 25.0f, tired.wag = 5.0f, tired.nod = 3.0f;
    clips.push_back(m.gaitClip("SlipSteam", upright ? 0.5f : 0.38f, slip));
    // The stride quickens along with the swing: 0.32 against 0.45 seconds is about 1.4 times the
    // pace of "Run".
    clips.push_back(m.gaitClip("Turbo", upright ? 0.45f : 0.32f, turbo));
    clips.push_back(m.gaitClip("TimeOut", 0.9f, tired));
    clips.push_back(m.deadClip());
    clips.push_back(m.jumpClip());
    return clips;
}

std::vector<std::shared_ptr<AnimationClip>> thingClips(const ClipMaker& m, const std::string& modelId,
                                                       bool opponent) {
    using Motion = ClipMaker::Motion;
    // Ids not named here wobble, for example "thing.anvil", so a new thing works without a change.
    const Motion motion = modelId == "thing.frisbee" || modelId == "thing.drone"     ? Motion::Spin
                          : modelId == "thing.kite" || modelId == "thing.paperplane" ? Motion::Flutter
                                                                                     : Motion::Wobble;
    const float amount = motion == Motion::Spin ? 4.0f : motion == Motion::Flutter ? 12.0f : 6.0f;
    std::vector<std::shared_ptr<AnimationClip>> clips{
        m.thingClip("Run", motion, 0.6f, amount),
        m.thingClip("Hit", Motion::Wobble, 0.5f, 25.0f, WrapMode::ClampForever)};
    if (opponent) return clips;
    // Faster states shorten the loop and widen the tilt. A kite goes from 12 degrees in 0.6
    // seconds to 15.6 in 0.45 here and 19.2 in 0.3 for turbo.
    clips.push_back(m.thingClip("SlipSteam", motion, 0.45f, amount * 1.3f));
    clips.push_back(m.thingClip("Turbo", motion, 0.3f, amount * 1.6f));
    // Wobbles whatever the thing's usual motion is, at half its amount: a frisbee stops spinning
    // and rocks by 2 degrees.
    clips.push_back(m.thingClip("TimeOut", Motion::Wobble, 1.2f, amount * 0.5f));
    auto dead = std::make_shared<AnimationClip>("Dead", 0.8f, WrapMode::ClampForever);
    dead->addCurve(m.rig, CurveProperty::Rotation,
                   {{0.0f, vec3(0.0f)}, {0.6f, vec3(0, 40, 80)}, {0.8f, vec3(0, 45, 75)}});
    clips.push_back(dead);
    auto jump = std::make_shared<AnimationClip>("Jump", 0.6f, WrapMode::ClampForever);
    // A full turn about x, written as -360 because a second key of 0 would give no motion. The
    // pose held at the end equals the starting one.
    jump->addCurve(m.rig, CurveProperty::Rotation, {{0.0f, vec3(0.0f)}, {0.6f, vec3(-360, 0, 0)}});
    clips.push_back(jump);
    return clips;
}

// Searches depth first and returns the first object named "Rig", at whatever depth the model put
// it; null when there is none.
engine::Transform* findRig(engine::Transform& from) {
    for (engine::Transform* child : from.children()) {
        if (child->gameObject().name() == "Rig") return child;
        if (engine::Transform* found = findRig(*child)) return found;
    }
    return nullptr;
}

// Climbs from the target and puts each name in front, leaving out the root's own: a rig under
// "Model" gives "Model/Rig". The result is empty when both are the same object.
std::string pathBelow(const engine::Transform& root, const engine::Transform& target) {
    std::string path;
    for (const engine::Transform* t = &target; t != nullptr && t != &root; t = t->parent())
        path = path.empty() ? t->gameObject().name() : t->gameObject().name() + "/" + path;
    return path;
}

// The state machine: any state goes to the one whose parameter is set, with a short blend.
void buildMachine(engine::Animator& machine, const std::vector<std::shared_ptr<AnimationClip>>& clips) {
    for (const auto& clip : clips) {
        std::string parameter = clip->name();
        // Lowers just the first letter, so "SlipSteam" gets the parameter "slipSteam". Code that
        // sets parameters must use that spelling, and renaming a clip renames its parameter too.
        // The cast keeps tolower() within its valid range for negative chars.
        parameter[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(parameter[0])));
        machine.addState(clip->name(), clip);
        machine.addBool(parameter);
        machine.addTransition("", clip->name()).when(parameter).withDuration(0.2f);
    }
}

}  // namespace

// Builds new clips on each call. Ids outside the two prefixes, vehicles and traffic among them,
// get an empty list, which attach() takes as nothing to animate.
std::vector<std::shared_ptr<AnimationClip>> RacerClips::clipsFor(const std::string& modelId,
                                                                 const std::string& rigPath, bool opponent) {
    const ClipMaker maker{rigPath};
    if (modelId.starts_with("animal.")) return animalClips(maker, modelId == "animal.kangaroo", opponent);
    if (modelId.starts_with("thing.")) return thingClips(maker, modelId, opponent);
    return {};
}

// The three early returns come before the first addComponent(), so a racer without a kind, a rig
// or clips is left as it was.
void RacerClips::attach(engine::GameObject& racer, const std::string& modelId, GameAnimation kind,
                        bool opponent) {
    if (kind == GameAnimation::None) return;
    engine::Transform* rig = findRig(racer.transform());
    if (rig == nullptr) return;
    // The path starts below the racer because the playing component sits on the racer itself.
    const auto clips = clipsFor(modelId, pathBelow(racer.transform(), *rig), opponent);
    if (clips.empty()) return;
    if (kind == GameAnimation::Legacy) {
        auto& player = racer.addComponent<engine::Animation>();
        for (const auto& clip : clips)
            player.addClip(clip);
        player.reservePoses();
        if (opponent) {
            // The driver holds a plain pointer to the player, which lives on the same racer.
            racer.addComponent<OpponentLegacyAnimation>().anim = &player;
        } else {
            auto& animation = racer.addComponent<PlayerLegacyAnimation>();
            animation.anim = &player;
            // The stride matches the road at about this speed (world units per second).
            animation.paceReferenceSpeed = 40.0f;
        }
        return;
    }
    // Reached for any kind other than None and Legacy. The states are filled in before a driver is
    // added.
    auto& machine = racer.addComponent<engine::Animator>();
    buildMachine(machine, clips);
    if (opponent)
        racer.addComponent<OpponentNodalAnimation>().anim = &machine;
    else
        racer.addComponent<PlayerNodalAnimation>().anim = &machine;
}

}  // namespace content
