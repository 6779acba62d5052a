// The bridge: named events reach the callback slots only once listened to, answers keep their shapes,
// and every operation reaches the native services with the right arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "engine/storage/LogCapture.h"
#include "game/platform/BridgeFixture.h"

namespace {

using Quindar::Bridge;

using BridgeTest = BridgeFixture;

// Drives the static bridge against scripted services that record each call and deliver sign-in,
// sign-out and package answers at poll(). A typical test registers an event name, adds a handler
// to the matching slot, calls an operation or emits a native signal, polls, and compares what the
// handler received. Both the name and the handler are needed, since a slot hears nothing until its
// event is registered. Listeners, slots and the services pointer are static and outlive a test, so
// the fixture's teardown has to empty them.
TEST_F(BridgeTest, SignInResultsReachHandlersOfARegisteredListener) {
    for (const bool succeeds : {true, false}) {
        services.signInSucceeds = succeeds;
        Bridge::addEventListener("GAME_CENTER_PLAYER_AUTHENTICATED");
        std::vector<bool> answers;
        const auto token = Bridge::OnGameCenterAuth.add([&](bool ok) { answers.push_back(ok); });

        LogCapture log;
        Bridge::initGameCenterManager();
        const auto infoLines = log.lines(spdlog::level::info);
        EXPECT_NE(std::find(infoLines.begin(), infoLines.end(), "Bridge.InitGameCenter"), infoLines.end());
        EXPECT_TRUE(answers.empty()) << "answers arrive later, on the main thread";
        services.poll();
        EXPECT_EQ(answers, std::vector<bool>{succeeds});
        EXPECT_EQ(Bridge::IsPlayerConnected(), succeeds);

        // Both removals matter to the second pass. A leftover handler would write into the first
        // pass's destroyed vector, and a leftover registration would deliver the second answer
        // twice.
        Bridge::OnGameCenterAuth.remove(token);
        Bridge::removeEventListener("GAME_CENTER_PLAYER_AUTHENTICATED");
        // The succeeding pass leaves the player connected, so this puts the state back before the
        // failing pass checks for false.
        services.setConnected(false);
    }
}

TEST_F(BridgeTest, WithoutAListenerNoAnswerReachesTheSlot) {
    int answers = 0;
    Bridge::OnGameCenterAuth.add([&](bool) { ++answers; });
    Bridge::initGameCenterManager();
    // Polling makes the zero meaningful: the answer has been delivered and dropped, not merely
    // left waiting.
    services.poll();
    EXPECT_EQ(answers, 0);
}

// Registrations are counted, not merged. With two registrations and one handler, a single sign-in
// gives 2 calls. After one removal the next sign-in adds 1, for a total of 3.
TEST_F(BridgeTest, EachRegistrationDeliversOnceAndRemovalTakesOneAway) {
    int answers = 0;
    Bridge::OnGameCenterAuth.add([&](bool) { ++answers; });
    Bridge::addEventListener(Bridge::GameCenterPlayerAuthenticated);
    Bridge::addEventListener(Bridge::GameCenterPlayerAuthenticated);
    Bridge::initGameCenterManager();
    services.poll();
    EXPECT_EQ(answers, 2);

    Bridge::removeEventListener(Bridge::GameCenterPlayerAuthenticated);
    Bridge::initGameCenterManager();
    services.poll();
    EXPECT_EQ(answers, 3);
}

// Names are matched exactly, so the lower-case spelling of a forwarded event and the empty string
// count as unknown, just like real events that the bridge does not forward.
TEST_F(BridgeTest, NamesTheBridgeDoesNotForwardChangeNothing) {
    for (const char* name :
         {"APPLICATION_DID_BECOME_ACTIVE", "APPLICATION_DID_ENTER_BACKGROUND",
          "APPLICATION_WILL_RESIGN_ACTIVE", "GAME_CENTER_ACHIEVEMENTS_LOADED", "LOCAL_NOTIFICATION_RECEIVED",
          "DEVICE_TOKEN_RECEIVED", "REMOTE_NOTIFICATION_RECEIVED", "game_center_player_authenticated", "",
          "NO_SUCH_EVENT"}) {
        Bridge::addEventListener(name);
        EXPECT_EQ(Bridge::listenerCount(name), 0) << name;
        // Removing a name that was never registered must also be harmless; the connection counts
        // below are taken after it.
        Bridge::removeEventListener(name);
    }
    // The bridge connects to a native signal only for a registered event, so zero connections show
    // that none of the names slipped through to a signal.
    EXPECT_EQ(services.signInResult.connectionCount(), 0u);
    EXPECT_EQ(services.playerDisconnected.connectionCount(), 0u);
    EXPECT_EQ(services.scoresLoaded.connectionCount(), 0u);
    EXPECT_EQ(services.packageChecked.connectionCount(), 0u);
}

// The success flag is passed on and is not a condition: a failed load that still has an entry
// reaches the slot with false. What stops an answer is a null result, a missing board or a missing
// score.
TEST_F(BridgeTest, ScoreListsForwardOnlyWhenTheResultTheBoardAndTheEntryExist) {
    struct Case {
        const char* what;
        std::optional<engine::LeaderboardScoresResult> result;
        // An empty value means the handler must not run at all, which differs from running with
        // false or with zero.
        std::optional<std::pair<bool, int32_t>> forwarded;
    };
    auto result = [](bool succeeded, bool board, std::optional<int64_t> score) {
        return engine::LeaderboardScoresResult{succeeded, "lb", board, score};
    };
    // The 64-bit score is cut to its low 32 bits. 4294967296 + 7 arrives as 7, and 0x80000000,
    // which is 2147483648, arrives as -2147483648.
    const std::vector<Case> cases{
        {"no result", std::nullopt, std::nullopt},
        {"no leaderboard", result(true, false, 10), std::nullopt},
        {"no player entry", result(true, true, std::nullopt), std::nullopt},
        {"an entry", result(true, true, 4321), std::pair{true, 4321}},
        {"a failed load with an entry", result(false, true, 77), std::pair{false, 77}},
        {"a score beyond 32 bits keeps its low bits", result(true, true, (int64_t{1} << 32) + 7),
         std::pair{true, 7}},
        {"bit 31 set", result(true, true, int64_t{0x80000000}), std::pair{true, INT32_MIN}},
    };
    Bridge::addEventListener(Bridge::GameCenterLeaderboardScoreLoaded);
    for (const auto& c : cases) {
        std::optional<std::pair<bool, int32_t>> got;
        const auto token = Bridge::OnScoreLoaded.add([&](bool ok, int32_t score) {
            got = std::pair{ok, score};
        });
        // The signal carries a pointer, and the handler sees the result through it during emit;
        // null stands for an answer without a result.
        services.scoresLoaded.emit(c.result ? &*c.result : nullptr);
        EXPECT_EQ(got, c.forwarded) << c.what;
        // The handler refers to this pass's local variable, so it must go before the next pass
        // begins.
        Bridge::OnScoreLoaded.remove(token);
    }
}

TEST_F(BridgeTest, LoadsTheAllTimeGlobalEntryAroundThePlayer) {
    Bridge::loadCurrentPlayerScore("lb");
    const auto calls = services.callsNamed("loadPlayerCenteredScores");
    // Stops the test here if nothing was recorded, because indexing an empty list below would be
    // undefined behaviour.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"lb", "AllTime", "Public", "1"}));
}

TEST_F(BridgeTest, PackageAnswersArriveInOrderWithTheirNames) {
    // Just the second of the three packages asked about is installed, so an answer paired with the
    // wrong name or delivered out of order fails the comparison.
    services.installedPackages = {"com.twitter.android"};
    Bridge::addEventListener(Bridge::PackageInstalled);
    std::vector<std::pair<std::string, bool>> answers;
    Bridge::OnPackageInstalled.add(
        [&](const std::string& name, bool installed) { answers.emplace_back(name, installed); });
    for (const char* package : {"com.facebook.katana", "com.twitter.android", "com.google.android.apps.plus"})
        Bridge::CheckIsPackageInstalled(package);
    services.packageChecked.emit(nullptr);  // a check without a result is dropped
    services.poll();
    EXPECT_EQ(answers, (std::vector<std::pair<std::string, bool>>{{"com.facebook.katana", false},
                                                                  {"com.twitter.android", true},
                                                                  {"com.google.android.apps.plus", false}}));
}

TEST_F(BridgeTest, SignOutNoticeReachesTheSlot) {
    Bridge::addEventListener(Bridge::PlayerDisconnected);
    int notices = 0;
    Bridge::OnPlayerDisconnected.add([&] { ++notices; });
    services.signOut();
    services.poll();
    EXPECT_EQ(notices, 1);
}

TEST_F(BridgeTest, OperationsReachTheNativeServices) {
    struct Case {
        std::function<void()> call;
        std::string name;
        std::vector<std::string> args;
    };
    // Argument order changes on the way through. reportScore takes the score first, but the
    // service gets the board first; sendMail takes the subject first, but the service gets the
    // address first and two empty strings at the end. The score 123456789012 does not fit in 32
    // bits, so it also shows that reporting keeps the full 64-bit value, unlike the loaded score.
    const std::vector<Case> cases{
        {[] { Bridge::reportScore(123456789012LL, "lb"); }, "submitScore", {"lb", "123456789012"}},
        {[] { Bridge::showLeaderboard("lb"); }, "showLeaderboard", {"lb"}},
        {[] { Bridge::showLeaderboards(); }, "showAllLeaderboards", {}},
        {[] { Bridge::ShowAchievements(); }, "showAchievements", {}},
        {[] { Bridge::UnlockAchievement("achievement_fast"); }, "unlockAchievement", {"achievement_fast"}},
        {[] { Bridge::openUrl("https://pellworth.example"); }, "openURL", {"https://pellworth.example"}},
        {[] { Bridge::viewStoreProduct("https://store.example/app"); },
         "openURL",
         {"https://store.example/app"}},
        {[] { Bridge::sendMail("Feedback", "support@pellworth.example"); },
         "composeMail",
         {"support@pellworth.example", "Feedback", "", ""}},
        {[] { Bridge::startShareIntent("Slipstream", "Beat me!"); }, "share", {"Slipstream", "Beat me!"}},
        {[] { Bridge::EnableImmersiveMode(); }, "enableImmersiveMode", {}},
        {[] { Bridge::showMessage("Oops", "No network"); }, "showDialog", {"Oops", "No network", "Ok", ""}},
    };
    for (const auto& c : cases) {
        // Clearing before each case lets the size check prove that one operation makes exactly one
        // native call.
        services.clearCalls();
        c.call();
        ASSERT_EQ(services.calls().size(), 1u) << c.name;
        EXPECT_EQ(services.calls()[0].name, c.name);
        EXPECT_EQ(services.calls()[0].args, c.args) << c.name;
    }
}

TEST_F(BridgeTest, EmptyHooksCallNothing) {
    Bridge::LoadAchievements();
    Bridge::RegisterAchievement("a");
    Bridge::ResetAchievements();
    Bridge::showAppRating();
    Bridge::RegisterForRemoteNotifications();
    Bridge::startSessionGoogleAnalytics();
    Bridge::StopSessionGoogleAnalytics();
    Bridge::sendPendingEvents();
    // One check after all the hooks is enough, since any of them reaching the services would have
    // left a recorded call.
    EXPECT_TRUE(services.calls().empty());
    EXPECT_EQ(Bridge::UserId(), "");
}

// Registrations belong to the bridge, not to the services object. Changing services disconnects
// from the old signals and connects to the new ones, while the handlers in the slots stay as they
// are.
TEST_F(BridgeTest, ListenersMoveOverWhenTheServicesChange) {
    Bridge::addEventListener(Bridge::GameCenterPlayerAuthenticated);
    int answers = 0;
    Bridge::OnGameCenterAuth.add([&](bool) { ++answers; });

    engine::ScriptedNativeServices other;
    Bridge::setNativeServices(&other);
    EXPECT_EQ(services.signInResult.connectionCount(), 0u);
    EXPECT_EQ(other.signInResult.connectionCount(), 1u);
    Bridge::initGameCenterManager();
    other.poll();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(services.countOf("connect"), 0);

    // Must happen before the test ends: the local services object is destroyed before TearDown
    // runs, and the bridge would still be pointing at it.
    Bridge::setNativeServices(&services);
    EXPECT_EQ(other.signInResult.connectionCount(), 0u);
}

TEST_F(BridgeTest, WithoutServicesEveryOperationDoesNothingAndSaysSoOnce) {
    Bridge::setNativeServices(nullptr);
    // Capture starts after the services are taken away, so anything logged by the switch itself is
    // not counted.
    LogCapture log;
    Bridge::initGameCenterManager();
    Bridge::reportScore(5, "lb");
    Bridge::openUrl("https://pellworth.example");
    EXPECT_FALSE(Bridge::IsPlayerConnected());
    // Four operations ran without services, yet they share a single log line.
    EXPECT_EQ(log.lines().size(), 1u);
    Bridge::setNativeServices(&services);
    // Calls made while there were no services are dropped, not kept and replayed once services
    // return.
    EXPECT_TRUE(services.calls().empty());
}

TEST_F(BridgeTest, UnixTimeIsFlooredToWholeUnits) {
    const double seconds = Bridge::secondsFromUnixStartUntillNow();
    const double milliseconds = Bridge::milisecondsFromUnixStartUntillNow();
    EXPECT_EQ(seconds, std::floor(seconds));
    EXPECT_EQ(milliseconds, std::floor(milliseconds));
    EXPECT_GT(seconds, 1.7e9);  // after 2023
    // The two clock reads happen one after the other and each is floored to its own unit. At 10.9
    // s they could give 10 and 10900, a gap of 0.9, so the tolerance leaves room for that and for
    // a short delay between them.
    EXPECT_NEAR(milliseconds / 1000.0, seconds, 2.0);
}

TEST_F(BridgeTest, DesktopIsNeitherAPhoneNorAnEditor) {
    EXPECT_FALSE(Bridge::isiOSOrAndroid());
    EXPECT_FALSE(Bridge::isEditor());
    // The combined flag has to be false when both of its parts are.
    EXPECT_FALSE(Bridge::isiOSOrAndroidOrEditor());
}

}  // namespace
