/*
 * Shows race quantities by moving one edge of a clipping panel, or a whole marker sprite, in whole
 * pixels. Each widget measures the layout once, before its first move, and from then on works from
 * the stored numbers; its update asks RaceBarRatio or UIDistanceBar for a ratio and turns it into
 * an offset. The time and distance widgets subscribe in awake and so also hear events while
 * inactive, whereas the combo bar listens only while enabled and the turbo bar takes its start
 * from being enabled.
 */
#include "game/ui/UIPanelBars.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/ui/UIRaceBars.h"

// ---- The edge ----------------------------------------------------------------------------------

int PanelBarEdge::roundEven(float value) {
    // floor rather than a cast keeps rest within 0 to 1 for negative values too: -2.5 gives down
    // -3 and rest 0.5, and since -3 is odd the result is -2.
    const float down = std::floor(value);
    const float rest = value - down;
    if (rest > 0.5f) return static_cast<int>(down) + 1;
    if (rest < 0.5f) return static_cast<int>(down);
    const int low = static_cast<int>(down);
    return low % 2 == 0 ? low : low + 1;
}

// Has to run while the panel still has its laid-out width: after a show the shortened span would
// be stored as the full one. The casts drop any fraction of a pixel.
void PanelBarEdge::store(const engine::UIPanel& panel) {
    leftAnchor = static_cast<int>(panel.leftAnchor.absolute);
    rightAnchor = static_cast<int>(panel.rightAnchor.absolute);
    diffAnchor = rightAnchor - leftAnchor;
}

void PanelBarEdge::show(engine::UIPanel* panel, float ratio) const {
    if (!panel) return;
    // The left edge is read live and only the span is stored, so the bar follows a left edge that
    // has moved. With left 10 and span 200, ratio 0.25 puts the right edge at 60.
    panel->rightAnchor.absolute =
        panel->leftAnchor.absolute + static_cast<float>(roundEven(ratio * static_cast<float>(diffAnchor)));
}

void PanelBarEdge::restore(engine::UIPanel* panel) const {
    if (panel) panel->rightAnchor.absolute = static_cast<float>(rightAnchor);
}

namespace {
// A panel set from outside wins over the one on the own object. The result can be null, which show
// and restore accept and store does not, hence the checks before store.
engine::UIPanel* ownPanel(engine::Behaviour& b, engine::UIPanel* given) {
    return given ? given : b.gameObject().getComponent<engine::UIPanel>();
}
}  // namespace

// ---- Checkpoint time ---------------------------------------------------------------------------

void UITimeBarPanel::awake() {
    panel = ownPanel(*this, panel);
    if (panel) edge.store(*panel);
    edge.restore(panel);
    EventManager::CheckpointCrossing.subscribe(this, &UITimeBarPanel::checkpointCrossingHandler);
    EventManager::EndRace.subscribe(this, &UITimeBarPanel::endRaceHandler);
}

void UITimeBarPanel::onDestroy() {
    EventManager::CheckpointCrossing.unsubscribe(this, &UITimeBarPanel::checkpointCrossingHandler);
    EventManager::EndRace.unsubscribe(this, &UITimeBarPanel::endRaceHandler);
}

// Crossings that came while the object was inactive started no measurement, so each enable takes
// the interval afresh.
void UITimeBarPanel::onEnable() {
    startRoutine(measureAfterFrame());
}

void UITimeBarPanel::checkpointCrossingHandler(void*, EventArgs&) {
    if (gameObject().activeInHierarchy()) startRoutine(measureAfterFrame());
}

// The bar stays full while checkpointTimeLeft gives no ratio; the next update that gets one moves
// the edge again.
void UITimeBarPanel::endRaceHandler(void*, EventArgs&) {
    edge.restore(panel);
}

// The race state moves the deadline forward in its own handler; a frame later it is current.
engine::Routine UITimeBarPanel::measureAfterFrame() {
    co_await engine::NextFrame{};
    checkpointTime = RaceBarRatio::checkpointIntervalNow();
}

