#include "content/TrackBuilder.h"

#include "game/track/AtrezoFollow.h"
#include "game/track/PoolManager.h"
#include "game/track/TrackGenerator.h"
#include "game/track/TrackManager.h"

namespace content {

PoolManager& TrackBuilder::build(engine::Scene& scene, engine::GameObject& manager,
                                 const TrackSettings& track) {
    auto& pools = manager.addComponent<PoolManager>();
    pools.poolList = track.poolList;
    auto& generator = manager.addComponent<TrackGenerator>();
    generator.themeList = track.themeList;
    manager.addComponent<TrackManager>();

    for (const TrackSettings::Prop& prop : track.props) {
        engine::GameObject* made = scene.instantiate(prop.templateName);
        if (!made) continue;
        // Until a race moves it, the prop stands where it will stand ahead of the waiting racer.
        made->transform().setPosition(prop.posFromPlayer);
        made->addComponent<AtrezoFollow>().posFromPlayer = prop.posFromPlayer;
    }
    return pools;
}

}  // namespace content
