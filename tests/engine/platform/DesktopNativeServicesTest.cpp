// The desktop build's native services: the offline local account, its leaderboard and achievements
// in a real store file, the dialog queue, package checks and the address opener (never launched here).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/DesktopNativeServices.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/LogCapture.h"
#include "engine/storage/TempDir.h"

namespace {

using engine::DesktopNativeServices;
using engine::DialogButton;
using engine::KeyValueStore;
using engine::LeaderboardQuery;
using engine::LeaderboardScoresResult;

// Each test drives a services object through its public calls and checks what comes back through
// signals, callbacks or queries, with saved data going to a store file in a temporary directory.
// The fixture opens that store and publishes it as the shared instance before the test body runs,
// so the services objects find it without being handed it. Signal tests connect a handler, make
// the request, call poll() and then look at what was captured. Addresses to be opened end up in
// the fixture's opened list through an injected opener. Persistence tests reopen the store between
// writing and reading.
constexpr const char* kBoard = "com.pellworth.slipstream.leaderboard.best_distance";

class DesktopNativeServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_unique<KeyValueStore>();
        // A failed open leaves SetUp before the instance is published, and GoogleTest then skips
        // the test body.
        ASSERT_TRUE(store->open(dir.file("progress.db")));
        KeyValueStore::setInstance(store.get());
    }
    void TearDown() override {
        // The instance is set from a raw pointer, so it is cleared before the store it points at
        // is destroyed.
        KeyValueStore::setInstance(nullptr);
        store.reset();
    }
    // Closes the store file and opens it again in a fresh store, as a new launch of the app does.
    void reopenStore() {
        // The old store is unpublished and destroyed before the file is opened again, so whatever
        // is read afterwards has to come from the file and not from the earlier object's memory.
        KeyValueStore::setInstance(nullptr);
        store.reset();
        store = std::make_unique<KeyValueStore>();
        ASSERT_TRUE(store->open(dir.file("progress.db")));
        KeyValueStore::setInstance(store.get());
    }
    // A services object whose opener records addresses instead of starting a browser.
    std::unique_ptr<DesktopNativeServices> makeServices(bool openerSucceeds = true) {
        // The opener captures the fixture, so a services object must not outlive it; tests hold
        // them as locals or temporaries. The address is recorded whether or not the opener then
        // reports success.
        return std::make_unique<DesktopNativeServices>([this, openerSucceeds](const std::string& address) {
            opened.push_back(address);
            return openerSucceeds;
        });
    }
    // Loads the player's scores and returns the answer delivered at the next poll.
    std::optional<LeaderboardScoresResult> loadScores(DesktopNativeServices& services,
                                                      LeaderboardQuery query = {kBoard}) {
        // Stays empty when no answer, or only a null one, has arrived by the end of the single
        // poll below.
        std::optional<LeaderboardScoresResult> answer;
        const auto id = services.scoresLoaded.connect([&](const LeaderboardScoresResult* result) {
            if (result != nullptr) answer = *result;
        });
        services.loadPlayerCenteredScores(query);
        services.poll();
        // The handler writes to a local by reference, so it has to be disconnected before
        // returning; otherwise a second load on the same services object would write to a dead
        // variable.
        services.scoresLoaded.disconnect(id);
        return answer;
    }

    // Declared before the store, so it is destroyed after it.
    TempDir dir;
    std::unique_ptr<KeyValueStore> store;
    std::vector<std::string> opened;
};

