// The best-scores panel of the desktop build: where a phone opens its game-services board, the
// local account's best races show in a panel of our own, best first, with a line when there is
// none yet. Opened over whatever is shown; its back button, Escape or B closes it again.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Engine.h"

namespace engine {
class UILabel;
}

class UIBestScores : public engine::Behaviour {
public:
    // One row per place, rank and score; rows beyond the scores stay blank.
    std::vector<engine::UILabel*> ranks;
    std::vector<engine::UILabel*> values;
    engine::GameObject* emptyLine = nullptr;  // shown when there is no score yet
    engine::GameObject* closeButton = nullptr;

    // Fills the rows from `scores` (best first, meters) and shows the panel.
    void show(const std::vector<int64_t>& scores);
    void close();
    bool isShown() const { return gameObject().activeSelf(); }

    void onEnable() override;
};
