// The options row as the shipped layout builds it, pressed like a player on a real store file: the
// sound switch saved and applied to the output, the leaderboard with its sign-in question, the
// publisher's page opened through the native services, and captions greyed with their button.
#include <gtest/gtest.h>

#include "content/ui/Screens.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/platform/NativeServicesSystem.h"
#include "engine/storage/LogCapture.h"  // tests/engine/storage
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "game/platform/AppEventHandler.h"
#include "game/platform/Bridge.h"
#include "game/sound/SoundManager.h"
#include "game/ui/UIGift.h"
#include "game/ui/UIManager.h"
#include "support/ScriptedNativeServices.h"
#include "support/SelectionFixture.h"

namespace {

using engine::DialogButton;
using Quindar::Bridge;

// Runs the real screens against scripted native services, which record calls and hold dialogs open
// until a test answers them. The tests press buttons by name and then read the saved data, the
// recorded calls and which objects are active.
class MenuWidgetsTest : public testing_support::SelectionFixture {
protected:
    void SetUp() override {
        SetUpWorld(2);
        // Bridge and the scene's system share one scripted object, so calls made through either
        // end up in the same record.
        Bridge::setNativeServices(&services);
        scene->addSystem<engine::NativeServicesSystem>(*scene, services);
        // This flag and the listener's pause are static, so they are set to a known state before
        // the screens are built and again in TearDown.
        AppEventHandler::showingLeaderboard = false;
        engine::AudioListener::setPause(false);
        std::vector<content::PanelLayout> layouts;
        const auto refused = content::Screens::readLayouts(layouts);
        // A layout that is refused stops here with its reason. A fatal failure in SetUp also keeps
        // the test body from running on half-built screens.
        ASSERT_FALSE(refused.has_value()) << *refused;
        content::Screens::build(*scene, layouts, screens);
        scene->createObject("SoundManager").addComponent<SoundManager>();
        screens.manager->OpenPanelSelect();
        screens.manager->OpenPanelOptions();
        frames(2);
    }
    void TearDown() override {
        SelectionFixture::TearDown();
        // The services are a member of this fixture and die with it, so the global pointer must be
        // dropped. It goes after the base TearDown, which may still switch widgets off.
        Bridge::setNativeServices(nullptr);
        engine::Application::setInternetReachableCheck({});
        AppEventHandler::showingLeaderboard = false;
        engine::AudioListener::setPause(false);
        AppEventHandlerData::Instance().accountAndroid = AppEventHandlerData::Account::Pellworth;
    }
    // Clicks and then runs one frame so that widgets can react. The ASSERT lines leave only this
    // helper, not the calling test, which goes on after a missing button.
    void press(const char* name) {
        engine::GameObject* o = screens.find(name);
        ASSERT_NE(o, nullptr) << name;
        auto* b = o->getComponent<engine::UIButton>();
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->click()) << name;
        frame();
    }
    // Reads the object's own switch, not that of its parents: a widget on a closed panel can still
    // count as shown. The name must exist, since the result of find is not checked.
    bool shown(const char* name) const { return screens.find(name)->activeSelf(); }
    // The widget's object switched off and on again, as a screen closing and opening does.
    void reopen(const char* name) {
        screens.find(name)->setActive(false);
        screens.find(name)->setActive(true);
        frame();
    }

    engine::ScriptedNativeServices services;
    content::Screens screens;
};

TEST_F(MenuWidgetsTest, TheSoundSwitchSavesSilencesAndShowsItsState) {
    // The checks below assume that sound starts switched on; each press then flips the saved
    // value, the output and the two icons together.
    ASSERT_TRUE(Database::LoadSound());
    EXPECT_TRUE(shown("soundIcon"));
    EXPECT_FALSE(shown("soundOffIcon"));
    press("bttSound");
    EXPECT_FALSE(Database::LoadSound());
    EXPECT_TRUE(engine::AudioListener::pause()) << "the whole output is paused";
    EXPECT_FALSE(shown("soundIcon"));
    EXPECT_TRUE(shown("soundOffIcon"));
    press("bttSound");
    EXPECT_TRUE(Database::LoadSound());
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_TRUE(shown("soundIcon"));
    EXPECT_FALSE(shown("soundOffIcon"));
}

