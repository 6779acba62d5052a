// The clip player: named clips with their own speeds, played at once or cross-faded, rewound,
// sampled and stopped. It advances in game time in update and poses the object's transforms.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/animation/PoseMixer.h"
#include "engine/core/Component.h"

namespace engine {

class Animation : public Component {
public:
    // Adds a clip owned by this player; the returned clip takes curves or a sampler.
    AnimationClip& addClip(const std::string& name, float length, WrapMode wrapMode = WrapMode::Once);
    // Adds a clip that other players may share, under `name` (the clip's own name if empty).
    void addClip(std::shared_ptr<AnimationClip> clip, const std::string& name = "");
    size_t clipCount() const { return states.size(); }

    // The state of a named clip, or nullptr.
    AnimationState* state(std::string_view name);
    const AnimationState* state(std::string_view name) const;

    // Plays the clip at full weight and stops every other; a clip that was not playing starts from
    // its beginning, one already playing goes on. False (and a log line) for an unknown name.
    bool play(std::string_view name);
    bool play();  // the default clip (the first added)
    // Fades the clip in and every other playing clip out over `fadeLength` seconds of game time.
    bool crossFade(std::string_view name, float fadeLength = 0.3f);
    void rewind(std::string_view name);
    void rewind();
    void stop(std::string_view name);
    void stop();
    // Poses the transforms for the current times now, without advancing.
    void sample();
    // Sizes the pose for every clip added so far, so that the first frame that plays one (often
    // the frame a pooled object comes into use) allocates nothing. Builders call it once the clips
    // have their curves.
    void reservePoses();
    bool isPlaying(std::string_view name) const;
    bool isPlaying() const;

    bool playAutomatically = true;  // play the default clip on start

    void start() override;
    void update() override;

private:
    AnimationState* find(std::string_view name, const char* action);
    void stopState(AnimationState& s);
    void advance(float dt);
    void pose(AnimationState* endedOnce = nullptr);

    std::vector<std::unique_ptr<AnimationState>> states;
    std::optional<PoseMixer> mixer;
};

}  // namespace engine