TEST_F(DesktopNativeServicesTest, SignsInOfflineAndAnswersAtTheNextPoll) {
    auto services = makeServices();
    std::vector<bool> answers;
    services->signInResult.connect([&](bool succeeded) { answers.push_back(succeeded); });

    services->connect();
    EXPECT_TRUE(services->isConnected());
    EXPECT_TRUE(answers.empty()) << "the answer must not arrive inside connect()";
    services->poll();
    // Comparing the whole list also proves that the answer came exactly once.
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(DesktopNativeServicesTest, SignOutSendsThePlayerDisconnectedNotice) {
    auto services = makeServices();
    int notices = 0;
    services->playerDisconnected.connect([&] { ++notices; });
    services->connect();
    services->signOut();
    services->poll();
    EXPECT_FALSE(services->isConnected());
    EXPECT_EQ(notices, 1);
}

TEST_F(DesktopNativeServicesTest, LeaderboardKeepsTheBestAndAnswersWithItAfterAReopen) {
    {
        auto services = makeServices();
        services->connect();
        // The best score comes third and a lower one follows, so keeping the first (1200) or the
        // last (900) would fail.
        for (const int64_t score : {1200, 800, 1500, 900})
            services->submitScore(kBoard, score);
        EXPECT_EQ(services->bestScore(kBoard), 1500);
    }
    // The first services object is already gone here, so the 1500 expected below can only come
    // from the file.
    reopenStore();

    auto services = makeServices();
    // A load while signed out still gets an answer at the poll, marked as failed and without a
    // score, even though the file holds one.
    const auto beforeSignIn = loadScores(*services);
    ASSERT_TRUE(beforeSignIn.has_value());
    EXPECT_FALSE(beforeSignIn->succeeded);
    EXPECT_FALSE(beforeSignIn->playerScore.has_value());

    services->connect();
    const auto answer = loadScores(*services);
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->succeeded);
    EXPECT_TRUE(answer->hasLeaderboard);
    EXPECT_EQ(answer->leaderboardId, kBoard);
    EXPECT_EQ(answer->playerScore, 1500);
}

TEST_F(DesktopNativeServicesTest, ScoresBeyond32BitsAreKept) {
    auto services = makeServices();
    services->connect();
    // This is above 4,294,967,295; cut to 32 bits it would come back as 705,032,704.
    services->submitScore(kBoard, 5'000'000'000LL);
    reopenStore();
    // A new services object does the reading, so the value cannot be one the first object
    // remembered. It never connects: reading the best score needs no sign-in.
    EXPECT_EQ(makeServices()->bestScore(kBoard), 5'000'000'000LL);
}

TEST_F(DesktopNativeServicesTest, ANewPlayerHasNoEntryOnTheBoard) {
    auto services = makeServices();
    services->connect();
    const auto answer = loadScores(*services);
    ASSERT_TRUE(answer.has_value());
    // Having no entry is not a failure: the load succeeds and the board exists, and only the
    // player's score is empty.
    EXPECT_TRUE(answer->succeeded);
    EXPECT_TRUE(answer->hasLeaderboard);
    EXPECT_FALSE(answer->playerScore.has_value());
}

TEST_F(DesktopNativeServicesTest, ScoresAreDroppedWhileSignedOut) {
    auto services = makeServices();
    services->submitScore(kBoard, 700);
    // The best score can be read while signed out, so an empty result here means that nothing was
    // saved.
    EXPECT_FALSE(services->bestScore(kBoard).has_value());
}

TEST_F(DesktopNativeServicesTest, ADamagedSavedBestIsLoggedAndReplacedByTheNextSubmit) {
    // The value starts with digits, so a parser that stopped at the first bad character would
    // accept it as 12. The whole text has to be a number.
    store->setString(std::string("LocalGameServices.BestScore.") + kBoard, "12ab");
    auto services = makeServices();
    LogCapture log;
    EXPECT_FALSE(services->bestScore(kBoard).has_value());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("12ab"), std::string::npos);
    services->connect();
    // 10 is lower than the 12 a partial parse would give, so it is kept only if the damaged value
    // does not count as an earlier best.
    services->submitScore(kBoard, 10);
    EXPECT_EQ(services->bestScore(kBoard), 10);
}

TEST_F(DesktopNativeServicesTest, AchievementsArePersistedAndProgressNeverDrops) {
    {
        auto services = makeServices();
        services->setAchievementProgress("achievement_regular", 40.0);
        // The lower value is ignored, which is why 40 is expected after the reopen.
        services->setAchievementProgress("achievement_regular", 20.0);
        services->unlockAchievement("achievement_slow");
        // Unlocking twice must not add a second entry; the list below holds two in all.
        services->unlockAchievement("achievement_slow");
    }
    reopenStore();

    auto services = makeServices();
    std::vector<engine::AchievementState> loaded;
    services->achievementsLoaded.connect(
        [&](const std::vector<engine::AchievementState>& list) { loaded = list; });
    services->loadAchievements();
    services->poll();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].id, "achievement_regular");
    EXPECT_FALSE(loaded[0].unlocked);
    EXPECT_DOUBLE_EQ(loaded[0].progress, 40.0);
    EXPECT_EQ(loaded[1].id, "achievement_slow");
    EXPECT_TRUE(loaded[1].unlocked);
    EXPECT_DOUBLE_EQ(loaded[1].progress, 100.0);

    // Progress past 100 unlocks the achievement without a call to unlockAchievement(), just as
    // unlocking one sets its progress to 100.
    services->setAchievementProgress("achievement_regular", 250.0);
    EXPECT_TRUE(services->achievementList()[0].unlocked);
}

