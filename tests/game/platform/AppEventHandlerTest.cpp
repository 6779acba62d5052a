// The app handler in a scene over scripted native services and a real store file: creation, sign-in,
// score synchronisation with the leaderboard, achievements, the back key and the flushes.
#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/NativeServicesSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/TempDir.h"
#include "game/events/EventManager.h"
#include "game/persistence/Database.h"
#include "game/platform/AppEventHandler.h"
#include "game/platform/AppEventHandlerData.h"
#include "game/platform/Bridge.h"
#include "support/SceneFixture.h"
#include "support/ScriptedNativeServices.h"

namespace {

using engine::DialogButton;
using engine::Key;
using Quindar::Bridge;

// Counts UpdateUIHighscore raises.
class HighscoreListener {
public:
    // The event is static and outlives this object, so the destructor must unsubscribe with the
    // same object and method pair.
    HighscoreListener() {
        EventManager::UpdateUIHighscore.subscribe(this, &HighscoreListener::updateUIHighscoreHandler);
    }
    ~HighscoreListener() {
        EventManager::UpdateUIHighscore.unsubscribe(this, &HighscoreListener::updateUIHighscoreHandler);
    }
    // The subscription is tied to this object's address. A copy would not be subscribed, and its
    // counter would stand still.
    HighscoreListener(const HighscoreListener&) = delete;
    HighscoreListener& operator=(const HighscoreListener&) = delete;
    void updateUIHighscoreHandler(void* /*sender*/, EventArgs& /*args*/) { ++raises; }
    int raises = 0;
};

// Runs the handler in a real scene, with the bridge leading to scripted services and Database
// writing to a store in a temporary folder. Creating the handler starts the sign-in; its answer
// arrives in a later frame and asks for the leaderboard score, whose answer in turn updates the
// saved high score, the report and the achievements. Tests therefore step frames between cause and
// check. The bridge, the store pointer, the quit request and showingLeaderboard are program-wide,
// so they are set before the scene exists and cleared after it is gone.
class AppEventHandlerTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        // If the store does not open, the ASSERT keeps the test body from running; TearDown still
        // runs.
        ASSERT_TRUE(store.open(dir.file("progress.db")));
        engine::KeyValueStore::setInstance(&store);
        Bridge::setNativeServices(&services);
        // Static, so a test before this one could have left it set, and the first sign-in here
        // would then open the leaderboard.
        AppEventHandler::showingLeaderboard = false;
        engine::Application::clearQuitRequest();
        SceneFixture::SetUp();
        scene->addSystem<engine::InputSystem>(*scene);
        scene->addSystem<engine::NativeServicesSystem>(*scene, services);
    }
    // The scene goes first, so the handler is destroyed while the bridge, services and store it
    // uses are still in place. The counts are checked next, and the global pointers are cleared
    // last, before the members they point to are destroyed.
    void TearDown() override {
        SceneFixture::TearDown();
        // Everything the handler added to the bridge went with it.
        EXPECT_EQ(Bridge::OnGameCenterAuth.handlerCount(), 0u);
        EXPECT_EQ(Bridge::OnPlayerDisconnected.handlerCount(), 0u);
        EXPECT_EQ(Bridge::OnScoreLoaded.handlerCount(), 0u);
        EXPECT_EQ(Bridge::listenerCount(Bridge::GameCenterPlayerAuthenticated), 0);
        EXPECT_EQ(Bridge::listenerCount(Bridge::PlayerDisconnected), 0);
        EXPECT_EQ(Bridge::listenerCount(Bridge::GameCenterLeaderboardScoreLoaded), 0);
        Bridge::setNativeServices(nullptr);
        engine::KeyValueStore::setInstance(nullptr);
        engine::Application::clearQuitRequest();
        AppEventHandler::showingLeaderboard = false;
    }

    // The scene owns the handler; the reference is good until its object or the scene is
    // destroyed.
    AppEventHandler& createHandler() { return scene->createObject("App").addComponent<AppEventHandler>(); }
    const std::string& board() const { return AppEventHandlerData::Instance().leaderboardIdAndroid; }
    // Press and release go into separate frames, because the handler acts on the release. The two
    // frames also deliver service answers that are due, such as a pending sign-in.
    void releaseKey(Key key) {
        engine::Input::keyEvent(key, true);
        frame();
        engine::Input::keyEvent(key, false);
        frame();
    }
    // The ids come in the order of the calls, so comparing with a list checks the order of the
    // unlocks as well.
    std::vector<std::string> unlocked() const {
        std::vector<std::string> ids;
        for (const auto& call : services.callsNamed("unlockAchievement"))
            ids.push_back(call.args[0]);
        return ids;
    }

    // Members are destroyed in reverse order: declared first, the folder outlives the store whose
    // file lies in it.
    TempDir dir;
    engine::KeyValueStore store;
    engine::ScriptedNativeServices services;
};

