// The spawn schedule, the coin patterns and ramps, the release rules, the difficulty steps and
// the tutorial placements of the spawner.
#include "game/track/SpawnManager.h"

#include <algorithm>
#include <array>

#include "game/core/CoreConfig.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/racers/Lane.h"
#include "game/racers/Player.h"
#include "game/track/PoolObj.h"

namespace {

// Lays traffic, items, ramps and gates ahead of the player and takes them back once they are
// passed or taken. In each physics step of a running race, checkSpawn gathers the entries that are
// due and places the one of highest priority; each frame, checkRelease returns what is no longer
// needed. Copies are borrowed and returned through the pool events, and spawnedObjs lists those on
// the road in between. Event handlers start, suspend, empty and retune this schedule, and tutorial
// steps place objects directly through the same spawn method.
bool turboOn() {
    return GameplayData::IsTurboEnabled;
}
// Turbo on and not in its last seconds: traffic is laid at the short gap.
bool turboFull() {
    return GameplayData::IsTurboEnabled && !GameplayData::IsTurboEnding;
}
// Kinds pushed back instead of placed while the turbo is on.
bool heldInTurbo(PoolObjType type) {
    return type == PoolObjType::Turbo || type == PoolObjType::Coin || type == PoolObjType::Opponent_Slow ||
           type == PoolObjType::Ramp;
}

constexpr float gapTurbo = 8.0f;        // road between placements while the turbo is on
constexpr float gapNormal = 20.0f;      // road between placements otherwise
constexpr float releaseBehind = 25.0f;  // how far behind the player an object is released
constexpr float patternTail = 10.0f;    // road kept clear after a coin pattern
constexpr std::array<float, 3> rampCoinOffsets{9.0f, 6.0f, 3.0f};  // run-up coins before a ramp

}  // namespace

void SpawnManager::awake() {
    // The road rarely holds more than a few dozen objects; the lists never grow in a race.
    wantToSpawn.reserve(16);
    spawnedObjs.reserve(256);
    forceReleaseObjs.reserve(64);
}

void SpawnManager::onEnable() {
    rebuildCheckpointList();
    EventManager::StartRace.subscribe(this, &SpawnManager::startRaceHandler);
    EventManager::EndRace.subscribe(this, &SpawnManager::endRaceHandler);
    EventManager::CheckpointCrossing.subscribe(this, &SpawnManager::checkpointCrossingHandler);
    EventManager::TakeTurbo.subscribe(this, &SpawnManager::takeTurboHandler);
    EventManager::TakeCoin.subscribe(this, &SpawnManager::takeCoinHandler);
    EventManager::RaceDead.subscribe(this, &SpawnManager::raceDeadHandler);
    EventManager::SaveMe.subscribe(this, &SpawnManager::saveMeHandler);
    EventManager::StartTutorialStep.subscribe(this, &SpawnManager::startTutorialStepHandler);
    EventManager::EndTutorial.subscribe(this, &SpawnManager::endTutorialHandler);
    EventManager::OpponentExplosion.subscribe(this, &SpawnManager::opponentExplosionHandler);
    EventManager::InitializeSpawn.subscribe(this, &SpawnManager::initializeSpawnHandler);
}

void SpawnManager::onDisable() {
    EventManager::StartRace.unsubscribe(this, &SpawnManager::startRaceHandler);
    EventManager::EndRace.unsubscribe(this, &SpawnManager::endRaceHandler);
    EventManager::CheckpointCrossing.unsubscribe(this, &SpawnManager::checkpointCrossingHandler);
    EventManager::TakeTurbo.unsubscribe(this, &SpawnManager::takeTurboHandler);
    EventManager::TakeCoin.unsubscribe(this, &SpawnManager::takeCoinHandler);
    EventManager::RaceDead.unsubscribe(this, &SpawnManager::raceDeadHandler);
    EventManager::SaveMe.unsubscribe(this, &SpawnManager::saveMeHandler);
    EventManager::StartTutorialStep.unsubscribe(this, &SpawnManager::startTutorialStepHandler);
    EventManager::EndTutorial.unsubscribe(this, &SpawnManager::endTutorialHandler);
    EventManager::OpponentExplosion.unsubscribe(this, &SpawnManager::opponentExplosionHandler);
    EventManager::InitializeSpawn.unsubscribe(this, &SpawnManager::initializeSpawnHandler);
}