void UITimeBarPanel::update() {
    if (const auto ratio = RaceBarRatio::checkpointTimeLeft(checkpointTime)) edge.show(panel, *ratio);
}

// ---- Turbo -------------------------------------------------------------------------------------

void UITurboBarPanel::onEnable() {
    panel = ownPanel(*this, panel);
    // If no panel is found, init stays false and the next enable tries again.
    if (!init && panel) {
        edge.store(*panel);
        init = true;
    }
    // Enabling counts as the moment the turbo begins, so activating the object again midway would
    // restart the measure.
    turboTime = GameplayData::RaceTime;
    edge.restore(panel);
}

void UITurboBarPanel::onDisable() {
    edge.restore(panel);
}

void UITurboBarPanel::update() {
    if (const auto ratio = RaceBarRatio::turboLeft(turboTime)) edge.show(panel, *ratio);
}

// ---- Combo -------------------------------------------------------------------------------------

void UIComboBarPanel::onEnable() {
    panel = ownPanel(*this, panel);
    if (!init && panel) {
        edge.store(*panel);
        init = true;
    }
    EventManager::AddSlipSteam.subscribe(this, &UIComboBarPanel::addSlipSteamHandler);
    edge.show(panel, 1.0f);
    comboTime = UIComboBar::now();
}

void UIComboBarPanel::onDisable() {
    EventManager::AddSlipSteam.unsubscribe(this, &UIComboBarPanel::addSlipSteamHandler);
    edge.restore(panel);
}

void UIComboBarPanel::addSlipSteamHandler(void*, EventArgs&) {
    // Only the reference time changes here; the edge itself moves in the next update.
    comboTime = UIComboBar::now();
}

void UIComboBarPanel::update() {
    edge.show(panel, RaceBarRatio::comboLeft(comboTime));
}

// ---- Distance to the next checkpoint -----------------------------------------------------------

void UIDistanceBarPanel::awake() {
    panel = ownPanel(*this, panel);
    if (panel) edge.store(*panel);
    // Ratio 0 lays the right edge on the left one, so the span must have been stored before this.
    edge.show(panel, 0.0f);
    EventManager::EndRace.subscribe(this, &UIDistanceBarPanel::endRaceHandler);
}

void UIDistanceBarPanel::onDestroy() {
    EventManager::EndRace.unsubscribe(this, &UIDistanceBarPanel::endRaceHandler);
}

void UIDistanceBarPanel::endRaceHandler(void*, EventArgs&) {
    edge.show(panel, 0.0f);
}

void UIDistanceBarPanel::update() {
    // Without a player the edge keeps its last position.
    if (GameplayData::Player) edge.show(panel, UIDistanceBar::progress());
}

// ---- The distance marker -----------------------------------------------------------------------

void UIDistancePos::awake() {
    if (!sprite) sprite = gameObject().getComponent<engine::UISprite>();
    diffAnchor = endLeftAnchor - iniLeftAnchor;
    // The width is taken before the first place call, which rewrites both anchors from it.
    if (sprite) sizeAnchor = static_cast<int>(sprite->rightAnchor.absolute - sprite->leftAnchor.absolute);
    place(0.0f);
    EventManager::EndRace.subscribe(this, &UIDistancePos::endRaceHandler);
}

void UIDistancePos::onDestroy() {
    EventManager::EndRace.unsubscribe(this, &UIDistancePos::endRaceHandler);
}

void UIDistancePos::endRaceHandler(void*, EventArgs&) {
    place(0.0f);
}

void UIDistancePos::update() {
    if (GameplayData::Player) place(UIDistanceBar::progress());
}

// With start 10, end 210 and width 24, progress 0.5 gives left 110 and right 134. Only the upper
// side is capped: progress 1.3 stops at left 210, while -0.1 gives left -10.
void UIDistancePos::place(float progress) {
    if (!sprite) return;
    const int left =
        iniLeftAnchor + PanelBarEdge::roundEven(std::min(progress, 1.0f) * static_cast<float>(diffAnchor));
    sprite->leftAnchor.absolute = static_cast<float>(left);
    sprite->rightAnchor.absolute = static_cast<float>(left + sizeAnchor);
}
