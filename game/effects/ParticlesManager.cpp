// The particle manager's copies, their placement and their lifetimes on the race clock.
#include "game/effects/ParticlesManager.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/CoreConfig.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/racers/Player.h"

namespace {

// Shots and the crack end once their z is at or below this value: with the camera at 20, a crack
// at 19.5 is finished. Without a main camera the result is so low that this test does not end an
// effect at ordinary road positions.
float cameraZ() {
    engine::Camera* camera = engine::Camera::main();
    return camera != nullptr ? camera->transform().position().z : -1e9f;
}

}  // namespace

// Without a live config this answers true, whereas shotsOn answers false, so the front effects are
// then made and the shot pools are not.
bool ParticlesManager::vehicles() const {
    const CoreConfig* config = CoreConfig::Instance();
    return config == nullptr || config->playersCategory == GameCategory::Vehicle;
}

bool ParticlesManager::shotsOn() const {
    const CoreConfig* config = CoreConfig::Instance();
    return config != nullptr && config->gameShots == GameShots::On;
}

float ParticlesManager::displayTime(const engine::GameObject& object) {
    std::vector<engine::ParticleSystem*> systems;
    object.getComponentsInChildren(systems, true);
    float longest = 0.0f;
    for (const engine::ParticleSystem* system : systems)
        longest = std::max(longest, system->duration);
    return longest;
}

engine::GameObject* ParticlesManager::getFreePoolParticle(
    const std::vector<engine::GameObject*>& particleInstances) {
    // Being inactive is what marks a copy as free; there is no separate list of busy ones. An
    // empty list, as when shots are off, simply gives null.
    for (engine::GameObject* copy : particleInstances)
        if (copy != nullptr && !copy->activeSelf()) return copy;
    return nullptr;
}

// Looks up PlayerInd at the moment of the call. An index outside the list and a missing node both
// give null, which the callers take as nothing to show.
engine::GameObject* ParticlesManager::playerNode(const std::vector<engine::Transform*>& parents) {
    const int index = GameplayData::PlayerInd;
    if (index < 0 || index >= static_cast<int>(parents.size()) ||
        parents[static_cast<size_t>(index)] == nullptr)
        return nullptr;
    return &parents[static_cast<size_t>(index)]->gameObject();
}

void ParticlesManager::setNodeActive(const std::vector<engine::Transform*>& parents, bool active) {
    if (engine::GameObject* node = playerNode(parents)) node->setActive(active);
}

// ---- Start -----------------------------------------------------------------------------------

std::array<ParticlesManager::RacerSlot, 8> ParticlesManager::racerSlots() {
    // The slots hold references to the name and node members and pointers to the duration members,
    // so a write through a slot lands in the manager itself. The null durations belong to effects
    // that get no watch: immunity, turbo and combo stay on until their disable event or
    // disableAll.
    return {{{takeTurboPlayerTemplate, takeTurboPlayerParent, false, &takeTurboPlayerDuration},
             {takeCoinPlayerTemplate, takeCoinPlayerParent, false, &takeCoinPlayerDuration},
             {fallPlayerTemplate, fallPlayerParent, false, &fallPlayerDuration},
             {immunePlayerTemplate, immunePlayerParent, false, nullptr},
             {turboPlayerFrontTemplate, turboPlayerFrontParent, true, nullptr},
             {turboPlayerBackTemplate, turboPlayerBackParent, false, nullptr},
             {comboPlayersFrontTemplate, comboPlayerFrontParent, true, nullptr},
             {comboPlayerBackTemplate, comboPlayerBackParent, false, nullptr}}};
}