void SpawnManager::setSpawnList(std::vector<SpawnObj> list) {
    spawnList = std::move(list);
    // checkpointList holds positions in spawnList, so it has to be rebuilt whenever the list is
    // replaced.
    rebuildCheckpointList();
}

void SpawnManager::rebuildCheckpointList() {
    checkpointList.clear();
    for (size_t i = 0; i < spawnList.size(); ++i)
        if (spawnList[i].type == PoolObjType::Checkpoint) checkpointList.push_back(i);
}

SpawnObj* SpawnManager::getSpawnObj(PoolObjType type) {
    // With several entries of one type, the first in list order is used.
    for (SpawnObj& entry : spawnList)
        if (entry.type == type) return &entry;
    return nullptr;
}

float SpawnManager::playerZ() const {
    return GameplayData::Player != nullptr ? GameplayData::Player->transform().position().z : 0.0f;
}

float SpawnManager::randomSpacing(const SpawnObj& entry) {
    return engine::Random::range(entry.distMin, entry.distMax);
}

bool SpawnManager::rampsOn() {
    const CoreConfig* config = CoreConfig::Instance();
    // Without a configuration, ramps count as on.
    return (config != nullptr ? config->gameRamps : GameRamps::On) == GameRamps::On;
}

// ---- Frame hooks ----

void SpawnManager::fixedUpdate() {
    // ignoreSpawn holds back only the scheduled placements; releasing in update and the tutorial's
    // direct placements go on.
    if (!GameplayData::Playing() || GameplayData::Pause() || ignoreSpawn) return;
    if (GameplayData::Player == nullptr) return;
    checkSpawn();
}

void SpawnManager::update() {
    if (!GameplayData::Playing() || GameplayData::Pause()) return;
    checkRelease();
}

// ---- Schedule ----

void SpawnManager::checkSpawn() {
    // Placed items run forward at this speed, so the last position is carried along with them. The
    // gap is then measured to where the last object is now, not to where it was laid.
    lastSpawnPos += GameplayData::SpeedIniTraffic * engine::Time::deltaTime();
    const float z = playerZ();
    const float spawnPos = z + spawnDist;
    if (!canSpawn(spawnPos)) return;

    const bool ramps = rampsOn();
    // An entry falls due when the player's own z passes nextSpawnPos, although the object is then
    // laid spawnDist farther ahead. At full turbo, Opponent entries also compete when they are not
    // due, which fills the road with traffic.
    for (SpawnObj& entry : spawnList) {
        const bool due =
            z > entry.nextSpawnPos && !entry.ignore && (entry.type != PoolObjType::Ramp || ramps);
        const bool turboTraffic = turboFull() && entry.type == PoolObjType::Opponent;
        if (!due && !turboTraffic) continue;
        if (turboOn() && heldInTurbo(entry.type)) {
            // Moves the entry on by a spacing without placing it, so held kinds do not all wait to
            // appear the moment the turbo ends.
            entry.nextSpawnPos += randomSpacing(entry);
            continue;
        }
        wantToSpawn.push_back(&entry);
    }
    if (wantToSpawn.empty()) return;

    // Entries that lose keep their nextSpawnPos, so they stay due and compete again once the gap
    // has opened.
    SpawnObj* chosen = wantToSpawn.front();
    for (SpawnObj* entry : wantToSpawn)
        if (entry->priority > chosen->priority) chosen = entry;  // strictly higher: earlier wins ties

    // A gate is forced into the middle lane. Passing a null lane leaves the choice to whoever
    // answers the SpawnFreeObj event.
    switch (chosen->type) {
        case PoolObjType::Ramp:
            spawnRamp(*chosen, spawnPos);
            break;
        case PoolObjType::Coin:
            spawnPattern(*chosen, spawnPos);
            break;
        case PoolObjType::Checkpoint:
            spawn(*chosen, spawnPos, 0.0f, lastSpawnPos, Lane::Middle());
            break;
        default:
            spawn(*chosen, spawnPos, 0.0f, lastSpawnPos, nullptr);
            break;
    }
    // Candidates left here would compete again at the next check, through pointers into spawnList
    // that may no longer hold.
    wantToSpawn.clear();
}