TEST_F(AppEventHandlerTest, CreationFixesTheFrameRateAsksForImmersiveModeAndSignsIn) {
    createHandler();
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_TRUE(services.immersiveMode());
    // Counted before any frame has run, so the request is made during creation itself.
    EXPECT_EQ(services.countOf("connect"), 1);
    EXPECT_FALSE(AppEventHandler::IsiOSorAndroid());
    EXPECT_FALSE(AppEventHandler::EnterBackground());

    frame();  // the sign-in answer arrives
    EXPECT_TRUE(AppEventHandler::IsPlayerGameCenterAuthenticated());
    const auto loads = services.callsNamed("loadPlayerCenteredScores");
    // One sign-in leads to one score request. The ASSERT also guards the index below.
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].args[0], board());
}

TEST_F(AppEventHandlerTest, APlayerAlreadyConnectedIsTreatedAsSignedInAtOnce) {
    services.setConnected(true);
    createHandler();
    // No frame is stepped here: with the connection already up, the handler must not wait for an
    // answer.
    EXPECT_EQ(services.countOf("loadPlayerCenteredScores"), 1);
    EXPECT_TRUE(Database::LoadPlayerConnected());
}

TEST_F(AppEventHandlerTest, FirstStartWithoutNetworkSavesNothingAndTheBackKeyStillWorks) {
    services.signInSucceeds = false;
    createHandler();
    frames(3);
    EXPECT_FALSE(store.hasKey("PlayerConnected"));
    // The sign-in at start leaves the count of attempts alone; only initGameCenter, tested at the
    // end, keeps it.
    EXPECT_FALSE(store.hasKey("PlayerConnectionAttemps"));
    EXPECT_EQ(services.countOf("loadPlayerCenteredScores"), 0);

    releaseKey(Key::Escape);
    EXPECT_EQ(services.openDialogs().size(), 1u);
}

TEST_F(AppEventHandlerTest, ScoresAndAchievementsFollowTheBetterOfDeviceAndLeaderboard) {
    // board without a value means the player has no entry there, which is different from an entry
    // of 0. reported without a value means no score may be submitted.
    struct Case {
        const char* what;
        float saved;
        std::optional<int64_t> board;
        float savedAfter;
        int uiRaises;
        std::optional<std::string> reported;
        std::vector<std::string> unlocked;
    };
    // The higher score wins and only the losing side is updated. Board 120000 over device 0 is
    // saved and raises the UI event once; device 220000 over board 120000 is submitted and leaves
    // the UI alone; equal scores do neither. Scores go to the board as whole numbers, cut and not
    // rounded: 500000.7 is sent as "500000" while the device keeps its fraction.
    const std::vector<Case> cases{
        {"board better", 0.0f, 120000, 120000.0f, 1, std::nullopt, {"achievement_slow"}},
        {"device better",
         220000.0f,
         120000,
         220000.0f,
         0,
         "220000",
         {"achievement_slow", "achievement_regular"}},
        {"equal",
         350000.0f,
         350000,
         350000.0f,
         0,
         std::nullopt,
         {"achievement_slow", "achievement_regular", "achievement_fast"}},
        {"both zero", 0.0f, 0, 0.0f, 0, std::nullopt, {}},
        {"fraction dropped",
         500000.7f,
         100,
         500000.7f,
         0,
         "500000",
         {"achievement_slow", "achievement_regular", "achievement_fast", "achievement_faster"}},
        {"no entry on the board", 50000.0f, std::nullopt, 50000.0f, 0, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store.deleteAll();
        services.clearCalls();
        services.playerScores.clear();
        services.setConnected(false);  // each case is a fresh launch
        if (c.board) services.playerScores[board()] = *c.board;
        // Saved before the handler exists, as a score from an earlier run would be, and before the
        // listener subscribes, so only raises caused by the synchronisation are counted.
        Database::SaveHighscore(c.saved);
        HighscoreListener listener;

        auto& object = scene->createObject("App");
        object.addComponent<AppEventHandler>();
        frames(2);  // the sign-in answer, then the score answer it asked for

        EXPECT_FLOAT_EQ(Database::LoadHighscore(), c.savedAfter);
        EXPECT_EQ(listener.raises, c.uiRaises);
        const auto reports = services.callsNamed("submitScore");
        if (c.reported) {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports[0].args, (std::vector<std::string>{board(), *c.reported}));
        } else {
            EXPECT_TRUE(reports.empty());
        }
        EXPECT_EQ(unlocked(), c.unlocked);
        if (c.uiRaises > 0) {
            EXPECT_FALSE(store.hasPendingChanges()) << "a high score from the board is flushed at once";
        }
        // Removed at once, so the next case has a single handler. A second one would react to the
        // same answers and double the calls.
        scene->destroyImmediate(object);
    }
}

