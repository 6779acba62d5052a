// The pools of road objects (traffic, turbo items, coins, ramps, checkpoint gates): filled from
// named scene templates while the game loads, one pool per frame, and lent to the spawner through
// the AskForFreeObj / SpawnFreeObj / ReleaseObj events.
#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/events/LoadingEventArgs.h"
#include "game/events/SpawnEventArgs.h"
#include "game/track/Pool.h"

class PoolManager : public engine::Behaviour {
public:
    // One pool as the scene configures it.
    struct PoolData {
        // One template of the pool: the scene template copied and how many copies loading makes.
        struct TemplateData {
            std::string templateName;  // a template defined on the scene; empty means none
            int amount = 0;
        };

        ::PoolObjType type = ::PoolObjType::None;
        std::vector<TemplateData> templates;

        int TotalAmount() const;
    };

    // Called on every new copy before it is deactivated and pooled; the scene builder uses it to
    // set the Opponent behaviour (Normal for Opponent, Slow for Opponent_Slow) on traffic copies.
    using CopyPreparer = std::function<void(engine::GameObject& copy, ::PoolObjType type)>;

    // Scene data, set by the scene builder right after adding the component: loading starts
    // at the component's start, the first frame after it was added. One entry per kind.
    std::vector<PoolData> poolList;
    CopyPreparer prepareCopy;
    glm::vec3 defaultPos{-1000.0f, -1000.0f, -1000.0f};  // where copies wait while free

    float LoadingProgress() const { return loadingProgress; }
    bool Loaded() const { return loaded; }
    // The pool of a kind, or null when the kind has none (yet).
    const Pool* GetPool(::PoolObjType type) const;
    // Every template configured for the kind, in configuration order (empty when none).
    std::vector<std::string> GetAllTemplates(::PoolObjType type) const;

    void start() override;
    void onEnable() override;
    void onDisable() override;

    void askForFreeObjHandler(void* sender, AskForFreeObjEventArgs& args);
    void spawnFreeObjHandler(void* sender, SpawnFreeObjEventArgs& args);
    void releaseObjHandler(void* sender, ReleaseObjEventArgs& args);

private:
    engine::Routine initializePools();
    // Null for a missing or empty template list; otherwise the pool, even when nothing could be
    // copied into it.
    Pool* createPool(const std::vector<PoolData::TemplateData>& templates, ::PoolObjType type);
    void fillPool(Pool& pool, const std::string& templateName, int amount, ::PoolObjType type);
    // A free copy of the kind, growing its pool by one when every copy is in use; null when the
    // kind has no pool or the pool cannot grow.
    PoolObj* getFreeObj(::PoolObjType type);
    PoolObj* increasePool(::PoolObjType type, Pool& pool);
    // A random template of the first entry of the kind; empty when there is none.
    std::string getTemplate(::PoolObjType type) const;

    std::map<::PoolObjType, Pool> poolsByType;
    float loadingProgress = 0.0f;  // 0 to 1
    bool loadingStarted = false;
    bool loaded = false;
};