// Copies are referenced, not duplicated, so filling slot.copies fills the member list that the
// event handlers use. The amount is a plain value taken when the array is built.
std::array<ParticlesManager::PoolSlot, 7> ParticlesManager::poolSlots() {
    return {
        {{hitOpponentTemplate, hitOpponentInstancesAmount, hitOpponentInstances, false, &hitOpponentDuration},
         {hitPlayerTemplate, hitPlayerInstancesAmount, hitPlayerInstances, false, &hitPlayerDuration},
         {hitSmokeTemplate, hitSmokeInstancesAmount, hitSmokeInstances, false, &hitSmokeDuration},
         {explosionHitTemplate, explosionHitInstancesAmount, explosionHitInstances, false,
          &explosionHitDuration},
         {explosionTurboTemplate, explosionTurboInstancesAmount, explosionTurboInstances, false,
          &explosionTurboDuration},
         {shotTemplate, shotInstancesAmount, shotInstances, true, nullptr},
         {shotStartTemplate, shotStartInstancesAmount, shotStartInstances, true, &shotStartDuration}}};
}

void ParticlesManager::initPlayerParticles() {
    const bool front = vehicles();
    for (const RacerSlot& slot : racerSlots()) {
        // A skipped effect leaves its nodes without a copy, which is why the handlers ask
        // vehicles() again before they touch the front nodes.
        if ((slot.vehiclesOnly && !front) || slot.templateName.empty()) continue;
        for (engine::Transform* node : slot.parents) {
            if (node == nullptr) continue;
            engine::GameObject* copy = scene().instantiate(slot.templateName);
            if (copy == nullptr) break;  // the scene logged the unknown template
            copy->transform().setParent(node, false);
            copy->transform().setLocalPosition(zero);
        }
    }
    // The first racer's copy tells the time an effect is shown.
    auto timeOf = [](const std::vector<engine::Transform*>& parents) {
        // Measures everything under the first node that exists, so a null first entry passes the
        // job on to the next racer. With no node at all the time is 0.
        for (engine::Transform* node : parents)
            if (node != nullptr) return displayTime(node->gameObject());
        return 0.0f;
    };
    // Runs after the copies are attached, because the times are read from the particle systems now
    // under the nodes.
    for (const RacerSlot& slot : racerSlots())
        if (slot.duration != nullptr) *slot.duration = timeOf(slot.parents);
}

void ParticlesManager::initPoolParticles() {
    auto makeCopies = [this](const std::string& templateName, int amount,
                             std::vector<engine::GameObject*>& out) {
        // Clearing first means that a missing template leaves an empty list. If a later copy
        // fails, those already made stay usable.
        out.clear();
        if (templateName.empty()) return;
        for (int i = 1; i <= amount; ++i) {
            engine::GameObject* copy = scene().instantiate(templateName);
            if (copy == nullptr) return;
            // Counting starts at 1, so ten copies end in _1 to _10 and can be told apart by name.
            copy->setName(copy->name() + "_" + std::to_string(i));
            out.push_back(copy);
        }
    };
    const bool shots = shotsOn();
    for (const PoolSlot& slot : poolSlots()) {
        if (slot.shotsOnly && !shots) continue;
        makeCopies(slot.templateName, slot.amount, slot.copies);
        // All copies of a slot come from one template, so the first one speaks for the rest.
        if (slot.duration != nullptr)
            *slot.duration = slot.copies.empty() ? 0.0f : displayTime(*slot.copies.front());
    }
    // A list of one lets the crack go through makeCopies as well. It stays null when its template
    // is empty or unknown, so disableAll and playerFallHandler test it before use.
    std::vector<engine::GameObject*> crack;
    makeCopies(fallCrackPlayerTemplate, 1, crack);
    fallCrackPlayerInstance = crack.empty() ? nullptr : crack.front();
}