bool SpawnManager::canSpawn(float spawnPos) const {
    const float z = playerZ();
    // A gate that is due opens the check whatever the gap, so dense traffic cannot delay it;
    // priority still decides what is placed.
    for (size_t index : checkpointList)
        if (index < spawnList.size() && z > spawnList[index].nextSpawnPos) return true;
    const float gap = turboFull() ? gapTurbo : gapNormal;
    // The comparison is strict: with the last object at 280, a spawnPos of 300 is refused at the
    // normal gap of 20 but accepted at the turbo gap of 8.
    return spawnPos - lastSpawnPos > gap;
}

// Walks the running sum of the odds until it reaches the draw. With odds 50, 30 and 20, a draw of
// 65 fails against 50 and passes against 80, giving the second pattern; exactly 50 still gives the
// first. When the odds add up to less than the draw, the last pattern takes it.
const SpawnPattern* SpawnManager::patternForDraw(float r) const {
    float sum = 0.0f;
    for (const SpawnPattern& pattern : patternList) {
        if (r <= sum + pattern.oddsPerCent) return &pattern;
        sum += pattern.oddsPerCent;
    }
    return patternList.empty() ? nullptr : &patternList.back();
}

const SpawnPattern* SpawnManager::getRandomPattern() const {
    return patternForDraw(engine::Random::range(0.0f, 100.0f));
}

void SpawnManager::spawnPattern(SpawnObj& entry, float spawnPos) {
    const SpawnPattern* pattern = getRandomPattern();
    if (pattern == nullptr) {
        if (!warnedNoPatterns) engine::log().error("SpawnManager: a coin fell due but patternList is empty");
        // The coin entry stays due, so the error would come back at check after check;
        // startRaceHandler clears the flag for the next race.
        warnedNoPatterns = true;
        return;
    }
    for (const PatternElement& element : pattern->elements)
        spawn(entry, spawnPos + element.pos, 0.0f, lastSpawnPos, element.lane());
    // Each coin has set lastSpawnPos to its own position, so the tail is counted from the last
    // element. If that one lies 12 ahead of a spawnPos of 300, the result is 322, and the next
    // normal placement needs a spawnPos beyond 342 plus the traffic's drift.
    lastSpawnPos += patternTail;
}

void SpawnManager::spawnRamp(SpawnObj& entry, float spawnPos) {
    // The lane the ramp landed in is kept, so that the coins lead straight up to it.
    Lane* lane = spawn(entry, spawnPos, 0.0f, lastSpawnPos, nullptr);
    SpawnObj* coin = getSpawnObj(PoolObjType::RampCoin);
    if (coin == nullptr) return;
    float untouched = lastSpawnPos;  // the run-up coins do not move the schedule's last position
    // For a ramp at 300 the coins lie at 291, 294 and 297, on the side the player comes from.
    for (float offset : rampCoinOffsets)
        spawn(*coin, spawnPos - offset, 0.0f, untouched, lane);
}