TEST_F(DesktopNativeServicesTest, DialogsWaitInTheQueueUntilTheFrontendAnswersThem) {
    auto services = makeServices();
    std::vector<std::string> answers;
    services->showDialog({"Quit", "Are you sure?", "Yes", "No"}, [&](DialogButton b) {
        answers.push_back(b == DialogButton::First ? "quit:yes" : "quit:other");
    });
    services->showMessageBox("Info", "Saved", "Ok", [&] { answers.push_back("info:closed"); });
    // With no auto-answer set, polling leaves both dialogs waiting and runs neither callback.
    services->poll();

    const auto& pending = services->pendingDialogs();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].request.title, "Quit");
    EXPECT_EQ(pending[0].request.secondButton, "No");
    EXPECT_FALSE(pending[0].isMessageBox());
    EXPECT_TRUE(pending[1].isMessageBox());
    EXPECT_TRUE(answers.empty());

    // Dialogs are answered by id, because positions in the queue change as entries leave it. The
    // second one is answered first here.
    const int quitId = pending[0].id;
    const int infoId = pending[1].id;
    // Dismissing a message box still runs its closed callback.
    EXPECT_TRUE(services->answer(infoId, DialogButton::Dismissed));
    EXPECT_TRUE(services->answer(quitId, DialogButton::First));
    EXPECT_FALSE(services->answer(quitId, DialogButton::First)) << "a dialog closes once";
    // The callbacks ran in the order of the answers, not of the queue, and without another poll.
    EXPECT_EQ(answers, (std::vector<std::string>{"info:closed", "quit:yes"}));
    EXPECT_TRUE(services->pendingDialogs().empty());
}

TEST_F(DesktopNativeServicesTest, HeadlessRunsAnswerDialogsByScript) {
    auto services = makeServices();
    std::vector<DialogButton> answers;
    services->showDialog({"Quit", "?", "Yes", "No"}, [&](DialogButton b) { answers.push_back(b); });
    // The return type is spelled out because the two returns have different types, nullopt and a
    // button, from which a lambda cannot deduce one.
    services->setAutoAnswer([](const DesktopNativeServices::PendingDialog& d) -> std::optional<DialogButton> {
        // An empty result leaves the dialog in the queue for the frontend.
        if (d.request.title == "Keep") return std::nullopt;
        return DialogButton::Second;
    });
    services->showDialog({"Keep", "?", "Yes", "No"}, [&](DialogButton b) { answers.push_back(b); });
    // Installing the script answers nothing by itself. The next poll does, and it also covers the
    // dialog queued before the script was set.
    EXPECT_TRUE(answers.empty());
    services->poll();
    EXPECT_EQ(answers, std::vector<DialogButton>{DialogButton::Second});
    ASSERT_EQ(services->pendingDialogs().size(), 1u);
    EXPECT_EQ(services->pendingDialogs()[0].request.title, "Keep");
}

TEST_F(DesktopNativeServicesTest, LeaderboardViewIsAMessageWithTheBest) {
    auto services = makeServices();
    services->connect();
    services->submitScore(kBoard, 4200);
    services->showLeaderboard(kBoard);
    // The message box is queued within the call, so no poll is needed.
    ASSERT_EQ(services->pendingDialogs().size(), 1u);
    EXPECT_EQ(services->pendingDialogs()[0].request.message, "Your best: 4200");
}

