// The race's particle effects. Racer effects (turbo taken, coin taken, fall, immunity, turbo and
// combo trails) exist once per racer under that racer's attach node and are shown by switching
// the node of the racer in play on. Road effects (hits, smoke, explosions, shots, muzzle flashes)
// are a fixed set of copies made at start: each use takes the first free copy, places it, and
// frees it when its time on the race clock is over or the object it follows is gone.
#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/events/BoostEventArgs.h"
#include "game/events/CollisionEventArgs.h"
#include "game/events/EventArgs.h"
#include "game/events/RaceFlowEventArgs.h"

class ParticlesManager : public engine::Behaviour {
public:
    // Templates are the names of scene templates; attach-node lists hold one node per racer, in
    // racer order. Durations are seconds of race time, read from the templates at start.
    engine::GameObject* turboCamRays = nullptr;  // the speed lines in front of the camera
    glm::vec3 zero{0.0f};                        // local position of attached copies

    std::string takeTurboPlayerTemplate;
    std::vector<engine::Transform*> takeTurboPlayerParent;
    float takeTurboPlayerDuration = 0.0f;
    std::string takeCoinPlayerTemplate;
    std::vector<engine::Transform*> takeCoinPlayerParent;
    float takeCoinPlayerDuration = 0.0f;
    std::string fallPlayerTemplate;
    std::vector<engine::Transform*> fallPlayerParent;
    float fallPlayerDuration = 0.0f;
    std::string fallCrackPlayerTemplate;
    engine::GameObject* fallCrackPlayerInstance = nullptr;
    std::string immunePlayerTemplate;
    std::vector<engine::Transform*> immunePlayerParent;
    std::string turboPlayerFrontTemplate;  // vehicles only
    std::vector<engine::Transform*> turboPlayerFrontParent;
    std::string turboPlayerBackTemplate;
    std::vector<engine::Transform*> turboPlayerBackParent;
    std::string comboPlayersFrontTemplate;  // vehicles only
    std::vector<engine::Transform*> comboPlayerFrontParent;
    std::string comboPlayerBackTemplate;
    std::vector<engine::Transform*> comboPlayerBackParent;

    std::string hitOpponentTemplate;
    int hitOpponentInstancesAmount = 10;
    std::vector<engine::GameObject*> hitOpponentInstances;
    float hitOpponentDuration = 0.0f;
    std::string hitPlayerTemplate;
    int hitPlayerInstancesAmount = 10;
    std::vector<engine::GameObject*> hitPlayerInstances;
    float hitPlayerDuration = 0.0f;
    std::string hitSmokeTemplate;
    int hitSmokeInstancesAmount = 10;
    std::vector<engine::GameObject*> hitSmokeInstances;
    float hitSmokeDuration = 0.0f;
    std::string explosionHitTemplate;
    int explosionHitInstancesAmount = 10;
    std::vector<engine::GameObject*> explosionHitInstances;
    float explosionHitDuration = 0.0f;
    std::string explosionTurboTemplate;
    int explosionTurboInstancesAmount = 10;
    std::vector<engine::GameObject*> explosionTurboInstances;
    float explosionTurboDuration = 0.0f;
    std::string shotTemplate;
    int shotInstancesAmount = 10;
    std::vector<engine::GameObject*> shotInstances;
    std::string shotStartTemplate;
    int shotStartInstancesAmount = 10;
    std::vector<engine::GameObject*> shotStartInstances;
    float shotStartDuration = 0.0f;

    void start() override;
    void onDestroy() override;

    // The longest duration among the particle systems of `object`, inactive children included.
    static float displayTime(const engine::GameObject& object);
    // The first inactive copy, or null when all are busy.
    static engine::GameObject* getFreePoolParticle(const std::vector<engine::GameObject*>& particleInstances);
    void disableAll();

    // Each shows an effect and watches it once per frame until its end rule holds. The watches
    // live in a list sized at start, so showing an effect allocates nothing.
    void enablePlayerParticle(engine::GameObject* particle, float particleDuration);
    void enablePoolParticle(engine::GameObject* copy, glm::vec3 particlePos,
                            engine::Transform* particleParent, float particleDuration);
    void enableShotParticle(engine::GameObject* copy, glm::vec3 particlePos, engine::GameObject* shooter);
    void enableCrack();

    void update() override;
    size_t watchCount() const { return watches.size(); }

    void takeTurboHandler(void* sender, TakeTurboEventArgs& args);
    void takeCoinHandler(void* sender, TakeCoinEventArgs& args);
    void playerFallHandler(void* sender, EventArgs& args);
    void enableImmuneHandler(void* sender, EventArgs& args);
    void disableImmuneHandler(void* sender, EventArgs& args);
    void enableTurboHandler(void* sender, EventArgs& args);
    void disableTurboHandler(void* sender, EventArgs& args);
    void enableSlipSteamHandler(void* sender, EventArgs& args);
    void disableSlipSteamHandler(void* sender, EventArgs& args);
    void playerHitHandler(void* sender, PlayerHitEventArgs& args);
    void opponentHitHandler(void* sender, OpponentHitEventArgs& args);
    void opponentExplosionHandler(void* sender, OpponentExplosionEventArgs& args);
    void opponentShotHandler(void* sender, OpponentShotEventArgs& args);
    void startRaceHandler(void* sender, StartRaceEventArgs& args);
    void endRaceHandler(void* sender, EventArgs& args);

private:
    // A racer effect: its template, one attach node per racer, whether only vehicles have it, and
    // where its duration goes (none for the effects that run until switched off).
    struct RacerSlot {
        const std::string& templateName;
        const std::vector<engine::Transform*>& parents;
        bool vehiclesOnly;
        float* duration;
    };
    // A road effect: its template, how many copies, the copies, whether only a build with shots
    // has it, and where its duration goes (none for the shot, which ends by its own rule).
    struct PoolSlot {
        const std::string& templateName;
        int amount;
        std::vector<engine::GameObject*>& copies;
        bool shotsOnly;
        float* duration;
    };
    std::array<RacerSlot, 8> racerSlots();
    std::array<PoolSlot, 7> poolSlots();

    void initPlayerParticles();
    void initPoolParticles();
    // Plays a road effect from a free copy of `instances` at `particlePos`, following `parent`.
    void showPoolParticle(const std::vector<engine::GameObject*>& instances, glm::vec3 particlePos,
                          engine::Transform* parent, float particleDuration);
    // The node of the racer in play, or null when the list has none for that racer.
    static engine::GameObject* playerNode(const std::vector<engine::Transform*>& parents);
    static void setNodeActive(const std::vector<engine::Transform*>& parents, bool active);
    bool vehicles() const;
    bool shotsOn() const;

    // An effect being shown and the rule that ends it.
    struct Watch {
        enum class Kind { Player, Pool, Shot, Crack } kind;
        engine::GameObject* copy;
        engine::Transform* parent;    // Pool: the object followed; null when none
        engine::GameObject* shooter;  // Shot: the muzzle's object
        float shownAt;                // race time
        float duration;
    };
    bool watchEnds(const Watch& watch) const;
    void endWatch(const Watch& watch);
    void forget(const engine::GameObject* copy);

    std::vector<Watch> watches;
    bool subscribed = false;
};