// The order matters: copies and durations must exist before an event can ask for them, and
// disableAll must have switched the copies off before getFreePoolParticle can find them free. The
// list's room is counted last, from the pools as they were really filled.
void ParticlesManager::start() {
    initPlayerParticles();
    initPoolParticles();
    disableAll();
    // Room for every copy and racer node at once: showing an effect never grows the list.
    size_t room = 1;  // the crack
    for (const PoolSlot& slot : poolSlots())
        room += slot.copies.size();
    for (const RacerSlot& slot : racerSlots())  // the racer effects that end by their time
        if (slot.duration != nullptr) room += slot.parents.size();
    // With the default ten copies in all seven pools and three racers this is 1 + 70 + 3 * 3 = 80;
    // without shots it is 60. It is enough because forget keeps a copy or node from holding two
    // watches. A new timed racer effect or pool must be part of this sum.
    watches.reserve(room);
    EventManager::TakeTurbo.subscribe(this, &ParticlesManager::takeTurboHandler);
    EventManager::TakeCoin.subscribe(this, &ParticlesManager::takeCoinHandler);
    EventManager::PlayerFall.subscribe(this, &ParticlesManager::playerFallHandler);
    EventManager::EnableImmune.subscribe(this, &ParticlesManager::enableImmuneHandler);
    EventManager::DisableImmune.subscribe(this, &ParticlesManager::disableImmuneHandler);
    EventManager::EnableTurbo.subscribe(this, &ParticlesManager::enableTurboHandler);
    EventManager::DisableTurbo.subscribe(this, &ParticlesManager::disableTurboHandler);
    EventManager::EnableSlipSteam.subscribe(this, &ParticlesManager::enableSlipSteamHandler);
    EventManager::DisableSlipSteam.subscribe(this, &ParticlesManager::disableSlipSteamHandler);
    EventManager::PlayerHit.subscribe(this, &ParticlesManager::playerHitHandler);
    EventManager::OpponentHit.subscribe(this, &ParticlesManager::opponentHitHandler);
    EventManager::OpponentExplosion.subscribe(this, &ParticlesManager::opponentExplosionHandler);
    EventManager::OpponentShot.subscribe(this, &ParticlesManager::opponentShotHandler);
    EventManager::StartRace.subscribe(this, &ParticlesManager::startRaceHandler);
    EventManager::EndRace.subscribe(this, &ParticlesManager::endRaceHandler);
    subscribed = true;
}

// Subscribed from the first frame for as long as the scene lives.
void ParticlesManager::onDestroy() {
    // Destroyed before start ran, there is nothing to remove. Otherwise each subscription made in
    // start needs its partner here, since the events hold a pointer to this object.
    if (!subscribed) return;
    subscribed = false;
    EventManager::TakeTurbo.unsubscribe(this, &ParticlesManager::takeTurboHandler);
    EventManager::TakeCoin.unsubscribe(this, &ParticlesManager::takeCoinHandler);
    EventManager::PlayerFall.unsubscribe(this, &ParticlesManager::playerFallHandler);
    EventManager::EnableImmune.unsubscribe(this, &ParticlesManager::enableImmuneHandler);
    EventManager::DisableImmune.unsubscribe(this, &ParticlesManager::disableImmuneHandler);
    EventManager::EnableTurbo.unsubscribe(this, &ParticlesManager::enableTurboHandler);
    EventManager::DisableTurbo.unsubscribe(this, &ParticlesManager::disableTurboHandler);
    EventManager::EnableSlipSteam.unsubscribe(this, &ParticlesManager::enableSlipSteamHandler);
    EventManager::DisableSlipSteam.unsubscribe(this, &ParticlesManager::disableSlipSteamHandler);
    EventManager::PlayerHit.unsubscribe(this, &ParticlesManager::playerHitHandler);
    EventManager::OpponentHit.unsubscribe(this, &ParticlesManager::opponentHitHandler);
    EventManager::OpponentExplosion.unsubscribe(this, &ParticlesManager::opponentExplosionHandler);
    EventManager::OpponentShot.unsubscribe(this, &ParticlesManager::opponentShotHandler);
    EventManager::StartRace.unsubscribe(this, &ParticlesManager::startRaceHandler);
    EventManager::EndRace.unsubscribe(this, &ParticlesManager::endRaceHandler);
}

// Brings every effect back to its resting state, both at start and at the end of a race: nodes
// off, pooled copies free and detached, no watches left.
void ParticlesManager::disableAll() {
    if (turboCamRays != nullptr) turboCamRays->setActive(false);
    const bool front = vehicles();
    for (const RacerSlot& slot : racerSlots())
        if (front || !slot.vehiclesOnly)
            for (engine::Transform* node : slot.parents)
                if (node != nullptr) node->gameObject().setActive(false);
    for (const PoolSlot& slot : poolSlots())
        for (engine::GameObject* copy : slot.copies) {
            // Needs no null test, because makeCopies stores only copies that were really made.
            copy->setActive(false);
            copy->transform().setParent(nullptr, true);
        }
    if (fallCrackPlayerInstance != nullptr) fallCrackPlayerInstance->setActive(false);
    watches.clear();  // everything they watched is off now
}

