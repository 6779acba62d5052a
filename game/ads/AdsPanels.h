// What the ads manager asks of the panel flow: whether the save-me or the score panel is open,
// and opening the gameplay panel. Whoever owns the panels fills these in; unset, no panel is open.
#pragma once

#include <functional>

struct AdsPanels {
    std::function<bool()> IsPanelSaveMe;
    std::function<bool()> IsPanelScore;
    std::function<void()> OpenPanelGameplay;

    bool saveMeOpen() const { return IsPanelSaveMe && IsPanelSaveMe(); }
    bool scoreOpen() const { return IsPanelScore && IsPanelScore(); }
    void openGameplay() const {
        if (OpenPanelGameplay) OpenPanelGameplay();
    }
};
