// The racer selection screen between races: every racer stands on its own mark in a scene of its
// own, running on the spot in front of scenery blocks that scroll past in an endless ring; the
// player browses left and right (FocusPlayer tells the camera and the widgets), and the play press
// sends the chosen racer sprinting out and, 1.5 s later, into the race (SelectToPlay).
#pragma once

#include <glm/vec3.hpp>

#include <vector>

#include "engine/Engine.h"
#include "game/events/EventArgs.h"
#include "game/events/LaneEventArgs.h"
#include "game/events/RaceFlowEventArgs.h"

class SelectionManager : public engine::Behaviour {
public:
    // One racer's shuttle on its mark: forward a few units, back to the mark, again.
    class PlayerMoves {
    public:
        PlayerMoves() { Reset(); }
        void Reset() {
            isMoving = false;
            isMovingForward = true;
            targetPos = glm::vec3(0.0f);
            targetSpeed = 0.0f;
            speed = 0.0f;
        }

        bool isMoving;
        bool isMovingForward;
        glm::vec3 targetPos;
        float targetSpeed;  // the speed the move accelerates to
        float speed;        // interpolation rate per second toward targetPos
    };

    std::vector<PlayerMoves> playersMoves;  // one per racer, same index
    int focusedPlayer = 0;                  // racer index
    float focusedTime = 0.0f;               // game time of the last focus (or its re-announcement)
    engine::GameObject* selectionScenaryLand = nullptr;
    engine::GameObject* selectionScenaryAir = nullptr;
    std::vector<engine::GameObject*> selectionBlocksLand;
    std::vector<engine::GameObject*> selectionBlocksAir;
    std::vector<engine::GameObject*> selectionBlocks;  // the list in use
    float blockLength = 100.0f;
    float blockLowDist = -0.05f;  // local Y of the blocks
    float blockMinZ = 0.0f, blockMaxZ = 0.0f;
    bool selectedToPlay = false;  // a racer was chosen; browsing is closed

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void fixedUpdate() override;

    void reset();
    void focusOnPlayer(int index);
    void selectToPlay();

    void selectionInputKeyHandler(void* sender, SelectionInputKeyEventArgs& args);
    void clickToPlayHandler(void* sender, EventArgs& args);
    void startRaceHandler(void* sender, StartRaceEventArgs& args);
    void endRaceHandler(void* sender, EventArgs& args);

    // "MainMenu_Player" + the racer's number from 1, two digits below 10.
    static std::string screenName(int racer);
    // The same name written into `out`, which keeps its capacity: a browse allocates nothing.
    static void writeScreenName(int racer, std::string& out);

private:
    void logScreen();
    std::string screenNameBuffer;
    void moveBlocks(float dt);
    void moveRacers(float dt);
    bool wantsToMove(int index) const;
    static int rosterSize();
    static engine::GameObject* selectionModel(int index);
};