// ---- Showing and watching ----------------------------------------------------------------

// Counts race time, so an effect does not run out while the race clock stands still.
void ParticlesManager::enablePlayerParticle(engine::GameObject* particle, float particleDuration) {
    particle->setActive(true);
    // Shown again while still on: the newer showing's time counts.
    forget(particle);
    // The end is judged from the race clock at this moment: shown at 12.0 with a duration of 1.5,
    // the node goes off in the first update at 13.5 or later.
    watches.push_back(
        {Watch::Kind::Player, particle, nullptr, nullptr, GameplayData::RaceTime, particleDuration});
}

// Places a road effect and hands it to the object it follows. The parent is also kept in the
// watch, because its going inactive ends the effect early; a null parent leaves the effect
// standing on its own.
void ParticlesManager::enablePoolParticle(engine::GameObject* copy, glm::vec3 particlePos,
                                          engine::Transform* particleParent, float particleDuration) {
    copy->transform().setPosition(particlePos);
    copy->transform().setParent(particleParent, true);
    copy->setActive(true);
    // A copy that went off by itself counts as free while its old watch may still be listed. Left
    // there, a watch from 10.0 lasting 1.0 would switch off a new showing from 10.8 after only 0.2
    // seconds.
    forget(copy);
    watches.push_back(
        {Watch::Kind::Pool, copy, particleParent, nullptr, GameplayData::RaceTime, particleDuration});
}

// The shot is not attached to its shooter, so it does not move along with it; the shooter is kept
// only for the end rule. The duration of 0 is a filler, as the Shot case in watchEnds reads no
// time.
void ParticlesManager::enableShotParticle(engine::GameObject* copy, glm::vec3 particlePos,
                                          engine::GameObject* shooter) {
    copy->transform().setParent(nullptr, false);
    copy->transform().setPosition(particlePos);
    copy->setActive(true);
    forget(copy);
    watches.push_back({Watch::Kind::Shot, copy, nullptr, shooter, GameplayData::RaceTime, 0.0f});
}

// The caller must have checked that the crack exists.
void ParticlesManager::enableCrack() {
    engine::GameObject* crack = fallCrackPlayerInstance;
    const Player* player = GameplayData::Player;
    const glm::vec3 centre = player != nullptr ? player->transform().position() : glm::vec3(0.0f);
    // Only x and z follow the player, and the height is fixed just above zero: a player at (2,
    // 1.5, 40) leaves the crack at (2, 0.1, 40).
    crack->transform().setPosition({centre.x, 0.1f, centre.z});
    // Must be read before setActive, after which the answer would no longer tell whether the crack
    // was already showing. A crack still on is just moved and keeps its watch, which has no time
    // to restart.
    const bool watched = crack->activeSelf();
    crack->setActive(true);
    if (!watched)
        watches.push_back({Watch::Kind::Crack, crack, nullptr, nullptr, GameplayData::RaceTime, 0.0f});
}

// A copy lent out again is watched for its new showing only.
void ParticlesManager::forget(const engine::GameObject* copy) {
    // Does nothing when the copy has no watch. Erasing keeps the vector's capacity, so the room
    // reserved in start remains.
    std::erase_if(watches, [copy](const Watch& w) { return w.copy == copy; });
}

// Only decides and changes nothing; update passes a finished watch on to endWatch. Time counts for
// racer and pool effects alone, while shots and the crack end by state and position.
bool ParticlesManager::watchEnds(const Watch& w) const {
    const float shown = GameplayData::RaceTime - w.shownAt;
    switch (w.kind) {
        case Watch::Kind::Player:
            return shown >= w.duration;
        // A pooled effect ends at the first of three things: its time is up, its copy is already
        // off, or the object it follows is no longer active.
        case Watch::Kind::Pool:
            return shown >= w.duration || !w.copy->activeSelf() ||
                   (w.parent != nullptr && !w.parent->gameObject().activeInHierarchy());
        case Watch::Kind::Shot:
            // The shot flies by its own behaviour; it is done once past the camera, with its
            // shooter gone, or when it switched itself off on a hit.
            return !w.copy->activeSelf() || w.copy->transform().position().z <= cameraZ() ||
                   (w.shooter != nullptr && !w.shooter->activeInHierarchy());
        case Watch::Kind::Crack:
            // The crack has no time limit: it lies on the road until the camera has reached it.
            return !w.copy->activeSelf() || w.copy->transform().position().z <= cameraZ();
    }
    // Reached only by a kind without a case above, whose effect would then be ended at the next
    // update.
    return true;
}

