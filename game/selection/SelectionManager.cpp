/*
 * Runs the selection screen: which racer has the focus, how the racer models drive to and fro, and
 * the scenery blocks that scroll past. start picks the block set and sizes playersMoves, whose
 * entries match config->players by index. From then on events change the focus, start the chosen
 * racer's drive-off or reset the scene, while fixedUpdate moves blocks and models as long as
 * Offgame() holds. Input handlers and movement meet in focusedPlayer, focusedTime and
 * playersMoves.
 */
#include "game/selection/SelectionManager.h"

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <iterator>

#include "game/core/CoreConfig.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/platform/Bridge.h"

// Without a config the roster is empty, so loops bounded by it never reach a config pointer that
// is null.
int SelectionManager::rosterSize() {
    const CoreConfig* config = CoreConfig::Instance();
    return config ? static_cast<int>(config->players.size()) : 0;
}

engine::GameObject* SelectionManager::selectionModel(int index) {
    const CoreConfig* config = CoreConfig::Instance();
    if (!config || index < 0 || index >= static_cast<int>(config->players.size())) return nullptr;
    return config->players[static_cast<size_t>(index)].playerSelection;
}

std::string SelectionManager::screenName(int racer) {
    std::string name;
    writeScreenName(racer, name);
    return name;
}

// Racer 0 gives "MainMenu_Player01": 17 characters, which fit the 32 reserved in onEnable.
void SelectionManager::writeScreenName(int racer, std::string& out) {
    out.clear();
    fmt::format_to(std::back_inserter(out), "MainMenu_Player{:02d}", racer + 1);
}

void SelectionManager::onEnable() {
    screenNameBuffer.reserve(32);  // before the first browse, which then allocates nothing
    EventManager::SelectionInputKey.subscribe(this, &SelectionManager::selectionInputKeyHandler);
    EventManager::ClickToPlay.subscribe(this, &SelectionManager::clickToPlayHandler);
    EventManager::StartRace.subscribe(this, &SelectionManager::startRaceHandler);
    EventManager::EndRace.subscribe(this, &SelectionManager::endRaceHandler);
}

void SelectionManager::onDisable() {
    EventManager::SelectionInputKey.unsubscribe(this, &SelectionManager::selectionInputKeyHandler);
    EventManager::ClickToPlay.unsubscribe(this, &SelectionManager::clickToPlayHandler);
    EventManager::StartRace.unsubscribe(this, &SelectionManager::startRaceHandler);
    EventManager::EndRace.unsubscribe(this, &SelectionManager::endRaceHandler);
}

void SelectionManager::start() {
    const CoreConfig* config = CoreConfig::Instance();
    const GameEnvironment environment = config ? config->gameEnvironment : GameEnvironment::Land;
    if (environment == GameEnvironment::Land) {
        if (selectionScenaryLand) selectionScenaryLand->setActive(true);
        if (selectionScenaryAir) selectionScenaryAir->setActive(false);
        selectionBlocks = selectionBlocksLand;
    } else if (environment == GameEnvironment::Air) {
        if (selectionScenaryLand) selectionScenaryLand->setActive(false);
        if (selectionScenaryAir) selectionScenaryAir->setActive(true);
        selectionBlocks = selectionBlocksAir;
    }
    // The strip begins three blocks behind the origin: five blocks of length 10 span z from -30 to
    // 20. The block set must be chosen before this, since its size gives the far end.
    blockMinZ = -3.0f * blockLength;
    blockMaxZ = blockMinZ + blockLength * static_cast<float>(selectionBlocks.size());
    // Comes before reset() and the first focus, so that each racer on the roster has its movement
    // entry.
    playersMoves.assign(static_cast<size_t>(rosterSize()), PlayerMoves());
    reset();
    focusOnPlayer(0);
}