TEST_F(DesktopNativeServicesTest, PackagesAreNeverInstalled) {
    auto services = makeServices();
    std::vector<std::pair<std::string, bool>> answers;
    services->packageChecked.connect(
        [&](const engine::PackageCheckResult* r) { answers.emplace_back(r->packageName, r->installed); });
    services->checkPackageInstalled("com.facebook.katana");
    services->checkPackageInstalled("com.twitter.android");
    services->poll();
    // Both requests were made before one poll; each gets its own answer, in request order.
    EXPECT_EQ(answers, (std::vector<std::pair<std::string, bool>>{{"com.facebook.katana", false},
                                                                  {"com.twitter.android", false}}));
}

TEST_F(DesktopNativeServicesTest, OpensOnlyWebAddresses) {
    struct Case {
        std::string address;
        bool opened;
    };
    // Accepted are http and https, an upper-case scheme included. Other schemes, text without a
    // scheme, the empty string and addresses holding a space or a line break are refused.
    const std::vector<Case> cases{
        {"https://pellworth.example/slipstream", true},
        {"http://pellworth.example/?q=1&r=2", true},
        {"HTTPS://Pellworth.example", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"ftp://pellworth.example", false},
        {"--help", false},
        {"", false},
        {"https://pellworth.example/a b", false},
        {"https://pellworth.example/\n--new-window", false},
    };
    for (const auto& c : cases) {
        auto services = makeServices();
        // The list belongs to the fixture and outlives each pass, so it is emptied for every case.
        opened.clear();
        LogCapture log;
        EXPECT_EQ(services->openURL(c.address), c.opened) << c.address;
        if (c.opened) {
            // The address reaches the opener unchanged; the upper-case scheme is not rewritten.
            EXPECT_EQ(opened, std::vector<std::string>{c.address});
        } else {
            // A refused address never reaches the opener and leaves one log line.
            EXPECT_TRUE(opened.empty()) << c.address;
            EXPECT_EQ(log.lines().size(), 1u) << c.address;
        }
    }
}

TEST_F(DesktopNativeServicesTest, ReportsWhenTheOpenerFails) {
    auto services = makeServices(false);
    // The address itself is acceptable, so the false result comes from the opener.
    EXPECT_FALSE(services->openURL("https://pellworth.example"));
}

TEST_F(DesktopNativeServicesTest, MailAndShareBecomeEncodedMailtoAddresses) {
    struct Case {
        engine::MailRequest mail;
        std::string address;
    };
    // Empty fields are left out together with their names. The first one present follows a
    // question mark and later ones an ampersand, so those characters are percent-encoded inside
    // values, where a space becomes %20 and a line break %0A.
    const std::vector<Case> cases{
        {{"support@pellworth.example", "Slipstream", "", ""},
         "mailto:support@pellworth.example?subject=Slipstream"},
        {{"support@pellworth.example", "Hi & bye?", "", ""},
         "mailto:support@pellworth.example?subject=Hi%20%26%20bye%3F"},
        // A recipient cannot smuggle in extra header fields.
        {{"a@b.example?cc=evil@x.example", "", "", ""}, "mailto:a@b.example%3Fcc%3Devil@x.example"},
        {{"", "Caption", "", "Line 1\nLine 2"}, "mailto:?subject=Caption&body=Line%201%0ALine%202"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopNativeServices::mailtoAddress(c.mail), c.address);

    auto services = makeServices();
    // The third field, the caption, does not appear in the address.
    services->composeMail({"support@pellworth.example", "Slipstream", "caption", "body"});
    services->share("My score", "I drove 1200 m!");
    // Both addresses reach the opener although openURL() refuses mailto, so the web-only rule does
    // not bind mail and sharing. A share has no recipient, and its title becomes the subject.
    EXPECT_EQ(opened,
              (std::vector<std::string>{"mailto:support@pellworth.example?subject=Slipstream&body=body",
                                        "mailto:?subject=My%20score&body=I%20drove%201200%20m%21"}));
}

TEST_F(DesktopNativeServicesTest, ImmersiveModeRaisesTheFullScreenRequest) {
    auto services = makeServices();
    EXPECT_FALSE(services->fullScreenRequested());
    services->enableImmersiveMode();
    EXPECT_TRUE(services->fullScreenRequested());
}

}  // namespace