TEST_F(AppEventHandlerTest, AFailedScoreLoadChangesNothing) {
    auto& handler = createHandler();
    frame();
    // Drops the calls made by creation and sign-in, so the empty list at the end speaks for the
    // failed load alone.
    services.clearCalls();
    Database::SaveHighscore(100.0f);
    HighscoreListener listener;
    // Called directly with a score far above the saved 100. If the failure flag were ignored, the
    // 90000 would be stored and the UI told.
    handler.OnScoreLoaded(false, 90000);
    EXPECT_FLOAT_EQ(Database::LoadHighscore(), 100.0f);
    EXPECT_EQ(listener.raises, 0);
    EXPECT_TRUE(services.calls().empty());
}

TEST_F(AppEventHandlerTest, EachBackKeyReleaseOpensOneQuitDialogAndOnlyYesQuits) {
    createHandler();
    frame();
    releaseKey(Key::Escape);
    ASSERT_EQ(services.openDialogs().size(), 1u);
    // A reference into the list of open dialogs, to be used only before the answer below, since an
    // answered dialog leaves the list.
    const auto& request = services.openDialogs()[0].request;
    EXPECT_EQ(request.title, "Quit");
    EXPECT_EQ(request.message, "Are you sure you want to quit app?");
    EXPECT_EQ(request.firstButton, "Yes");
    EXPECT_EQ(request.secondButton, "No");

    services.answerDialog(services.openDialogs()[0].id, DialogButton::Second);
    EXPECT_FALSE(engine::Application::quitRequested());

    releaseKey(Key::Back);
    releaseKey(Key::Escape);
    ASSERT_EQ(services.openDialogs().size(), 2u) << "no tracking of a dialog already shown";
    // Answering removes the entry, so index 0 is the older dialog here and the newer one two lines
    // further on. Closing a dialog without choosing counts as a no.
    services.answerDialog(services.openDialogs()[0].id, DialogButton::Dismissed);
    EXPECT_FALSE(engine::Application::quitRequested());
    services.answerDialog(services.openDialogs()[0].id, DialogButton::First);
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(AppEventHandlerTest, EscapeGoesBackAScreenBeforeItAsksToQuit) {
    AppEventHandler& handler = createHandler();
    // Captured by reference, so it must stay alive for as long as key releases can reach the
    // handler.
    int screensOpen = 2;  // the options over the selection
    // The result tells the handler whether the key was used up. The first release takes 2 to 1 and
    // returns true, so no dialog opens; the second finds 1, returns false, and the quit question
    // follows.
    handler.goBackOneScreen = [&screensOpen] {
        if (screensOpen == 1) return false;
        --screensOpen;
        return true;
    };
    frame();
    releaseKey(Key::Escape);
    EXPECT_EQ(screensOpen, 1);
    EXPECT_TRUE(services.openDialogs().empty());
    releaseKey(Key::Back);
    EXPECT_EQ(services.openDialogs().size(), 1u) << "nothing left to go back from: the quit question";
}

TEST_F(AppEventHandlerTest, AnAnswerAfterTheHandlerIsGoneReachesNobody) {
    auto& object = scene->createObject("App");
    object.addComponent<AppEventHandler>();
    releaseKey(Key::Escape);
    ASSERT_EQ(services.openDialogs().size(), 1u);
    // The dialog stays open after its asker is destroyed, so the answer still comes. It is the
    // button that would quit if the handler were alive.
    scene->destroyImmediate(object);
    services.answerDialog(services.openDialogs()[0].id, DialogButton::First);
    EXPECT_FALSE(engine::Application::quitRequested());
}

TEST_F(AppEventHandlerTest, SavedProgressIsFlushedOnPauseResumeAndQuit) {
    createHandler();
    frame();
    struct Case {
        const char* what;
        std::function<void(engine::Scene&)> send;
    };
    const std::vector<Case> cases{
        {"pause", [](engine::Scene& s) { s.sendApplicationPause(true); }},
        {"resume", [](engine::Scene& s) { s.sendApplicationPause(false); }},
        {"quit", [](engine::Scene& s) { s.sendApplicationQuit(); }},
    };
    for (const auto& c : cases) {
        Database::SaveLastScore(1234.0f);
        // Written straight to the store, so there is an unflushed change whatever SaveLastScore
        // does.
        store.setInt("Pending", 1);
        // Without this precondition the check after the event could pass with nothing to flush.
        ASSERT_TRUE(store.hasPendingChanges());
        c.send(*scene);
        EXPECT_FALSE(store.hasPendingChanges()) << c.what;
    }
    // Focus changes alone do not flush.
    store.setInt("Pending", 2);
    scene->sendApplicationFocus(false);
    EXPECT_TRUE(store.hasPendingChanges());
}

TEST_F(AppEventHandlerTest, SignOutIsSavedAndFlushed) {
    createHandler();
    frame();
    // Makes sure there is a saved sign-in to lose; otherwise the false below would prove nothing.
    ASSERT_TRUE(Database::LoadPlayerConnected());
    services.signOut();
    frame();
    EXPECT_FALSE(Database::LoadPlayerConnected());
    EXPECT_FALSE(store.hasPendingChanges());
}

TEST_F(AppEventHandlerTest, AgreeingToSignInForTheLeaderboardOpensItAfterSignIn) {
    // Set before creation, because the sign-in answer in the next frame is what reads it.
    AppEventHandler::showingLeaderboard = true;
    createHandler();
    frame();
    const auto shows = services.callsNamed("showLeaderboard");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].args[0], board());
    // Cleared once used, so a later sign-in does not open the leaderboard again.
    EXPECT_FALSE(AppEventHandler::showingLeaderboard);
}