TEST_F(MenuWidgetsTest, TheLeaderboardAsksToSignInFirstAndOpensForASignedInPlayer) {
    press("bttLeaderboard");
    ASSERT_EQ(services.openDialogs().size(), 1u);
    EXPECT_EQ(services.openDialogs()[0].request.title, "Leaderboard");
    EXPECT_EQ(services.openDialogs()[0].request.message,
              "You are not logged in Google Play to see the leaderboard. Do you want to login now?");
    // The second button is the no. The first, used further down, is the yes that sets the flag and
    // connects.
    services.answerDialog(services.openDialogs()[0].id, DialogButton::Second);
    frame();
    EXPECT_FALSE(AppEventHandler::showingLeaderboard) << "no leaves everything as it was";
    EXPECT_EQ(services.countOf("connect"), 0);

    press("bttLeaderboard");
    // Exactly one again, so the answered question has left the open list and did not block a new
    // one.
    ASSERT_EQ(services.openDialogs().size(), 1u);
    services.answerDialog(services.openDialogs()[0].id, DialogButton::First);
    frame();
    EXPECT_TRUE(AppEventHandler::showingLeaderboard);
    EXPECT_EQ(services.countOf("connect"), 1);

    // The saved flag alone decides that the player counts as signed in: the next press skips the
    // question and goes straight to the board.
    Database::SavePlayerConnected(true);
    services.clearCalls();
    press("bttLeaderboard");
    EXPECT_TRUE(services.openDialogs().empty());
    EXPECT_EQ(services.countOf("showLeaderboard"), 1);
}

TEST_F(MenuWidgetsTest, TheSocialButtonOpensTheAccountsPageAndRecordsTheNetwork) {
    struct Case {
        AppEventHandlerData::Account account;
        bool online;
        int opened;
    };
    // The page and the reward flag are independent. Offline, a page is still opened but the flag
    // ends false; an account without a page opens nothing, yet online its flag ends true.
    const Case cases[] = {{AppEventHandlerData::Account::Pellworth, true, 1},
                          {AppEventHandlerData::Account::Quindar, false, 1},
                          {AppEventHandlerData::Account::Corvantis, true, 0}};
    for (const Case& c : cases) {
        AppEventHandlerData::Instance().accountAndroid = c.account;
        // Captured by value, because the check outlives this round of the loop and stays installed
        // until it is replaced.
        engine::Application::setInternetReachableCheck([online = c.online] { return online; });
        // Starts from the opposite of the expected value, so the final check proves that the press
        // wrote the flag.
        screens.manager->setSocialNetworkReward(!c.online);
        services.clearCalls();
        press("bttFacebook");
        const auto opened = services.callsNamed("openURL");
        ASSERT_EQ(static_cast<int>(opened.size()), c.opened) << static_cast<int>(c.account);
        if (c.opened) {
            // Searching backwards from position 0 can match only at the start, so this tests the
            // prefix and leaves the rest of the address open.
            EXPECT_EQ(opened[0].args.at(0).rfind("https://www.facebook.com/", 0), 0u);
        }
        EXPECT_EQ(screens.manager->SocialNetworkReward(), c.online) << static_cast<int>(c.account);
    }
}

TEST_F(MenuWidgetsTest, ACaptionGreysWithItsDisabledButtonAndTurnsWhiteAgain) {
    auto* button = screens.find("bttCloseOptions")->getComponent<engine::UIButton>();
    auto* caption = screens.find("closeLabel")->getComponent<engine::UILabel>();
    auto* icon = screens.find("leaderboardIcon")->getComponent<engine::UILabel>();
    auto* board = screens.find("bttLeaderboard")->getComponent<engine::UIButton>();
    ASSERT_TRUE(button && caption && icon && board);
    // The widgets copy the state of their button during a frame, so each change needs one before
    // the colours are read.
    button->isEnabled = false;
    board->isEnabled = false;
    frame();
    EXPECT_EQ(caption->color, glm::vec4(0.6f, 0.6f, 0.6f, 1.0f));
    EXPECT_EQ(icon->color, glm::vec4(0.6f, 0.6f, 0.6f, 1.0f));
    button->isEnabled = true;
    board->isEnabled = true;
    frame();
    EXPECT_EQ(caption->color, glm::vec4(1.0f));
    EXPECT_EQ(icon->color, glm::vec4(1.0f));
}

