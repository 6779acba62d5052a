/*
 * Writes scores into a fixed set of label rows and switches the panel on; closing only switches it
 * off, as the next show rewrites the rows.
 */
#include "game/ui/UIBestScores.h"

#include <string>

#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "game/platform/Bridge.h"

void UIBestScores::onEnable() {
    if (closeButton)
        if (auto* b = closeButton->getComponent<engine::UIButton>()) b->onClick = [this] { close(); };
}

void UIBestScores::show(const std::vector<int64_t>& scores) {
    // With 5 rows and 3 scores, rows 4 and 5 are blanked, clearing any earlier text; scores beyond
    // the rows are dropped.
    for (size_t i = 0; i < ranks.size() && i < values.size(); ++i) {
        const bool filled = i < scores.size();
        if (ranks[i]) ranks[i]->text = filled ? std::to_string(i + 1) + "." : std::string();
        if (values[i]) values[i]->text = filled ? std::to_string(scores[i]) + " m" : std::string();
    }
    if (emptyLine) emptyLine->setActive(scores.empty());
    Quindar::Bridge::logScreenGoogleAnalytics("BestScores");
    gameObject().setActive(true);
}

void UIBestScores::close() {
    gameObject().setActive(false);
}
