/*
 * Adds the lane manager and touch input to the manager object, then makes one racer per player
 * entry and writes its object back into the configuration, where later build steps find it.
 */
#include "content/RacersBuilder.h"

#include "game/core/CoreConfig.h"
#include "game/racers/LaneManager.h"
#include "game/racers/Player.h"
#include "game/racers/PlayerFactory.h"
#include "game/racers/PlayerInput.h"

namespace content {

void RacersBuilder::build(engine::Scene& scene, engine::GameObject& manager, CoreConfig& config,
                          const std::vector<RacerLook>& looks, const RacingSettings& racing) {
    manager.addComponent<LaneManager>();
    auto& input = manager.addComponent<PlayerInput>();
    input.deltaSensitive = racing.deltaSensitive;

    for (size_t i = 0; i < config.players.size(); ++i) {
        CoreConfig::PlayerData& racer = config.players[i];
        // There may be fewer looks than players: with two looks, the third player (i = 2) is
        // called "Racer2".
        const std::string name = i < looks.size() ? looks[i].name : "Racer" + std::to_string(i);
        Player& player = PlayerFactory::createPlayer(scene, name, config.playersCategory, racing.playerBody,
                                                     racing.player, racer.iniGameplayPosition);
        racer.playerGameplay = &player.gameObject();
    }
}

}  // namespace content
