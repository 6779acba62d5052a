// Texts are written only when their number changes, so a steady race allocates nothing here.
#include "content/hud/RaceOverlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "game/core/GameplayData.h"

namespace content {
namespace {

const glm::vec4 panelColor{0.0f, 0.0f, 0.0f, 0.45f};
const glm::vec4 pipEmpty{1.0f, 1.0f, 1.0f, 0.25f};
const glm::vec4 pipCharged{1.0f, 0.6f, 0.1f, 1.0f};
const glm::vec4 pipTurbo{0.35f, 0.9f, 1.0f, 1.0f};

engine::UILabel& label(engine::Scene& scene, engine::Transform& parent, const char* name, glm::vec2 relative,
                       glm::vec2 offset, glm::vec2 size, float fontSize, engine::TextAlignment align,
                       bool bold) {
    engine::GameObject& o = scene.createObject(name, &parent);
    auto& l = o.addComponent<engine::UILabel>();
    l.fontSize = fontSize;
    l.alignment = align;
    l.bold = bold;
    l.effect = engine::TextEffect::Shadow;
    // 10 lies above the race panels at 5 and the coin icon and pips at 6, but below the result and
    // pause panels at 20. Labels on those two are therefore raised to 21 after they are made.
    l.depth = 10;
    l.setAnchoredBox(relative, offset, size);
    return l;
}

engine::UISprite& sprite(engine::Scene& scene, engine::Transform& parent, const char* name,
                         glm::vec2 relative, glm::vec2 offset, glm::vec2 size, glm::vec4 color, float radius,
                         int depth) {
    engine::GameObject& o = scene.createObject(name, &parent);
    auto& s = o.addComponent<engine::UISprite>();
    s.setAnchoredBox(relative, offset, size);
    s.color = color;
    s.cornerRadius = radius;
    s.depth = depth;
    return s;
}

}  // namespace

RaceOverlay& RaceOverlay::build(engine::Scene& scene) {
    using A = engine::TextAlignment;
    engine::GameObject& rootObject = scene.createObject("Race Overlay");
    rootObject.addComponent<engine::UIRoot>().manualHeight = virtualHeight;
    auto& overlay = rootObject.addComponent<RaceOverlay>();
    engine::Transform& root = rootObject.transform();

    engine::GameObject& race = scene.createObject("Race", &root);
    engine::Transform& r = race.transform();
    overlay.raceGroup = &race;
    // Score at the top left, the checkpoint clock in the middle, coins at the top right.
    sprite(scene, r, "ScorePanel", {0, 1}, {130, -44}, {220, 64}, panelColor, 16, 5);
    label(scene, r, "ScoreCaption", {0, 1}, {130, -24}, {196, 20}, 15, A::Left, true).text = "SCORE";
    overlay.score = &label(scene, r, "Score", {0, 1}, {130, -54}, {196, 40}, 32, A::Left, true);
    sprite(scene, r, "TimePanel", {0.5f, 1}, {0, -50}, {96, 76}, panelColor, 20, 5);
    overlay.time = &label(scene, r, "Time", {0.5f, 1}, {0, -50}, {90, 60}, 40, A::Center, true);
    overlay.combo = &label(scene, r, "Combo", {0.5f, 1}, {0, -118}, {160, 44}, 34, A::Center, true);
    overlay.combo->color = {1.0f, 0.85f, 0.3f, 1.0f};
    sprite(scene, r, "CoinsPanel", {1, 1}, {-100, -44}, {160, 64}, panelColor, 16, 5);
    sprite(scene, r, "CoinIcon", {1, 1}, {-150, -44}, {30, 30}, {1.0f, 0.8f, 0.15f, 1.0f}, 15, 6);
    // Right-aligned, so a growing number keeps its right edge and extends left towards the coin
    // icon.
    overlay.coins = &label(scene, r, "Coins", {1, 1}, {-88, -44}, {110, 44}, 32, A::Right, true);
    // Turbo charges along the bottom edge.
    label(scene, r, "TurboCaption", {0.5f, 0}, {0, 62}, {200, 24}, 16, A::Center, true).text = "TURBO";
    // All the pips are made up front, stacked at x 0, so a change of TurboMax during play creates
    // no objects. The first update of a race spreads them out, because shownPips starts at -1 and
    // cannot match.
    for (int i = 0; i < maxTurboPips; ++i) {
        auto& pip = sprite(scene, r, "TurboPip", {0.5f, 0}, {0, 32}, {34, 18}, pipEmpty, 6, 6);
        overlay.turboPips.push_back(&pip);
    }

    engine::GameObject& over = scene.createObject("Result", &root);
    overlay.resultGroup = &over;
    sprite(scene, over.transform(), "ResultPanel", {0.5f, 0.5f}, {0, 40}, {460, 150}, {0, 0, 0, 0.55f}, 20,
           20);
    label(scene, over.transform(), "ResultCaption", {0.5f, 0.5f}, {0, 82}, {420, 40}, 30, A::Center, true)
        .text = "TIME'S UP";
    overlay.result =
        &label(scene, over.transform(), "ResultScore", {0.5f, 0.5f}, {0, 22}, {420, 60}, 48, A::Center, true);
    // Lifts caption and score above the result panel's depth of 20. The panel itself is a child
    // too, but it has no label and is passed over.
    for (engine::Transform* child : over.transform().children())
        if (auto* l = child->gameObject().getComponent<engine::UILabel>()) l->depth = 21;
    over.setActive(false);

    // While the race is held (the pause key, the return from the background).
    engine::GameObject& held = scene.createObject("Paused", &root);
    overlay.pausedGroup = &held;
    sprite(scene, held.transform(), "PausedPanel", {0.5f, 0.5f}, {0, 110}, {360, 110}, {0, 0, 0, 0.55f}, 20,
           20);
    overlay.paused =
        &label(scene, held.transform(), "PausedText", {0.5f, 0.5f}, {0, 110}, {340, 70}, 48, A::Center, true);
    overlay.paused->text = "Paused";
    overlay.paused->depth = 21;
    held.setActive(false);
    race.setActive(false);
    return overlay;
}

int RaceOverlay::scoreValue() {
    // The lower bound is applied before rounding up: 12.3 meters give 13, and a negative distance
    // gives 0.
    return static_cast<int>(std::ceil(std::max(GameplayData::TotalMeters, 0.0f)));
}

int RaceOverlay::secondsLeft() {
    // Rounding up keeps the clock at 1 until the deadline is reached: with a CheckpointTime of 30
    // and a RaceTime of 17.2, 12.8 seconds remain and 13 is shown; at 29.9 it is still 1.
    return static_cast<int>(std::ceil(std::max(GameplayData::CheckpointTime - GameplayData::RaceTime, 0.0f)));
}

std::string RaceOverlay::comboText() {
    return GameplayData::ComboAmount > 0 ? fmt::format("x{}", GameplayData::ComboAmount) : std::string();
}

void RaceOverlay::setText(engine::UILabel& label, int& shown, int value, const char* suffix) {
    // `shown` is the number last written to this label. It starts at -1, which score and seconds
    // cannot be, so a first 0 is written too. The suffix is not compared, so a label must keep to
    // one suffix.
    if (shown == value) return;
    shown = value;
    label.text = fmt::format("{}{}", value, suffix);
}

void RaceOverlay::update() {
    using State = RaceState;
    const bool over =
        GameplayData::GameplayState == State::Dead || GameplayData::GameplayState == State::DeadEnd;
    const bool racing = GameplayData::Playing();
    if (raceGroup->activeSelf() != racing) raceGroup->setActive(racing);
    if (resultGroup->activeSelf() != over) resultGroup->setActive(over);
    const bool held = GameplayData::Pause();
    if (pausedGroup->activeSelf() != held) pausedGroup->setActive(held);
    // Stands before the return below, or the final score would stay unwritten whenever Playing()
    // is false once the race is over.
    if (over) setText(*result, shownResult, scoreValue(), " m");
    // Between races the texts and the remembered numbers stay as they are. They still agree with
    // each other, so the next race rewrites only what differs.
    if (!racing) return;

    setText(*score, shownScore, scoreValue());
    setText(*time, shownTime, secondsLeft(), "\"");
    setText(*coins, shownCoins, GameplayData::Coins);
    // Does not go through setText because a combo of 0 has to clear the text, not write a number.
    if (GameplayData::ComboAmount != shownCombo) {
        shownCombo = GameplayData::ComboAmount;
        combo->text = comboText();
    }

    // One pip per charge a turbo needs, lit as they are collected, all lit while the turbo runs.
    const int pips = std::clamp(GameplayData::TurboMax, 0, maxTurboPips);
    const int lit = GameplayData::IsTurboEnabled ? pips : std::clamp(GameplayData::TurboAmount, 0, pips);
    // The turbo flag is compared as well, because a turbo that starts with all pips lit changes
    // neither count, yet the pips must change colour.
    if (pips == shownPips && lit == shownLit && GameplayData::IsTurboEnabled == shownTurbo) return;
    shownPips = pips;
    shownLit = lit;
    shownTurbo = GameplayData::IsTurboEnabled;
    constexpr float pitch = 42.0f;
    for (int i = 0; i < maxTurboPips; ++i) {
        engine::UISprite& pip = *turboPips[static_cast<size_t>(i)];
        const bool shown = i < pips;
        if (pip.gameObject().activeSelf() != shown) pip.gameObject().setActive(shown);
        if (!shown) continue;
        // Centres the row on x 0 whatever its length: 3 pips stand at -42, 0 and 42, 4 pips at
        // -63, -21, 21 and 63. With pips 34 wide, a pitch of 42 leaves gaps of 8.
        const float x = (static_cast<float>(i) - static_cast<float>(pips - 1) * 0.5f) * pitch;
        pip.setAnchoredBox({0.5f, 0.0f}, {x, 32.0f}, {34.0f, 18.0f});
        pip.color = i < lit ? (shownTurbo ? pipTurbo : pipCharged) : pipEmpty;
    }
}

}  // namespace content
