/*
 * Turns checked sound settings into a live SoundManager with its audio sources. One build overload
 * reads sounds.json and hands the result to the other, which creates the manager on an inactive
 * object, fills its slots through slotField and makeSource, and then activates it. makeSource gets
 * its clips from loadClip, which finds the file through clipFile. A clip map shared by one build
 * run lets slots with the same clip name use one loaded clip.
 */
#include "content/SoundBuilder.h"

#include <map>

#include "engine/app/AppPaths.h"
#include "engine/audio/AudioFile.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/sound/SoundManager.h"

namespace content {
namespace {

// Gives the address of the manager's field so that build can assign through it, or null for an
// unknown name. The table is made anew for each call because the addresses belong to this one
// manager. Its names must match SoundSettings::slotNames: a name accepted there but absent here
// would be skipped by build without a message.
SoundManager::Slot* slotField(SoundManager& manager, std::string_view name) {
    const std::pair<std::string_view, SoundManager::Slot*> fields[] = {
        {"startRace", &manager.startRace},
        {"bttStartRace", &manager.bttStartRace},
        {"idle", &manager.idle},
        {"endRace", &manager.endRace},
        {"startSlipsteam", &manager.startSlipsteam},
        {"idleSlipsteam", &manager.idleSlipsteam},
        {"startTurbo", &manager.startTurbo},
        {"idleTurbo", &manager.idleTurbo},
        {"idleTurbo2", &manager.idleTurbo2},
        {"endTurbo", &manager.endTurbo},
        {"hitFront", &manager.hitFront},
        {"hitSide", &manager.hitSide},
        {"hitPlayerFront", &manager.hitPlayerFront},
        {"music", &manager.music},
        {"checkpoint", &manager.checkpoint},
        {"item", &manager.item},
        {"coin", &manager.coin},
        {"countDown", &manager.countDown},
        {"score", &manager.score},
        {"buy", &manager.buy},
        {"combo", &manager.combo},
        {"resultText1", &manager.resultText1},
        {"resultText2", &manager.resultText2},
        {"resultText3", &manager.resultText3},
        {"resultText4", &manager.resultText4},
        {"resultText5", &manager.resultText5},
        {"saveMe", &manager.saveMe},
        {"rampStart", &manager.rampStart},
        {"rampIdle", &manager.rampIdle},
        {"rampEnd", &manager.rampEnd},
        {"timeWarning", &manager.timeWarning},
        {"uiClick", &manager.uiClick}};
    for (const auto& [slotName, field] : fields)
        if (slotName == name) return field;
    return nullptr;
}

// Returns null when the clip could not be loaded, and the caller then leaves the slot empty.
engine::AudioSource* makeSource(engine::GameObject& parent, const std::string& name,
                                const SoundSlotSettings& slot,
                                std::map<std::string, std::shared_ptr<engine::AudioClip>>& clips) {
    auto found = clips.find(slot.clip);
    // A null clip is stored as well, so three slots naming the same absent file cause one search
    // and one log line instead of three.
    if (found == clips.end()) found = clips.emplace(slot.clip, SoundBuilder::loadClip(slot.clip)).first;
    // Tested before the object is created, so a failed clip leaves no empty child in the scene.
    if (!found->second) return nullptr;
    engine::GameObject& object = parent.scene().createObject(name);
    object.transform().setParent(&parent.transform(), false);
    auto& source = object.addComponent<engine::AudioSource>(found->second);
    source.setPlayOnAwake(false);
    source.setVolume(slot.volume);
    source.setPitch(slot.pitch);
    source.setLoop(slot.loop);
    return &source;
}

}  // namespace

std::filesystem::path SoundBuilder::clipFile(const std::string& name) {
    const std::filesystem::path candidates[] = {
        engine::AppPaths::resource("sounds/" + name + ".ogg"),
        engine::AppPaths::resource("sounds/" + name + ".wav"),
        engine::AppPaths::builtResourceDir() / "sounds" / (name + ".wav")};
    // With an error code, a path that cannot be examined counts as absent and the search moves on,
    // where the other overload would throw.
    std::error_code ec;
    for (const auto& file : candidates)
        if (!file.empty() && std::filesystem::is_regular_file(file, ec)) return file;
    return {};
}

// A clip that is not found is logged here and given back as null, which makeSource treats as a
// silent slot rather than a reason to stop.
std::shared_ptr<engine::AudioClip> SoundBuilder::loadClip(const std::string& name) {
    const std::filesystem::path file = clipFile(name);
    if (file.empty()) {
        engine::log().error("Sound clip \"{}\": no {}.ogg or {}.wav in {} nor in {}; its slots stay silent",
                            name, name, name, engine::AppPaths::resource("sounds").string(),
                            (engine::AppPaths::builtResourceDir() / "sounds").string());
        return nullptr;
    }
    return engine::AudioFile::load(file, name);
}

// A refused settings file returns its message before the scene is touched, and out is then left
// unwritten. Clips that fail to load are no error here: the manager is still built and nullopt
// returned.
std::optional<std::string> SoundBuilder::build(engine::Scene& scene, SoundManager** out) {
    auto settings = SoundSettings::loadFile(engine::AppPaths::resource("sounds.json"));
    if (!settings.ok()) return settings.error;
    SoundManager& manager = build(scene, *settings.settings);
    if (out) *out = &manager;
    return std::nullopt;
}

SoundManager& SoundBuilder::build(engine::Scene& scene, const SoundSettings& settings) {
    // The slots are filled and their sources enabled before the manager is: it reads the engine
    // loop's volume and starts the music when it is enabled.
    engine::GameObject& object = scene.createObject("SoundManager");
    // Must come before addComponent, or the manager would be enabled with empty slots.
    object.setActive(false);
    engine::GameObject& sources = scene.createObject("Sounds");
    auto& manager = object.addComponent<SoundManager>();
    manager.timeWarningSeconds = settings.timeWarningSeconds;
    manager.enginePitchMin = settings.enginePitchMin;
    manager.enginePitchMax = settings.enginePitchMax;
    // Lives for this call, so a second build loads its clips again.
    std::map<std::string, std::shared_ptr<engine::AudioClip>> clips;
    for (const auto& [name, slot] : settings.slots)
        if (SoundManager::Slot* field = slotField(manager, name))
            *field = makeSource(sources, name, slot, clips);
    // An empty clip name means the settings had no explosion entry, so no sources are made. With
    // explosionSources at 3 the children are explosion_1 to explosion_3, sharing one clip. They
    // hang below the manager's own object, not below "Sounds". If the clip fails to load, the list
    // stays empty.
    if (!settings.explosion.clip.empty())
        for (int i = 0; i < settings.explosionSources; ++i)
            if (auto* source =
                    makeSource(object, "explosion_" + std::to_string(i + 1), settings.explosion, clips))
                manager.explosion.push_back(source);
    object.setActive(true);
    return manager;
}

}  // namespace content