TEST_F(AppEventHandlerTest, LimitedSignInStopsAskingAfterThreeDeclines) {
    // attempts is the saved count before the call and attemptsAfter the one after it. The two
    // differ by one when the player is asked and are equal when not.
    struct Case {
        bool signedInBefore;
        int attempts;
        bool asks;
        int attemptsAfter;
    };
    services.signInSucceeds = false;
    auto& handler = createHandler();
    frame();
    // A player who never signed in is asked while the count is below 3: 2 becomes 3, and at 3 or 9
    // nothing happens. One who was signed in before is asked whatever the count, so 7 becomes 8.
    for (const Case c : {Case{false, 0, true, 1}, Case{false, 2, true, 3}, Case{false, 3, false, 3},
                         Case{false, 9, false, 9}, Case{true, 7, true, 8}}) {
        Database::SavePlayerConnected(c.signedInBefore);
        Database::SavePlayerConnectionAttemps(c.attempts);
        services.clearCalls();
        // No frame runs inside the loop, so no sign-in answer can change the saved values before
        // they are checked.
        handler.initGameCenter();
        EXPECT_EQ(services.countOf("connect"), c.asks ? 1 : 0) << c.attempts;
        EXPECT_EQ(Database::LoadPlayerConnectionAttemps(), c.attemptsAfter);
        if (c.asks) {
            EXPECT_FALSE(store.hasPendingChanges()) << "the new count is flushed before asking";
        }
    }
}

}  // namespace