// Used at start and after each race: shows the models again, lays the blocks end to end, puts the
// racers back on their marks and lets a new race be selected.
void SelectionManager::reset() {
    selectedToPlay = false;
    const CoreConfig* config = CoreConfig::Instance();
    for (int i = 0; i < rosterSize(); ++i)
        if (engine::GameObject* model = selectionModel(i)) model->setActive(true);
    for (size_t i = 0; i < selectionBlocks.size(); ++i)
        if (selectionBlocks[i])
            selectionBlocks[i]->transform().setLocalPosition(
                {0.0f, blockLowDist, blockMinZ + static_cast<float>(i) * blockLength});
    for (int i = 0; i < rosterSize(); ++i) {
        if (engine::GameObject* model = selectionModel(i)) {
            model->transform().setPosition(
                config->players[static_cast<size_t>(i)].iniSelectionPosition(*config));
            model->transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
    }
    for (PlayerMoves& m : playersMoves)
        m.Reset();
}

// An index past either end leaves the focus and its time as they are. Both fields are set before
// the event, so its listeners find the new state. focusedTime starts the half-second wait in
// wantsToMove().
void SelectionManager::focusOnPlayer(int index) {
    if (index < 0 || index >= rosterSize()) return;  // no wrap-around
    focusedPlayer = index;
    focusedTime = engine::Time::time();
    EventManager::OnFocusPlayer(index);
}

void SelectionManager::logScreen() {
    writeScreenName(focusedPlayer, screenNameBuffer);
    Quindar::Bridge::logScreenGoogleAnalytics(screenNameBuffer);
}

void SelectionManager::selectionInputKeyHandler(void*, SelectionInputKeyEventArgs& args) {
    // Once a race is selected, browsing stays blocked until reset() clears the flag.
    if (selectedToPlay) return;
    if (args.InputAction() == InputAction::Right) focusOnPlayer(focusedPlayer + 1);
    if (args.InputAction() == InputAction::Left) focusOnPlayer(focusedPlayer - 1);
    if (args.InputAction() == InputAction::None) return;
    logScreen();
}

void SelectionManager::clickToPlayHandler(void*, EventArgs&) {
    selectToPlay();
}

void SelectionManager::selectToPlay() {
    if (selectedToPlay) return;  // a second press within the wait is not a second race
    selectedToPlay = true;
    EventManager::OnSelectToPlay(focusedPlayer, 1.5f);
    if (focusedPlayer < 0 || focusedPlayer >= static_cast<int>(playersMoves.size())) return;
    PlayerMoves& m = playersMoves[static_cast<size_t>(focusedPlayer)];
    // The drive-off goes 30 units beyond the racer's present target. With both flags set,
    // wantsToMove() returns false for the focused racer, so moveRacers() keeps this target until
    // the racer arrives.
    m.targetPos = m.targetPos + glm::vec3(0.0f, 0.0f, 30.0f);
    m.isMovingForward = true;
    m.isMoving = true;
    m.targetSpeed = 10.0f;
    m.speed = 0.0f;
}

void SelectionManager::startRaceHandler(void*, StartRaceEventArgs&) {
    for (int i = 0; i < rosterSize(); ++i)
        if (engine::GameObject* model = selectionModel(i)) model->setActive(false);
}

void SelectionManager::endRaceHandler(void*, EventArgs&) {
    reset();
    // Raised again for the same racer, which tells the listeners about it and restarts the wait
    // before it drives forward.
    focusOnPlayer(focusedPlayer);
    logScreen();
}

void SelectionManager::fixedUpdate() {
    if (!GameplayData::Offgame()) return;
    const float dt = engine::Time::deltaTime();
    moveBlocks(dt);
    moveRacers(dt);
}

void SelectionManager::moveBlocks(float dt) {
    for (engine::GameObject* block : selectionBlocks) {
        if (!block) continue;
        glm::vec3 p = block->transform().localPosition();
        p.z -= 20.0f * dt;
        // Adding the length of the strip, not setting the far end, keeps the overshoot and so the
        // spacing: with a strip from -30 to 20, a block at -30.4 goes to 19.6.
        if (p.z < blockMinZ) p.z += blockMaxZ - blockMinZ;
        block->transform().setLocalPosition(p);
    }
}

// A racer without the focus gets a new target whenever it stands still. The focused one waits half
// a second after the focus, then gets one when it stands still or is heading back, so a return run
// is turned forward again at once. The index must lie within playersMoves, which moveRacers()
// ensures.
bool SelectionManager::wantsToMove(int index) const {
    const PlayerMoves& m = playersMoves[static_cast<size_t>(index)];
    if (index != focusedPlayer) return !m.isMoving;
    if (engine::Time::time() - focusedTime <= 0.5f) return false;
    return !m.isMovingForward || !m.isMoving;
}

// Works in three passes: give new targets to the racers that want to move, move the models, then
// mark those that have arrived. An arrival therefore leads to a new target in the next step at the
// earliest.
void SelectionManager::moveRacers(float dt) {
    const CoreConfig* config = CoreConfig::Instance();
    if (!config) return;
    // playersMoves was sized at start; taking the smaller count keeps the index valid if the
    // roster has a different size by now.
    const int n = std::min(rosterSize(), static_cast<int>(playersMoves.size()));
    for (int i = 0; i < n; ++i) {
        if (!wantsToMove(i)) continue;
        PlayerMoves& m = playersMoves[static_cast<size_t>(i)];
        const glm::vec3 mark = config->players[static_cast<size_t>(i)].iniSelectionPosition(*config);
        // The flag still holds the direction of the last run, so each new target reverses it: a
        // slow return to just behind the mark, or a faster run ahead of it, 3.5 units for the
        // focused racer and 8 for the others.
        if (m.isMovingForward) {
            m.isMovingForward = false;
            m.targetPos = mark + glm::vec3(0.0f, 0.0f, -0.1f);
            m.targetSpeed = 0.3f;
        } else {
            m.isMovingForward = true;
            m.targetPos = mark + glm::vec3(0.0f, 0.0f, i == focusedPlayer ? 3.5f : 8.0f);
            m.targetSpeed = engine::Random::range(5.0f, 6.0f);
        }
        m.speed = 0.0f;
        m.isMoving = true;
    }
    for (int i = 0; i < n; ++i) {
        PlayerMoves& m = playersMoves[static_cast<size_t>(i)];
        engine::GameObject* model = selectionModel(i);
        if (!m.isMoving || !model) continue;
        const glm::vec3 at = model->transform().position();
        const float distance = glm::distance(at, m.targetPos);
        if (m.speed < m.targetSpeed) {
            // The gain is per step and not scaled by dt: from 0 to a target speed of 0.3 takes
            // about 30 steps.
            m.speed += 0.01f;
        } else if (distance < (m.isMovingForward ? 2.0f : 0.5f)) {
            if (m.speed <= 0.1f)
                m.speed = 0.1f;
            else
                m.speed -= m.isMovingForward ? 0.05f : 0.001f;
        }
        // speed * dt is the share of the remaining distance covered in this step, not a length:
        // speed 5 and dt 0.02 give 0.1, so a model 10 units away moves 1 unit. The clamp keeps it
        // from passing the target.
        model->transform().setPosition(glm::mix(at, m.targetPos, std::clamp(m.speed * dt, 0.0f, 1.0f)));
    }
    for (int i = 0; i < n; ++i) {
        PlayerMoves& m = playersMoves[static_cast<size_t>(i)];
        engine::GameObject* model = selectionModel(i);
        // Steps that cover a share of the remaining distance shrink towards the target without
        // quite reaching it, so being within 0.2 units counts as arrival. isMovingForward is left
        // alone, because the next target is chosen from it.
        if (m.isMoving && model && glm::distance(model->transform().position(), m.targetPos) < 0.2f)
            m.isMoving = false;
    }
}
