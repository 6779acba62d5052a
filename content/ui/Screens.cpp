/*
 * Reads the panel layouts, builds them under one UI root and attaches the game's behaviours to the
 * widgets by name. readLayouts must run first and fill the list in the order of `files`; build
 * then creates the panels with the root switched off, wires each one, fills the UIManager with
 * pointers into them and switches the root on last. The names in the layout files are the link
 * between data and code: a behaviour whose widget is missing is mostly just not added, so renaming
 * a widget can silently drop its function.
 */
#include "content/ui/Screens.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "game/core/GameplayData.h"
#include "game/persistence/Database.h"
#include "game/ui/UIBestScores.h"
#include "game/ui/UIBrowseArrow.h"
#include "game/ui/UIBuyLocked.h"
#include "game/ui/UICrossPromotion.h"
#include "game/ui/UIGameplayLabels.h"
#include "game/ui/UIGift.h"
#include "game/ui/UILabelOnButton.h"
#include "game/ui/UILeaderboard.h"
#include "game/ui/UILoadingBar.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPanelBars.h"
#include "game/ui/UIPlay.h"
#include "game/ui/UIProgress.h"
#include "game/ui/UIQualityBar.h"
#include "game/ui/UIRaceBars.h"
#include "game/ui/UIRaceButtons.h"
#include "game/ui/UIRateUs.h"
#include "game/ui/UISaveMeTimer.h"
#include "game/ui/UIScoreLines.h"
#include "game/ui/UISelectionCoins.h"
#include "game/ui/UISocialButton.h"
#include "game/ui/UISound.h"
#include "game/ui/UISpeedParameterPanel.h"
#include "game/ui/UITestButtons.h"
#include "game/ui/UITestLevels.h"
#include "game/ui/UITurbos.h"
#include "game/ui/UIUpgrade.h"
#include "game/ui/UIUpgradeAnchor.h"
#include "game/ui/UIUpgradeCost.h"