// Borrows a copy in two steps: the ask finds one, then the SpawnFreeObj event marks it used and
// may answer with a lane. A forced lane wins over the answered one, and the middle lane is the
// fallback. When nothing can be lent it returns null and leaves both the schedule and lastPos
// untouched, so the entry stays due.
Lane* SpawnManager::spawn(SpawnObj& entry, float spawnPos, float spawnHeight, float& lastPos,
                          Lane* forceSpawnLane) {
    const auto asked = EventManager::OnAskForFreeObj(entry.type);
    if (!asked || asked->Obj() == nullptr) return nullptr;
    PoolObj* pobj = asked->Obj();

    const auto placed = EventManager::OnSpawnFreeObj(pobj);
    Lane* answered = placed && placed->LaneIni() != nullptr ? placed->LaneIni() : Lane::Middle();
    Lane* lane = forceSpawnLane != nullptr ? forceSpawnLane : answered;

    engine::GameObject& obj = *pobj->Obj();
    // PoolManager wakes the copy in its SpawnFreeObj handler, before the road position is set
    // here.
    obj.transform().setPositionAndRotation({lane->Pos(), spawnHeight, spawnPos}, glm::quat(1, 0, 0, 0));
    obj.setActive(true);

    if (turboFull() && entry.type == PoolObjType::Opponent) {
        EventManager::OnSpawnOpponent(lane);  // turbo traffic keeps the entry's schedule
    } else {
        // Counted from the object's position, not the player's: laid at 300 with a drawn spacing
        // of 50, the entry is due again once the player passes 350.
        entry.nextSpawnPos = spawnPos + randomSpacing(entry);
        switch (entry.type) {
            case PoolObjType::Turbo:
            case PoolObjType::Coin:
                // ItemKinematics subscribes to SpawnItem when it is enabled, so this has to follow
                // activation, or the item would stay at rest.
                EventManager::OnSpawnItem();
                break;
            case PoolObjType::Checkpoint:
                EventManager::OnSpawnCheckpoint(spawnPos);
                break;
            case PoolObjType::Opponent:
            case PoolObjType::Opponent_Slow:
                EventManager::OnSpawnOpponent(lane);
                break;
            default:
                break;
        }
    }
    spawnedObjs.push_back(pobj);
    // The caller picks what this updates: lastSpawnPos for the schedule, or a throwaway copy for a
    // ramp's coins.
    lastPos = spawnPos;
    return lane;
}

// ---- Checkpoints and difficulty ----

void SpawnManager::updateCheckpointDistance() {
    GameplayData::CheckpointIni = playerZ();
    const SpawnObj* checkpoint = getSpawnObj(PoolObjType::Checkpoint);
    // The next gate is laid spawnDist ahead when the player reaches nextSpawnPos, so the stretch
    // ends at the sum of the two plus the offset. Without a checkpoint entry the end is 0.
    GameplayData::CheckpointEnd =
        checkpoint != nullptr ? checkpoint->nextSpawnPos + spawnDist + checkpointEndOffset : 0.0f;
}

// Shifts both ends of each spacing range by the same step and stops them at their end values. The
// sign picks the clamp: with distMin 50, a step of -10 and an end of 35, crossings give 40, then
// 35, then 35 again. A step of 0 leaves the entry alone.
void SpawnManager::updateDifficulty() {
    for (SpawnObj& entry : spawnList) {
        const float delta = entry.DistDelta();
        if (delta < 0.0f) {
            entry.distMin = std::max(entry.distMin + delta, entry.EndDistMin());
            entry.distMax = std::max(entry.distMax + delta, entry.EndDistMax());
        } else if (delta > 0.0f) {
            entry.distMin = std::min(entry.distMin + delta, entry.EndDistMin());
            entry.distMax = std::min(entry.distMax + delta, entry.EndDistMax());
        }
    }
}

void SpawnManager::initAfterIgnore() {
    const float z = playerZ();
    // Positions kept through a pause in spawning may lie far behind the player and would all be
    // due at once, so the schedule starts afresh from where the player is.
    lastSpawnPos = z;
    for (SpawnObj& entry : spawnList) {
        entry.nextSpawnPos = z + randomSpacing(entry);
        // During the tutorial the first gate gets two random spacings instead of one, which puts
        // it farther off.
        if (GameplayData::TutorialActive && entry.type == PoolObjType::Checkpoint)
            entry.nextSpawnPos += randomSpacing(entry);
    }
}

// ---- Release ----