// Switching the copy off is also what returns it to its pool.
void ParticlesManager::endWatch(const Watch& w) {
    w.copy->setActive(false);
    // Only pooled copies are detached, so that a free one does not stay under an opponent. A
    // Player watch holds the racer's own attach node, which must remain where it is.
    if (w.kind == Watch::Kind::Pool) w.copy->transform().setParent(nullptr, true);
}

void ParticlesManager::update() {
    // The index moves on only past a watch that stays. After a removal the same position holds
    // another watch, which has to be tested in this frame too.
    for (size_t i = 0; i < watches.size();) {
        Watch& w = watches[i];
        if (!watchEnds(w)) {
            ++i;
            continue;
        }
        // Must come before the removal, since w refers to the list entry that is about to be
        // overwritten.
        endWatch(w);
        // The last watch fills the gap, so nothing is shifted: when A ends in A, B, C, the list
        // becomes C, B. The order of watches therefore changes, and no code here depends on it.
        watches[i] = watches.back();
        watches.pop_back();
    }
}

// The chosen copy becomes busy when enablePoolParticle activates it. With ten copies all showing,
// an eleventh request is dropped and the running effects are left alone.
void ParticlesManager::showPoolParticle(const std::vector<engine::GameObject*>& instances,
                                        glm::vec3 particlePos, engine::Transform* parent,
                                        float particleDuration) {
    engine::GameObject* copy = getFreePoolParticle(instances);
    if (copy == nullptr) return;  // every copy is busy: this one shows nothing
    enablePoolParticle(copy, particlePos, parent, particleDuration);
}

// ---- Events ----------------------------------------------------------------------------------

void ParticlesManager::takeTurboHandler(void* /*sender*/, TakeTurboEventArgs& /*args*/) {
    // There is one node per racer and no pool, so a second turbo item taken while the effect still
    // shows restarts its time on the same node.
    if (engine::GameObject* node = playerNode(takeTurboPlayerParent))
        enablePlayerParticle(node, takeTurboPlayerDuration);
}

void ParticlesManager::takeCoinHandler(void* /*sender*/, TakeCoinEventArgs& /*args*/) {
    if (engine::GameObject* node = playerNode(takeCoinPlayerParent))
        enablePlayerParticle(node, takeCoinPlayerDuration);
}

void ParticlesManager::playerFallHandler(void* /*sender*/, EventArgs& /*args*/) {
    if (engine::GameObject* node = playerNode(fallPlayerParent))
        enablePlayerParticle(node, fallPlayerDuration);
    // Independent of the racer's node above: the crack still appears when this racer has no fall
    // effect.
    if (fallCrackPlayerInstance != nullptr) enableCrack();
}

// No watch is made, so the effect lasts until the disable event. Both handlers look up PlayerInd
// anew; if it changed in between, the first racer's node would stay on until disableAll.
void ParticlesManager::enableImmuneHandler(void* /*sender*/, EventArgs& /*args*/) {
    setNodeActive(immunePlayerParent, true);
}

void ParticlesManager::disableImmuneHandler(void* /*sender*/, EventArgs& /*args*/) {
    setNodeActive(immunePlayerParent, false);
}

void ParticlesManager::enableTurboHandler(void* /*sender*/, EventArgs& /*args*/) {
    // The speed lines run with the turbo; the turbo's end and the race's end switch them off.
    if (turboCamRays != nullptr) turboCamRays->setActive(true);
    // The front trail is for vehicles only, while the back trail runs for every category.
    if (vehicles()) setNodeActive(turboPlayerFrontParent, true);
    setNodeActive(turboPlayerBackParent, true);
}