namespace content {
namespace {

using UpgradeType = CoreConfig::UpgradeType;

// Ties one upgrade to the widget names that belong to it. The names are put together from `key`
// and `suffix`, so a new upgrade needs a row here and widgets named to match.
struct UpgradeRow {
    const char* key;  // "speed": rows "speedRow", pips "speedPip0..", button "bttUpgradeSpeed"
    const char* suffix;
    UpgradeType type;
};
constexpr std::array<UpgradeRow, 4> upgradeRows{{{"speed", "Speed", UpgradeType::Speed},
                                                 {"turbo", "Turbo", UpgradeType::Turbo},
                                                 {"combo", "Combo", UpgradeType::Combo},
                                                 {"hit", "Hit", UpgradeType::Hit}}};

// Each behaviour is added only if its widget exists. Pointers handed to a behaviour, such as the
// play button's labels, may still be null when the layout lacks them.
void wireSelectionWidgets(const BuiltPanel& p) {
    if (auto* bar = p.find("selectionCoins"))
        bar->addComponent<UISelectionCoins>().label = bar->getComponent<engine::UILabel>();
    if (auto* play = p.find("bttPlay")) {
        auto& w = play->addComponent<UIPlay>();
        w.playLb = p.find("playLb");
        w.buyLb = p.find("buyLb");
        w.buyIcon = p.find("buyIcon");
    }
    if (auto* left = p.find("bttLeft")) left->addComponent<UIBrowseArrow>().side = InputAction::Left;
    if (auto* right = p.find("bttRight")) right->addComponent<UIBrowseArrow>().side = InputAction::Right;
    if (auto* buy = p.find("bttBuyLocked")) buy->addComponent<UIBuyLocked>();
    if (auto* more = p.find("bttCrossPromotion")) more->addComponent<UICrossPromotion>();
    if (auto* gift = p.find("giftArea")) gift->addComponent<UIGift>().button = p.find("bttGift");
    if (auto* rows = p.find("upgradeRows")) rows->addComponent<UIUpgradeAnchor>();
    // For "turbo" this looks up bttUpgradeTurbo, costTurbo, turboRow, maxTurbo and turboPip0
    // onwards. Button, cost and row are independent, so a layout may have any of them without the
    // others.
    for (const UpgradeRow& r : upgradeRows) {
        const std::string key = r.key, suffix = r.suffix;
        if (auto* button = p.find("bttUpgrade" + suffix))
            button->addComponent<UIUpgrade>().upgradeType = r.type;
        if (auto* cost = p.find("cost" + suffix)) cost->addComponent<UIUpgradeCost>(r.type);
        if (auto* row = p.find(key + "Row")) {
            auto& progress = row->addComponent<UIProgress>();
            progress.upgradeType = r.type;
            progress.upgradeBtt = p.find("bttUpgrade" + suffix);
            progress.maxLb = p.find("max" + suffix);
            // Pips are counted from 0 up to the first number missing. With Pip0, Pip1 and Pip3 in
            // the layout only two bars are taken, so the numbers must have no gap; "repeat" in a
            // layout numbers its copies this way.
            for (int i = 0;; ++i) {
                auto it = p.byName.find(key + "Pip" + std::to_string(i));
                if (it == p.byName.end()) break;
                progress.bars.push_back(it->second->getComponent<engine::UISprite>());
            }
        }
    }
    const std::pair<const char*, UIQualityBar::Quality> qualities[] = {
        {"speedQualityBar", UIQualityBar::Quality::Speed},
        {"turboQualityBar", UIQualityBar::Quality::Turbo},
        {"slipstreamQualityBar", UIQualityBar::Quality::Slipstream},
        {"strengthQualityBar", UIQualityBar::Quality::Strength}};
    // The speed row also shows as a panel bar: a sheen revealed up to the same share.
    if (auto* speedPanel = p.find("speedQualityPanel")) speedPanel->addComponent<UISpeedParameterPanel>();
    for (const auto& [name, quality] : qualities)
        if (auto* bar = p.find(name)) {
            // The quality is set by hand because the same behaviour serves all four bars.
            auto& q = bar->addComponent<UIQualityBar>();
            q.quality = quality;
            q.sprite = bar->getComponent<engine::UISprite>();
        }
}

// Captions and icons right under a button grey out while it is disabled.
void greyWithButtons(const BuiltPanel& p) {
    for (const auto& [name, object] : p.byName) {
        const engine::Transform* parent = object->transform().parent();
        // Skips objects with no parent and those whose parent is not a button.
        if (!parent || !parent->gameObject().getComponent<engine::UIButton>()) continue;
        if (object->getComponent<engine::UILabel>())
            object->addComponent<UILabelOnButton>();
        else if (object->getComponent<engine::UISprite>())
            object->addComponent<UISpriteOnButton>();
    }
}

// The options row: the sound switch, the leaderboard, the rate button, the publisher's page, and
// captions and icons that grey out with their button.
void wireOptionsWidgets(const BuiltPanel& p) {
    if (auto* sound = p.find("bttSound")) {
        auto& w = sound->addComponent<UISound>();
        w.iconOn = p.find("soundIcon");
        w.iconOff = p.find("soundOffIcon");
        // Has to follow the two icon assignments, since it is the call that works with them.
        w.refresh();
    }
    if (auto* board = p.find("bttLeaderboard")) board->addComponent<UILeaderboard>();
    if (auto* page = p.find("bttFacebook")) page->addComponent<UIFacebook>();
    if (auto* rate = p.find("bttRateUs")) rate->addComponent<UIRateUs>();
    greyWithButtons(p);
}

// The local account's board: its rows of places and scores, the empty line and the back button.
UIBestScores* wireBestScores(const BuiltPanel& p) {
    if (!p.panel) return nullptr;
    auto& board = p.panel->addComponent<UIBestScores>();
    for (int i = 0;; ++i) {
        auto rank = p.byName.find("bestScoreRank" + std::to_string(i));
        auto value = p.byName.find("bestScoreValue" + std::to_string(i));
        // A row counts only if both its rank and its value exist. So `ranks` and `values` stay
        // equally long, and the same index in both means the same row.
        if (rank == p.byName.end() || value == p.byName.end()) break;
        board.ranks.push_back(rank->second->getComponent<engine::UILabel>());
        board.values.push_back(value->second->getComponent<engine::UILabel>());
    }
    board.emptyLine = p.find("bestScoresEmpty");
    board.closeButton = p.find("bttCloseBestScores");
    greyWithButtons(p);
    return &board;
}

// For behaviours that need nothing set after they are added. A missing name adds nothing.
template <class W>
void addOn(const BuiltPanel& p, const char* name) {
    if (auto* o = p.find(name)) o->addComponent<W>();
}

// The tuning column: each button and read-out hides itself unless the tuning setting shows them.
void wireTuningWidgets(const BuiltPanel& p) {
    addOn<UITestGetCoins>(p, "bttTestGetCoins");
    addOn<UITestResetUpgrades>(p, "bttTestResetUpgrades");
    addOn<UITestResetPlayers>(p, "bttTestResetPlayers");
    addOn<UITestTutorial>(p, "bttTestTutorial");
    addOn<UITestAds>(p, "bttTestAds");
    addOn<UITestTurbo>(p, "bttTestTurbo");
    addOn<UITestDead>(p, "bttTestDead");
    addOn<UITestSpeedLevel>(p, "testSpeedLevel");
    addOn<UITestTurboLevel>(p, "testTurboLevel");
    addOn<UITestComboLevel>(p, "testComboLevel");
    addOn<UITestHitLevel>(p, "testHitLevel");
    // The caption has no behaviour of its own, so it takes the setting as it stands when the
    // screens are built.
    if (auto* caption = p.find("testLevelsCaption")) caption->setActive(UITestButton::shown);
}

// A widget behaviour on the named object of a panel, with the object's own label or sprite.
template <class W>
W* addWidget(const BuiltPanel& p, const std::string& name) {
    engine::GameObject* o = p.find(name);
    if (!o) return nullptr;
    W& w = o->addComponent<W>();
    // The requires test is made at compile time: a behaviour without a `label` or `sprite` field
    // skips that line, which lets one template serve both kinds and those with neither.
    if constexpr (requires { w.label; }) w.label = o->getComponent<engine::UILabel>();
    if constexpr (requires { w.sprite; }) w.sprite = o->getComponent<engine::UISprite>();
    return &w;
}

// Collects name0, name1 and so on in order, stopping at the first missing number. The result is
// empty when there is no name0.
std::vector<engine::GameObject*> numbered(const BuiltPanel& p, const std::string& name) {
    std::vector<engine::GameObject*> out;
    for (int i = 0;; ++i) {
        auto it = p.byName.find(name + std::to_string(i));
        if (it == p.byName.end()) break;
        out.push_back(it->second);
    }
    return out;
}

// The behaviours find their own label or sprite through addWidget; only those that need a second
// object or a tween get more set here.
void wireGameplayWidgets(const BuiltPanel& p) {
    addWidget<UIGameplayScore>(p, "scoreLb");
    if (auto* time = addWidget<UIGameplayTime>(p, "timeLb")) time->turboHold = p.find("turboHold");
    addWidget<UIGameplayCoins>(p, "coinsLb");
    addWidget<UITimeBar>(p, "timeBar");
    // The tween is looked up on the same object, so the layout must give this widget a scale tween
    // for the pointer to be set. The combo number below works alike.
    if (auto* shine = addWidget<UITimeShinning>(p, "timeShinning"))
        shine->tween = shine->gameObject().getComponent<engine::TweenScale>();
    addWidget<UITurboBar>(p, "turboBarFill");
    addWidget<UIComboBar>(p, "comboBar");
    if (auto* combo = addWidget<UIComboNumber>(p, "comboLb"))
        combo->tween = combo->gameObject().getComponent<engine::TweenScale>();
    addWidget<UIDistanceBar>(p, "distanceBar");
    // A layout may draw any bar as a clipping panel instead of a fill: these names take the panel kind.
    if (p.byName.contains("timeBarPanel")) addWidget<UITimeBarPanel>(p, "timeBarPanel");
    if (p.byName.contains("turboBarPanel")) addWidget<UITurboBarPanel>(p, "turboBarPanel");
    if (p.byName.contains("comboBarPanel")) addWidget<UIComboBarPanel>(p, "comboBarPanel");
    if (p.byName.contains("distanceBarPanel")) addWidget<UIDistanceBarPanel>(p, "distanceBarPanel");
    // The marker slides from where the layout puts it to as far in from the bar's other end.
    if (engine::GameObject* o = p.find("distancePos"))
        if (const auto* marker = o->getComponent<engine::UISprite>())
            if (const auto* bar = marker->parentWidget()) {
                // Both sizes come from the absolute parts alone. They equal the real width when
                // left and right share one relative value, as a "box" placement gives them.
                const float width = bar->rightAnchor.absolute - bar->leftAnchor.absolute;
                const float size = marker->rightAnchor.absolute - marker->leftAnchor.absolute;
                const int start = static_cast<int>(marker->leftAnchor.absolute);
                // With a bar from -200 to 200 and a marker from 10 to 40, the width is 400, the
                // size 30 and the start 10, so the end is 370 - 10 = 360. There the marker's right
                // side is at 390, again 10 from the bar's end.
                o->addComponent<UIDistancePos>(start, static_cast<int>(width - size) - start);
            }
    addWidget<UICheckpointBonus>(p, "addTime");
    // The three lists are gathered by number, so the same index in each belongs to the same slot
    // as long as the layout numbers them alike.
    if (auto* slots = p.find("groupTurbos")) {
        auto& t = slots->addComponent<UITurbos>();
        t.turboEmpty = numbered(p, "turboEmpty");
        t.turboFull = numbered(p, "turboFull");
        t.turboWow = numbered(p, "turboWow");
    }
}

void wireSaveMeWidgets(const BuiltPanel& p) {
    addWidget<UITimer>(p, "saveMeTimer");
    addWidget<UITimerText>(p, "saveMeTimerText");
    if (auto* o = p.find("bttContinue")) o->addComponent<UIContinueRace>();
    if (auto* o = p.find("bttGiveUp")) o->addComponent<UILoser>();
}

// Gives each result line a function to fetch its number instead of the number itself, because the
// screens are built before a race has been run.
void wireScoreWidgets(const BuiltPanel& p) {
    const std::pair<const char*, float (*)()> lines[] = {
        {"scoreDistance", [] { return GameplayData::DistanceMeters; }},
        {"scoreCombo", [] { return GameplayData::ComboMeters; }},
        {"scoreExplosions", [] { return GameplayData::ExplosionsMeters; }},
        {"scoreTurbo", [] { return GameplayData::TurboMeters; }},
        {"lastScore", [] { return Database::LoadLastScore(); }}};
    // The lambdas capture nothing, which is what lets them be stored as plain function pointers in
    // one table.
    for (const auto& [name, value] : lines)
        if (auto* line = addWidget<UIScoreLine>(p, name)) line->value = value;
    addWidget<UIHighscore>(p, "highscore");
    addWidget<UIScoreCoins>(p, "scoreCoins");
    // Kept for the end-race button below, which needs the total; it is null when the layout has no
    // "scoreTotal".
    UIScoreTotal* total = addWidget<UIScoreTotal>(p, "scoreTotal");
    if (auto* o = p.find("bttCoinsx2")) o->addComponent<UICoinsx2>();
    if (auto* o = p.find("bttEndRace")) o->addComponent<UIEndRace>().total = total;
}

// Sets the action only if the object exists and is a button. It replaces an action set earlier
// rather than adding to it.
void onPress(engine::GameObject* o, std::function<void()> action) {
    if (auto* b = o ? o->getComponent<engine::UIButton>() : nullptr) b->onClick = std::move(action);
}

}  // namespace

// Names are unique only within one layout file, so two panels may share one. The first panel in
// this order wins; to reach a certain panel's widget, ask that panel.
engine::GameObject* Screens::find(const std::string& name) const {
    for (const BuiltPanel* p :
         {&loading, &selection, &options, &gameplay, &score, &saveMe, &overlay, &bestScores, &tuning})
        if (auto it = p->byName.find(name); it != p->byName.end()) return it->second;
    return nullptr;
}

// Closes one thing per call and tells whether it did. With the board and the options both open,
// the first call closes the board, the second the options, and a third returns false so that the
// caller can act on the press itself.
bool Screens::goBack(UIManager* ui, UIBestScores* board) {
    if (board && board->isShown()) {
        board->close();
        engine::log().info("Back: closed the best scores");
        return true;
    }
    if (!ui || !ui->IsPanelOptions()) return false;
    ui->ClosePanelOptions();
    engine::log().info("Back: closed the options");
    return true;
}

// Returns nothing on success and the error text otherwise. It stops at the first file that fails;
// the layouts read before it stay in the list, which is then too short for build to accept.
std::optional<std::string> Screens::readLayouts(std::vector<PanelLayout>& layouts,
                                                const std::filesystem::path& folder) {
    // An empty folder means the ui folder of the application's resources.
    const std::filesystem::path dir = folder.empty() ? engine::AppPaths::resource("ui") : folder;
    layouts.clear();
    for (const char* file : files) {
        auto read = PanelLayout::loadFile(dir / file);
        if (!read.ok()) return read.error;
        layouts.push_back(std::move(*read.layout));
    }
    return std::nullopt;
}

// Fills `out` with the panels, the root, the board and the manager. The panels are all built
// before any wiring, and the manager comes after the wiring because it takes its pointers from the
// finished panels.
void Screens::build(engine::Scene& scene, const std::vector<PanelLayout>& layouts, Screens& out) {
    // Layouts are matched to panels by position alone, so a list of another length is turned away
    // before anything is created, and `out` stays untouched.
    if (layouts.size() != std::size(files)) return;

    engine::GameObject& rootObject = scene.createObject("UI");
    auto& root = rootObject.addComponent<engine::UIRoot>();
    root.scaling = engine::UIScaling::FitBoth;
    root.manualWidth = virtualWidth;
    root.manualHeight = virtualHeight;
    // The widgets' fields are set while the tree is switched off; they start when it comes on.
    rootObject.setActive(false);
    // Set before the panels are built; other code takes a null root to mean that no screens exist.
    out.root = &rootObject;
    // In the order of `files`.
    BuiltPanel* panels[] = {&out.loading, &out.selection, &out.options,    &out.gameplay, &out.score,
                            &out.saveMe,  &out.overlay,   &out.bestScores, &out.tuning};
    // The loop runs over `panels` while the size check above used `files`, so a new screen has to
    // be added to both, at the same position.
    for (size_t i = 0; i < std::size(panels); ++i)
        *panels[i] = PanelBuilder::build(scene, rootObject.transform(), layouts[i]);

    wireSelectionWidgets(out.selection);
    wireOptionsWidgets(out.options);
    if (auto* bar = out.loading.find("loadingBar")) bar->addComponent<UILoadingBar>();
    wireGameplayWidgets(out.gameplay);
    wireSaveMeWidgets(out.saveMe);
    wireScoreWidgets(out.score);
    out.bestScoresBoard = wireBestScores(out.bestScores);
    wireTuningWidgets(out.tuning);
    // Switched off on its own, so it stays hidden when the root comes on at the end.
    if (out.bestScores.panel) out.bestScores.panel->setActive(false);

    const Screens& s = out;
    // This object is not put under the UI root, so switching the root off or on does not reach it.
    engine::GameObject& managerObject = scene.createObject("UIManager");
    // The function refers to `out` itself, not to a copy, so `out` must stay in place for as long
    // as the function may be called.
    out.manager = &managerObject.addComponent<UIManager>([&s](UIManager& ui) {
        ui.panelLoad = s.loading.panel;
        ui.panelSelect = s.selection.panel;
        ui.panelOptions = s.options.panel;
        ui.panelGameplay = s.gameplay.panel;
        ui.panelScore = s.score.panel;
        ui.panelSaveMe = s.saveMe.panel;
        // Widgets are asked of the panel that holds them, not through Screens::find, so an equal
        // name in another panel cannot be picked up. One that is missing leaves a null pointer in
        // the manager.
        ui.bttOptions = s.selection.find("bttOptions");
        ui.bttFacebook = s.options.find("bttFacebook");
        ui.iconLock = s.selection.find("iconLock");
        ui.iconLockShinning = s.selection.find("iconLockShinning");
        ui.backOptions = s.options.find("backOptions");
        ui.backScore = s.score.find("backScore");
        ui.backLock = s.selection.find("backLock");
        ui.bttSound = s.options.find("bttSound");
        ui.bttLeaderboard = s.options.find("bttLeaderboard");
        ui.bttRateUs = s.options.find("bttRateUs");
        ui.fadeSprite = s.overlay.get<engine::UISprite>("fadeSprite");
        ui.backResults = s.score.get<engine::UITexture>("backResults");
        ui.turboBar = s.gameplay.find("turboBar");
        ui.groupDistance = s.gameplay.find("groupDistance");
        ui.groupCombo = s.gameplay.find("groupCombo");
        ui.groupTurbos = s.gameplay.find("groupTurbos");
        ui.groupTime = s.gameplay.find("groupTime");
        ui.score = s.gameplay.find("score");
        ui.cowntDown = s.gameplay.find("cowntDown");
        ui.background = s.gameplay.find("background");
        ui.leftArrow = s.gameplay.find("leftArrow");
        ui.rightArrow = s.gameplay.find("rightArrow");
        ui.leftArrowHighlight = s.gameplay.find("leftArrowHighlight");
        ui.rightArrowHighlight = s.gameplay.find("rightArrowHighlight");
        ui.leftHand = s.gameplay.find("leftHand");
        // The arrows at the bottom corners flash at each lane change, so a tap reads as taken.
        if (auto* t = s.gameplay.get<engine::TweenScale>("feedbackLeft"))
            ui.leftArrowsTweenScale.push_back(t);
        // One widget may carry both a scale and a colour tween, and each goes to its own list. The
        // null tests keep empty entries out, so the lists may differ in length.
        if (auto* t = s.gameplay.get<engine::TweenColor>("feedbackLeft"))
            ui.leftArrowsTweenColor.push_back(t);
        if (auto* t = s.gameplay.get<engine::TweenScale>("feedbackRight"))
            ui.rightArrowsTweenScale.push_back(t);
        if (auto* t = s.gameplay.get<engine::TweenColor>("feedbackRight"))
            ui.rightArrowsTweenColor.push_back(t);
        ui.rightHand = s.gameplay.find("rightHand");
        ui.addScore = s.gameplay.get<engine::UILabel>("addScore");
        ui.addTime = s.gameplay.get<engine::UILabel>("addTime");
        // The label and its position tween sit on the same widget, so "addScore" and "addTime" are
        // each looked up twice, once for each component.
        ui.addScoreTweenPos = s.gameplay.get<engine::TweenPosition>("addScore");
        ui.addTimeTweenPos = s.gameplay.get<engine::TweenPosition>("addTime");
        ui.coins = s.gameplay.get<engine::UILabel>("coinsLb");
        ui.coinsIcon = s.gameplay.find("coinsIcon");
        ui.newHighScore = s.score.find("newHighScore");
        // The title drops in and the three result lines slide in one after the other.
        for (const char* name : {"title", "line1", "line2", "line3"})
            if (auto* t = s.score.get<engine::TweenPosition>(name)) ui.scoreTweenPos.push_back(t);
        // Unlike the position tweens above, which are skipped when missing, these four are set
        // directly and may be null.
        ui.titleTC = s.score.get<engine::TweenColor>("title");
        ui.line1TC = s.score.get<engine::TweenColor>("line1");
        ui.line2TC = s.score.get<engine::TweenColor>("line2");
        ui.line3TC = s.score.get<engine::TweenColor>("line3");
    });
    // A local pointer, so the button actions hold the manager's address by value and do not depend
    // on `out`.
    UIManager* ui = out.manager;
    onPress(out.selection.find("bttOptions"), [ui] { ui->OpenPanelOptions(); });
    onPress(out.options.find("bttCloseOptions"), [ui] { ui->ClosePanelOptions(); });
    // Comes last, once the behaviours, the manager's pointers and the button actions are in place,
    // since this is what starts the widgets.
    rootObject.setActive(true);
}

}  // namespace content