void SpawnManager::checkRelease() {
    const float z = playerZ();
    const bool turbo = turboOn();
    for (size_t i = 0; i < spawnedObjs.size();) {
        // Refers to the PoolObj itself rather than to the list slot, so it stays valid when the
        // slot is erased.
        PoolObj& pobj = *spawnedObjs[i];
        engine::GameObject* obj = pobj.Obj();
        const bool taken =
            std::find(forceReleaseObjs.begin(), forceReleaseObjs.end(), obj) != forceReleaseObjs.end();
        // Strictly more than 25: with the player at 100, an object at 75 stays and one at 74.9
        // goes.
        const bool behind = z - obj->transform().position().z > releaseBehind;
        // While the turbo is on, turbo items already on the road are withdrawn as well, matching
        // the hold on new ones in checkSpawn.
        if (taken || behind || (turbo && pobj.Type() == PoolObjType::Turbo)) {
            release(pobj);
            // The next object slides into slot i, so i moves on only when nothing was erased.
            spawnedObjs.erase(spawnedObjs.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void SpawnManager::release(PoolObj& pobj) {
    EventManager::OnReleaseObj(&pobj);
    engine::GameObject& obj = *pobj.Obj();
    // PoolManager parks the copy at its own defaultPos while handling the event; this later write
    // decides where it waits.
    obj.transform().setPosition(defaultPos);
    obj.setActive(false);
    forgetForced(&obj);
}

// A coin touched twice is listed twice; none of its entries may outlive it, or its next
// placement would be taken away at once.
void SpawnManager::forgetForced(const engine::GameObject* obj) {
    std::erase(forceReleaseObjs, obj);
}

// The test is a plain function pointer, so a lambda passed here cannot capture anything.
void SpawnManager::releaseWhere(bool (*test)(const PoolObj&)) {
    for (size_t i = 0; i < spawnedObjs.size();) {
        if (test(*spawnedObjs[i])) {
            PoolObj& pobj = *spawnedObjs[i];
            spawnedObjs.erase(spawnedObjs.begin() + static_cast<std::ptrdiff_t>(i));
            release(pobj);
        } else {
            ++i;
        }
    }
}

engine::Routine SpawnManager::checkpointDistanceNextFrame() {
    // Waits a frame so that the other StartRace handlers have run before the player's position is
    // read.
    co_await engine::NextFrame{};
    updateCheckpointDistance();
}

engine::Routine SpawnManager::releaseExploded(int objectId) {
    co_await engine::WaitForSeconds{1.0f};
    co_await engine::WaitForEndOfFrame{};
    // The object is looked up again by id after the wait, because it may have left the road in
    // that second; then nothing is found and nothing is released.
    for (size_t i = 0; i < spawnedObjs.size(); ++i) {
        if (spawnedObjs[i]->Obj()->instanceId() != objectId) continue;
        PoolObj& pobj = *spawnedObjs[i];
        spawnedObjs.erase(spawnedObjs.begin() + static_cast<std::ptrdiff_t>(i));
        release(pobj);
        break;
    }
}

// ---- Event handlers ----

void SpawnManager::startRaceHandler(void* /*sender*/, StartRaceEventArgs& /*args*/) {
    lastSpawnPos = 0.0f;
    for (SpawnObj& entry : spawnList) {
        // updateDifficulty narrows or widens these ranges during a race, so each race has to
        // restore the starting values before drawing its first spacings, which count from z 0.
        entry.distMin = entry.StartDistMin();
        entry.distMax = entry.StartDistMax();
        entry.nextSpawnPos = randomSpacing(entry);
    }
    // In the tutorial the flag is left as it is, since the tutorial steps switch it.
    if (!GameplayData::TutorialActive) ignoreSpawn = false;
    warnedNoPatterns = false;
    startRoutine(checkpointDistanceNextFrame());
}

void SpawnManager::endRaceHandler(void* /*sender*/, EventArgs& /*args*/) {
    releaseWhere([](const PoolObj&) { return true; });
    spawnedObjs.clear();
    // release drops only the entries of objects it handles; whatever else was marked as taken goes
    // here.
    forceReleaseObjs.clear();
}

void SpawnManager::checkpointCrossingHandler(void* /*sender*/, EventArgs& /*args*/) {
    updateDifficulty();
    // Placing the crossed gate already moved its entry's nextSpawnPos on, so the new end belongs
    // to a later gate.
    updateCheckpointDistance();
}

void SpawnManager::takeTurboHandler(void* /*sender*/, TakeTurboEventArgs& args) {
    // Only marks the item; checkRelease takes it off the road later, so it is not switched off in
    // the middle of its own pickup event.
    if (args.TurboObj() != nullptr) forceReleaseObjs.push_back(args.TurboObj());
}

void SpawnManager::takeCoinHandler(void* /*sender*/, TakeCoinEventArgs& args) {
    if (args.CoinObj() != nullptr) forceReleaseObjs.push_back(args.CoinObj());
}

void SpawnManager::raceDeadHandler(void* /*sender*/, RaceDeadEventArgs& /*args*/) {
    // Nothing new is laid by the schedule until a continue or the next race outside the tutorial
    // clears this.
    ignoreSpawn = true;
}

void SpawnManager::saveMeHandler(void* /*sender*/, EventArgs& /*args*/) {
    ignoreSpawn = false;
    // A continue clears the road ahead but keeps the gates, because CheckpointEnd still refers to
    // them.
    releaseWhere([](const PoolObj& pobj) { return pobj.Type() != PoolObjType::Checkpoint; });
}

void SpawnManager::endTutorialHandler(void* /*sender*/, EventArgs& /*args*/) {
    // The Turbo step may have redrawn the gate's position through initAfterIgnore, so the distance
    // is worked out anew.
    updateCheckpointDistance();
}

void SpawnManager::opponentExplosionHandler(void* /*sender*/, OpponentExplosionEventArgs& args) {
    if (args.MyTransform() == nullptr) return;
    // The id is read now, so the coroutine does not have to hold the transform across its wait.
    startRoutine(releaseExploded(args.MyTransform()->gameObject().instanceId()));
}

void SpawnManager::initializeSpawnHandler(void* /*sender*/, InitializeSpawnEventArgs& args) {
    if (args.SpawnList() == nullptr) return;
    setSpawnList(*args.SpawnList());
}

void SpawnManager::startTutorialStepHandler(void* /*sender*/, StartTutorialStepEventArgs& args) {
    const bool backward = GameplayData::GameDirection == GameDirection::Backward;
    const float a = backward ? 25.0f : 0.0f;    // opponents come towards a backward player: lay them farther
    const float b = backward ? 180.0f : 80.0f;  // the wall behind the tutorial's turbo items
    SpawnObj* opponent = getSpawnObj(PoolObjType::Opponent);

    auto opponents = [&](std::initializer_list<Lane*> lanes, float extra) {
        if (opponent == nullptr) return;
        // The lanes of one call share the same z, forming a row across the road.
        for (Lane* lane : lanes)
            spawn(*opponent, playerZ() + spawnDist + extra, 0.0f, lastSpawnPos, lane);
    };

    switch (args.Step()) {
        case TutorialStep::Left:
            ignoreSpawn = true;
            // Blocks three lanes and leaves the two on the left open; the Right step mirrors this
            // by blocking those two.
            opponents({Lane::Middle(), Lane::MiddleRight(), Lane::Right()}, a);
            break;
        case TutorialStep::Right:
            ignoreSpawn = true;
            opponents({Lane::MiddleLeft(), Lane::Left()}, a);
            break;
        case TutorialStep::SlipStream1:
            ignoreSpawn = true;
            opponents({Lane::Middle()}, a);
            break;
        case TutorialStep::SlipStream2:
            ignoreSpawn = true;
            // Leaves the middle lane open between two opponents.
            opponents({Lane::MiddleLeft(), Lane::MiddleRight()}, a);
            break;
        case TutorialStep::Turbo: {
            ignoreSpawn = false;
            // Has to come before the placements below: it sets lastSpawnPos back to the player,
            // and run afterwards it would let the schedule lay objects among them.
            initAfterIgnore();
            if (SpawnObj* turbo = getSpawnObj(PoolObjType::Turbo); turbo != nullptr) {
                Lane* lane = GameplayData::Player != nullptr ? GameplayData::Player->NewLane() : nullptr;
                // The turbo items lie at 0, 8 and 16 past spawnDist, so the wall follows 64 behind
                // the last one, or 164 for a backward player.
                for (float extra : {0.0f, 8.0f, 16.0f})
                    spawn(*turbo, playerZ() + spawnDist + extra, 0.0f, lastSpawnPos, lane);
            }
            opponents({Lane::Left(), Lane::MiddleLeft(), Lane::Middle(), Lane::MiddleRight(), Lane::Right()},
                      b);
            break;
        }
        default:
            break;
    }
}