TEST_F(MenuWidgetsTest, TheRateButtonOpensTheGamesStorePageOnlyForAPlainIdentifier) {
    struct Case {
        const char* bundleId;
        const char* opened;  // the address; empty when nothing may open
    };
    // Letters, digits, dots and underscores pass. An ampersand or a space is refused, as the
    // identifier goes into the query of the address and could add parameters of its own.
    const Case cases[] = {{"com.pellworth.slipstream",
                           "https://play.google.com/store/apps/details?id=com.pellworth.slipstream"},
                          {"com.pellworth.slip_stream2",
                           "https://play.google.com/store/apps/details?id=com.pellworth.slip_stream2"},
                          {"com.pellworth.slipstream&referrer=x", ""},
                          {"com.pellworth slipstream", ""},
                          {"", ""}};
    for (const Case& c : cases) {
        AppEventHandlerData::Instance().bundleIdAndroid = c.bundleId;
        services.clearCalls();
        // The analytics record grows over the cases, so each one is measured against the count
        // before its press.
        const int loggedBefore = logged("\"action\":\"RateUs\"");
        LogCapture log;
        press("bttRateUs");
        const auto opened = services.callsNamed("openURL");
        // Looks at the first character, so a case without an expected address takes the refusing
        // branch.
        if (*c.opened) {
            ASSERT_EQ(opened.size(), 1u) << c.bundleId;
            EXPECT_EQ(opened[0].args.at(0), c.opened);
            EXPECT_EQ(logged("\"action\":\"RateUs\""), loggedBefore + 1) << c.bundleId;
        } else {
            EXPECT_TRUE(opened.empty()) << c.bundleId;
            EXPECT_EQ(log.lines().size(), 1u) << c.bundleId << ": one line says why";
            EXPECT_EQ(logged("\"action\":\"RateUs\""), loggedBefore) << c.bundleId;
        }
    }
}

TEST_F(MenuWidgetsTest, TheMoreGamesButtonOpensThePublishersCatalogueOrHidesWithoutOne) {
    // The button belongs to the selection screen beneath the options, which SetUp left open.
    screens.manager->ClosePanelOptions();
    frame();
    ASSERT_TRUE(shown("bttCrossPromotion"));
    press("bttCrossPromotion");
    const auto opened = services.callsNamed("openURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].args.at(0), "https://play.google.com/store/apps/dev?id=Pellworth");
    EXPECT_EQ(logged("\"action\":\"CrossPromotion\",\"label\":\"Pellworth\""), 1);

    AppEventHandlerData::Instance().accountAndroid = AppEventHandlerData::Account::Corvantis;
    // The widget looks at the account when it is switched on, so the change shows only after a
    // reopening, which then hides the button again.
    reopen("bttCrossPromotion");
    EXPECT_FALSE(shown("bttCrossPromotion")) << "an account without a catalogue shows no button";
}

TEST_F(MenuWidgetsTest, AGiftWaitsAfterEveryThirdRaceAndAPressBanksItsCoinsOnce) {
    screens.manager->ClosePanelOptions();
    Database::SaveCoins(250);
    frame();
    EXPECT_FALSE(shown("bttGift")) << "a fresh save has no gift yet";
    // The gift depends on the saved race count, so tests write that count instead of running
    // races.
    Database::SaveGiftRaces(UIGift::racesPerGift - 1);
    // Reopens the surrounding area and not the button: switching bttGift itself on would make it
    // shown whatever the count says.
    reopen("giftArea");
    EXPECT_FALSE(shown("bttGift")) << "one race short";
    Database::SaveGiftRaces(UIGift::racesPerGift);
    screens.manager->OpenPanelSelect();
    frame();
    ASSERT_TRUE(shown("bttGift")) << "the selection screen shows the waiting gift";

    // The count is saved: the gift still waits after the progress file is closed and opened again.
    store.flush();
    store.close();
    ASSERT_TRUE(store.open(path));
    reopen("giftArea");
    ASSERT_TRUE(shown("bttGift"));

    press("bttGift");
    EXPECT_EQ(Database::LoadCoins(), 250 + UIGift::giftCoins);
    EXPECT_EQ(Database::LoadGiftRaces(), 0);
    EXPECT_FALSE(shown("bttGift"));
    // Written out for a gift of 100 on a balance of 250, giving 350. The coin check above follows
    // giftCoins by itself, but this text must be changed along with the constant.
    EXPECT_EQ(logged("\"category\":\"CoinsBalanceChange\",\"action\":\"Gift+100\",\"label\":\"350\""), 1);
    // The press set the race count to 0, so opening the screen again must not offer the same coins
    // twice.
    reopen("giftArea");
    EXPECT_FALSE(shown("bttGift")) << "the next gift waits for three more races";
}

}  // namespace
