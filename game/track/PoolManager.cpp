// Pool loading, lending and growth. The pools only keep the free flags and park copies; placing
// them on the road is the spawner's work.
#include "game/track/PoolManager.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/events/EventManager.h"

namespace {

// Builds one pool per kind in a coroutine that takes one list entry per frame, then serves three
// events from those pools. An ask only finds a free copy, growing the pool by one when none is
// left. The spawn event marks that copy used and wakes it, and the release event frees and parks
// it. Asking reserves nothing, so the asker has to raise the spawn event before asking again, or
// the same copy may be handed out twice.
std::string_view kindName(PoolObjType type) {
    switch (type) {
        case PoolObjType::None:
            return "None";
        case PoolObjType::Turbo:
            return "Turbo";
        case PoolObjType::Checkpoint:
            return "Checkpoint";
        case PoolObjType::Opponent:
            return "Opponent";
        case PoolObjType::Coin:
            return "Coin";
        case PoolObjType::Opponent_Slow:
            return "Opponent_Slow";
        case PoolObjType::Ramp:
            return "Ramp";
        case PoolObjType::RampCoin:
            return "RampCoin";
    }
    return "Unknown";
}

// A free copy is parked out of sight and asleep, whoever let it go.
void park(engine::GameObject& obj, const glm::vec3& where) {
    obj.transform().setPositionAndRotation(where, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    obj.setActive(false);
}

}  // namespace

int PoolManager::PoolData::TotalAmount() const {
    int total = 0;
    for (const TemplateData& entry : templates)
        total += entry.amount;
    return total;
}

const Pool* PoolManager::GetPool(PoolObjType type) const {
    auto found = poolsByType.find(type);
    return found == poolsByType.end() ? nullptr : &found->second;
}

std::vector<std::string> PoolManager::GetAllTemplates(PoolObjType type) const {
    std::vector<std::string> names;
    for (const PoolData& entry : poolList) {
        if (entry.type != type) continue;
        for (const PoolData::TemplateData& t : entry.templates)
            names.push_back(t.templateName);
        // Stops at the first entry of the kind, the same one getTemplate draws from when a pool
        // grows.
        break;
    }
    return names;
}

void PoolManager::start() {
    // A second run would clear the pool map and copy every template again, while the first copies
    // stayed in the scene unlisted.
    if (loadingStarted) return;
    loadingStarted = true;
    startRoutine(initializePools());
}

void PoolManager::onEnable() {
    EventManager::AskForFreeObj.subscribe(this, &PoolManager::askForFreeObjHandler);
    EventManager::SpawnFreeObj.subscribe(this, &PoolManager::spawnFreeObjHandler);
    EventManager::ReleaseObj.subscribe(this, &PoolManager::releaseObjHandler);
}

void PoolManager::onDisable() {
    EventManager::AskForFreeObj.unsubscribe(this, &PoolManager::askForFreeObjHandler);
    EventManager::SpawnFreeObj.unsubscribe(this, &PoolManager::spawnFreeObjHandler);
    EventManager::ReleaseObj.unsubscribe(this, &PoolManager::releaseObjHandler);
}

void PoolManager::askForFreeObjHandler(void* /*sender*/, AskForFreeObjEventArgs& args) {
    // The answer travels back in the arguments; null tells the asker that nothing of this kind can
    // be lent.
    args.setObj(getFreeObj(args.Type()));
}

void PoolManager::spawnFreeObjHandler(void* /*sender*/, SpawnFreeObjEventArgs& args) {
    PoolObj* pobj = args.Obj();
    if (pobj == nullptr) return;
    // Marked used before it wakes, so an ask raised during activation cannot be given this copy.
    pobj->UseObj();
    pobj->gameObject().setActive(true);
}

void PoolManager::releaseObjHandler(void* /*sender*/, ReleaseObjEventArgs& args) {
    PoolObj* pobj = args.Obj();
    if (pobj == nullptr) return;
    pobj->ReleaseObj();
    park(pobj->gameObject(), defaultPos);
}

engine::Routine PoolManager::initializePools() {
    loadingProgress = 0.0f;
    poolsByType.clear();
    const size_t count = poolList.size();
    if (count == 0) {
        // Nothing to load; still end the loading screen's wait rather than hold it forever.
        engine::log().error("PoolManager: the pool list is empty; no road objects will be placed");
        loadingProgress = 1.0f;
        loaded = true;
        EventManager::OnLoading(loadingProgress);
        co_return;
    }
    for (size_t i = 0; i < count; ++i) {
        const PoolData& entry = poolList[i];
        // An entry without templates leaves no pool in the map, so a later entry of the same kind
        // is still loaded rather than skipped.
        if (poolsByType.contains(entry.type)) {
            engine::log().error("PoolManager: pool list entry {} repeats the kind {}; it is skipped", i,
                                kindName(entry.type));
        } else if (Pool* pool = createPool(entry.templates, entry.type); pool == nullptr) {
            engine::log().warn(
                "PoolManager: the {} pool has no templates; nothing of that kind will be placed",
                kindName(entry.type));
        }
        // (i + 1) / n rather than a running sum, so that the last report is exactly 1.
        loadingProgress = static_cast<float>(i + 1) / static_cast<float>(count);
        // Set before the last report, so a listener that reacts to progress 1 already finds
        // Loaded() true. With four entries the reports are 0.25, 0.5, 0.75 and 1, with a frame
        // between them and no wait after the last.
        if (i + 1 == count) loaded = true;
        EventManager::OnLoading(loadingProgress);
        if (i + 1 < count) co_await engine::NextFrame{};
    }
}

Pool* PoolManager::createPool(const std::vector<PoolData::TemplateData>& templates, PoolObjType type) {
    // Leaves before the map is indexed, since indexing would create an empty pool for the kind.
    if (templates.empty()) return nullptr;
    Pool& pool = poolsByType[type];
    for (const PoolData::TemplateData& entry : templates)
        if (!entry.templateName.empty()) fillPool(pool, entry.templateName, entry.amount, type);
    return &pool;
}

void PoolManager::fillPool(Pool& pool, const std::string& templateName, int amount, PoolObjType type) {
    for (int i = 0; i < amount; ++i) {
        engine::GameObject* copy = scene().instantiate(templateName);
        // Gives up on this template only; createPool goes on with the next one.
        if (copy == nullptr) return;  // the scene logged the unknown name
        copy->transform().setPositionAndRotation(defaultPos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (prepareCopy) prepareCopy(*copy, type);
        // The size is read before AddObj appends, so the number in the name equals the index given
        // to a new PoolObj: the fourth copy gets 3 in both.
        copy->setName(std::string(kindName(type)) + "[" + std::to_string(pool.Size()) + "]_" + templateName);
        copy->setActive(false);
        pool.AddObj(*copy, type);
    }
}

PoolObj* PoolManager::getFreeObj(PoolObjType type) {
    auto found = poolsByType.find(type);
    if (found == poolsByType.end()) return nullptr;
    Pool& pool = found->second;
    if (PoolObj* pobj = pool.GetFreeObj()) return pobj;
    return increasePool(type, pool);
}

PoolObj* PoolManager::increasePool(PoolObjType type, Pool& pool) {
    const std::string templateName = getTemplate(type);
    if (templateName.empty()) return nullptr;
    const int before = pool.Size();
    fillPool(pool, templateName, 1, type);
    // An unchanged size means no copy could be made. Without this test the last listed copy, which
    // is in use, would be lent a second time.
    if (pool.Size() == before) return nullptr;
    return pool.GetObj(pool.Size() - 1);
}

std::string PoolManager::getTemplate(PoolObjType type) const {
    for (const PoolData& entry : poolList) {
        if (entry.type != type) continue;
        if (entry.templates.empty()) return {};
        // The configured amounts play no part in the draw. A template with an empty name can be
        // drawn too, and then the pool does not grow for this ask.
        const int pick = engine::Random::range(0, static_cast<int>(entry.templates.size()));
        return entry.templates[static_cast<size_t>(pick)].templateName;
    }
    return {};
}