void ParticlesManager::disableTurboHandler(void* /*sender*/, EventArgs& /*args*/) {
    if (turboCamRays != nullptr) turboCamRays->setActive(false);
    if (vehicles()) setNodeActive(turboPlayerFrontParent, false);
    setNodeActive(turboPlayerBackParent, false);
}

// The slipstream events drive the combo nodes; a combo count plays no part in showing them.
void ParticlesManager::enableSlipSteamHandler(void* /*sender*/, EventArgs& /*args*/) {
    if (vehicles()) setNodeActive(comboPlayerFrontParent, true);
    setNodeActive(comboPlayerBackParent, true);
}

void ParticlesManager::disableSlipSteamHandler(void* /*sender*/, EventArgs& /*args*/) {
    if (vehicles()) setNodeActive(comboPlayerFrontParent, false);
    setNodeActive(comboPlayerBackParent, false);
}

void ParticlesManager::playerHitHandler(void* /*sender*/, PlayerHitEventArgs& args) {
    // Other contacts of the player show no particles.
    if (!args.FrontHit()) return;
    showPoolParticle(hitPlayerInstances, args.ContactPoint(), args.MyTransform(), hitPlayerDuration);
}

// The hit effect sits half a unit lower in z than the contact, so a contact at z 30 shows it at
// 29.5. A hit from behind adds smoke from a second pool, so either can run out of copies without
// stopping the other.
void ParticlesManager::opponentHitHandler(void* /*sender*/, OpponentHitEventArgs& args) {
    showPoolParticle(hitOpponentInstances, args.ContactPoint() - glm::vec3(0.0f, 0.0f, 0.5f),
                     args.MyTransform(), hitOpponentDuration);
    // The smoke is placed from the opponent's position and so needs a transform; the hit effect
    // above uses the contact point and accepts a null parent.
    if (args.BackHit() && args.MyTransform() != nullptr)
        showPoolParticle(hitSmokeInstances, args.MyTransform()->position() + glm::vec3(0.0f, 0.5f, 0.0f),
                         args.MyTransform(), hitSmokeDuration);
}

void ParticlesManager::opponentExplosionHandler(void* /*sender*/, OpponentExplosionEventArgs& args) {
    engine::Transform* opponent = args.MyTransform();
    if (opponent == nullptr) return;
    // The turbo state at the moment of the explosion picks the pool and the height: an opponent at
    // height 0.5 explodes at 2.5 during a turbo and at 1.5 otherwise.
    if (GameplayData::IsTurboEnabled)
        showPoolParticle(explosionTurboInstances, opponent->position() + glm::vec3(0.0f, 2.0f, 0.0f),
                         opponent, explosionTurboDuration);
    else
        showPoolParticle(explosionHitInstances, opponent->position() + glm::vec3(0.0f, 1.0f, 0.0f), opponent,
                         explosionHitDuration);
}

void ParticlesManager::opponentShotHandler(void* /*sender*/, OpponentShotEventArgs& args) {
    // Without shots these pools were never filled. The muzzle must exist because both effects
    // below start from its position.
    if (!shotsOn() || args.ParticleParent() == nullptr) return;
    engine::Transform* muzzle = args.ParticleParent();
    // Shot and flash come from separate pools, so the flash still shows when no shot copy is free.
    // The flash follows the muzzle for its duration, while the shot is only placed there.
    if (engine::GameObject* shot = getFreePoolParticle(shotInstances))
        enableShotParticle(shot, muzzle->position(), &muzzle->gameObject());
    showPoolParticle(shotStartInstances, muzzle->position(), muzzle, shotStartDuration);
}

void ParticlesManager::startRaceHandler(void* /*sender*/, StartRaceEventArgs& /*args*/) {}

// Dropping the watches here also matters for the next race, whose clock starts again from zero: a
// watch from 90 seconds would then count as shown for -90 and its time would not run out for a
// long while.
void ParticlesManager::endRaceHandler(void* /*sender*/, EventArgs& /*args*/) {
    disableAll();
}
