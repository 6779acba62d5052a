// The game's screens built from the layout files of data/ui/: a UI root that fits a 1280x720
// design into any window (portrait too), the six panels and the overlay, the panel flow
// (UIManager) wired to their widgets, and the selection and upgrade widgets with their actions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/ui/PanelBuilder.h"
#include "engine/Engine.h"

class UIManager;
class UIBestScores;

namespace content {

struct Screens {
    engine::GameObject* root = nullptr;
    UIManager* manager = nullptr;
    BuiltPanel loading, selection, options, gameplay, score, saveMe, overlay, bestScores, tuning;
    UIBestScores* bestScoresBoard = nullptr;  // the local account's board (desktop leaderboard)

    // The object of a widget by name, in any panel; null when none has it.
    engine::GameObject* find(const std::string& name) const;

    // Escape or Back: closes the panel opened over another (the best scores, else the options) and
    // says so; false when there is no screen to go back from.
    static bool goBack(UIManager* ui, UIBestScores* board = nullptr);

    // The layout files, in the order they are read.
    static constexpr const char* files[] = {"loading.json",  "selection.json",  "options.json",
                                            "gameplay.json", "score.json",      "saveme.json",
                                            "overlay.json",  "bestscores.json", "tuning.json"};
    static constexpr int virtualWidth = 1280;
    static constexpr int virtualHeight = 720;

    // Reads every layout of `folder` (by default the resources' ui/), in the order of `files`; the one
    // refusal message of the first file refused otherwise.
    static std::optional<std::string> readLayouts(std::vector<PanelLayout>& out,
                                                  const std::filesystem::path& folder = {});
    // Builds the layouts readLayouts gave.
    static void build(engine::Scene& scene, const std::vector<PanelLayout>& layouts, Screens& out);
};

}  // namespace content
