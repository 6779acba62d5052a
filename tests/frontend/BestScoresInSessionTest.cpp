// The leaderboard button of the game as it ships, on the desktop's local game-services account:
// the best races show in the game's own panel (not a message box), best first, with the account's
// own best, kept in the real progress file across starts; its back button, or Escape, closes it and leaves
// the options open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app/AppPaths.h"
#include "engine/input/Input.h"
#include "engine/storage/TempDir.h"  // tests/engine/storage
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"
#include "frontend/GameSession.h"
#include "game/core/GameplayData.h"
#include "game/persistence/Database.h"
#include "game/platform/AppEventHandlerData.h"
#include "game/platform/Bridge.h"
#include "game/ui/UIBestScores.h"
#include "game/ui/UIManager.h"

namespace {

const std::filesystem::path shippedBestScoresScene =
    std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) / "scene.json";
constexpr int screenW = 1280, screenH = 720;

class BestScoresInSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousDataDir = engine::AppPaths::dataDir();
        engine::AppPaths::setDataDir(dir.path());
        GameplayData::reset();
        engine::Input::reset();
        engine::Input::setScreenSize(screenW, screenH);
    }
    void TearDown() override {
        engine::Input::reset();
        GameplayData::reset();
        engine::AppPaths::setDataDir(previousDataDir);
    }

    // A session on the shipped data, run until the selection screen is up.
    void start() {
        session = std::make_unique<frontend::GameSession>(clock);
        ASSERT_FALSE(session->start({shippedBestScoresScene, false}).has_value());
        const content::Screens& screens = session->race().screens;
        for (int i = 0;
             i < 1200 && (!screens.manager->IsPanelSelect() || screens.loading.panel->activeSelf()); ++i)
            frame();
        ASSERT_TRUE(screens.manager->IsPanelSelect());
        ASSERT_FALSE(screens.loading.panel->activeSelf()) << "the loading panel is gone";
        frame();
    }
    void frame() {
        clock.advance(1.0 / 60.0);
        session->runFrame();
    }
    // A click at the centre of the named widget, through the input a mouse gives.
    void click(const char* name) {
        engine::GameObject* o = session->race().screens.find(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(o->activeInHierarchy()) << name;
        const auto* widget = o->getComponent<engine::UIWidget>();
        ASSERT_NE(widget, nullptr) << name;
        const glm::vec2 at = widget->rect(screenW, screenH).center() * widget->root()->pixelScale(screenH);
        engine::Input::touchBegan(0, at);
        frame();
        engine::Input::touchEnded(0, at);
        frame();
    }
    std::string text(const std::string& name) const {
        const engine::GameObject* o = session->race().screens.find(name);
        const auto* label = o ? o->getComponent<engine::UILabel>() : nullptr;
        return label ? label->text : "(no label " + name + ")";
    }
    UIBestScores& board() const { return *session->race().screens.bestScoresBoard; }

    TempDir dir;
    std::filesystem::path previousDataDir;
    engine::VirtualClock clock;
    std::unique_ptr<frontend::GameSession> session;
};

TEST_F(BestScoresInSessionTest, TheLeaderboardButtonShowsTheBestRacesInTheGamesOwnPanel) {
    start();
    ASSERT_TRUE(Quindar::Bridge::IsPlayerConnected()) << "the local account signs in at start";
    // Races finished on this save, and an older best the local account holds from before they were kept.
    for (const float total : {4200.0f, 980.0f, 7777.0f, 4200.0f})
        Database::SaveBestRace(total);
    Quindar::Bridge::reportScore(13050, AppEventHandlerData::Instance().leaderboardIdAndroid);

    click("bttOptions");
    ASSERT_TRUE(session->race().screens.manager->IsPanelOptions());
    click("bttLeaderboard");
    ASSERT_TRUE(board().isShown());
    EXPECT_TRUE(session->services().pendingDialogs().empty()) << "no message box on the desktop";
    const char* ranks[] = {"1.", "2.", "3.", "4.", ""};
    const char* values[] = {"13050 m", "7777 m", "4200 m", "980 m", ""};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(text("bestScoreRank" + std::to_string(i)), ranks[i]) << i;
        EXPECT_EQ(text("bestScoreValue" + std::to_string(i)), values[i]) << i;
    }
    EXPECT_FALSE(session->race().screens.find("bestScoresEmpty")->activeSelf());

    click("bttCloseBestScores");
    EXPECT_FALSE(board().isShown());
    EXPECT_TRUE(session->race().screens.manager->IsPanelOptions()) << "back one screen only";

    // The next start reads the same board back from the progress file.
    session.reset();
    start();
    click("bttOptions");
    click("bttLeaderboard");
    ASSERT_TRUE(board().isShown());
    EXPECT_EQ(text("bestScoreValue0"), "13050 m");
    EXPECT_EQ(text("bestScoreValue3"), "980 m");
}

TEST_F(BestScoresInSessionTest, WithoutARaceThePanelSaysSoAndEscapeClosesItFirst) {
    start();
    click("bttOptions");
    click("bttLeaderboard");
    ASSERT_TRUE(board().isShown());
    EXPECT_TRUE(session->race().screens.find("bestScoresEmpty")->activeSelf());
    EXPECT_EQ(text("bestScoreValue0"), "");

    engine::Input::keyEvent(engine::Key::Escape, true);
    frame();
    engine::Input::keyEvent(engine::Key::Escape, false);
    frame();
    EXPECT_FALSE(board().isShown());
    EXPECT_TRUE(session->race().screens.manager->IsPanelOptions());
    EXPECT_TRUE(session->services().pendingDialogs().empty()) << "no quit question yet";
}

}  // namespace
