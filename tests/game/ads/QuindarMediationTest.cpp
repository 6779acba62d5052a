// The mediation client's entry rules on a desktop: what needs a start and what makes its own,
// the logging stub's lines, the banner presets and the banner size.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/storage/LogCapture.h"
#include "game/ads/mediation/QuindarMediation.h"
#include "game/ads/mediation/QuindarMediationEvents.h"
#include "game/ads/mediation/QuindarMediationFactory.h"
#include "game/ads/mediation/QuindraMediationEditor.h"
#include "support/SceneFixture.h"

namespace {

// The client keeps its state in statics that outlive a scene, so the fixture resets it on both
// sides of each test. Without that, a start made in one test would still count in the next.
class QuindarMediationTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        // Runs before the scene exists, so that a start left behind by an earlier test is gone by
        // the time this one begins.
        QuindarMediation::reset();
        SceneFixture::SetUp();
    }
    void TearDown() override {
        // The scene goes down before the client is reset, the reverse of the order in SetUp.
        SceneFixture::TearDown();
        QuindarMediation::reset();
    }
};

// One row of the table below: the name labels a failed check, and the callable gives every entry
// the same signature whatever the client method returns.
struct EntryCall {
    const char* name;
    std::function<bool()> call;  // answers what a query answered (false for the others)
};

// The table is a function-local static, built at the first call and returned by reference. Entries
// for methods without an answer return false, so one EXPECT_FALSE fits all rows; it is a real
// check only for the is... queries.
const std::vector<EntryCall>& callsThatNeedAStart() {
    static const std::vector<EntryCall> calls = {
        {"ShowBannerWithZone",
         [] {
             QuindarMediation::ShowBannerWithZone("b", QuindarMediationBannerSettings::SMART_BOTTOM);
             return false;
         }},
        {"ShowInterstitialWithZone",
         [] {
             QuindarMediation::ShowInterstitialWithZone("main-menu");
             return false;
         }},
        {"ShowVideoRewardedWithZone",
         [] {
             QuindarMediation::ShowVideoRewardedWithZone("save-me");
             return false;
         }},
        {"isBannerReady", [] { return QuindarMediation::isBannerReady(); }},
        {"isInterstitialReady", [] { return QuindarMediation::isInterstitialReady(); }},
        {"isRewardedVideoReady", [] { return QuindarMediation::isRewardedVideoReady(); }},
        {"isAdLocationCapped", [] { return QuindarMediation::isAdLocationCapped("by-time", 1); }},
        {"SetLogging",
         [] {
             QuindarMediation::SetLogging(true);
             return false;
         }},
    };
    return calls;
}

TEST_F(QuindarMediationTest, EveryCallBeforeTheStartLogsTheRuleAndDoesNothing) {
    for (const auto& entry : callsThatNeedAStart()) {
        // A new capture for each entry, so the comparison below sees the errors of this call alone
        // and fails on a second line as well as on a missing one.
        LogCapture log;
        EXPECT_FALSE(entry.call()) << entry.name;
        EXPECT_EQ(log.errors(), std::vector<std::string>{"You must call InitWithAppHash first"})
            << entry.name;
        // A refused call must leave no platform object behind, or the entries after it would no
        // longer be tested before the start.
        EXPECT_EQ(QuindarMediation::platformObject(), nullptr) << entry.name << " made a platform object";
        EXPECT_FALSE(QuindarMediation::started());
    }
}

TEST_F(QuindarMediationTest, ConsentHidingAndTheTestStartMakeWhatTheyNeed) {
    // Unlike the calls in the table above, these work without InitWithAppHash and create the
    // platform object on demand.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"SetUserConsent", [] { QuindarMediation::SetUserConsent(false); }},
        {"HideBanner", [] { QuindarMediation::HideBanner(); }},
        {"InitTest", [] { QuindarMediation::InitTest("key"); }},
    };
    for (const auto& [name, call] : calls) {
        // Each call must do the start by itself; without this reset the object made by
        // SetUserConsent would let the other two pass.
        QuindarMediation::reset();
        LogCapture log;
        call();
        EXPECT_TRUE(log.errors().empty()) << name;
        EXPECT_TRUE(QuindarMediation::started()) << name;
        EXPECT_NE(QuindarMediation::platformObject(), nullptr) << name;
    }
}

TEST_F(QuindarMediationTest, OnTheDesktopEveryRequestLogsItsNameAndEveryQueryAnswersFalse) {
    // Capturing begins before the start, because the start's own line is the first name expected.
    LogCapture log;
    QuindarMediation::InitWithAppHash("key", nullptr, {"banner"});
    // The cast gives null for any other type. The test stops here in that case, since the names
    // expected below are those this stub logs.
    ASSERT_NE(dynamic_cast<QuindraMediationEditor*>(QuindarMediation::platformObject()), nullptr);
    QuindarMediation::ShowBannerWithZone("b", QuindarMediationBannerSettings::SMART_BOTTOM);
    QuindarMediation::ShowInterstitialWithZone("main-menu");
    QuindarMediation::ShowVideoRewardedWithZone("save-me");
    QuindarMediation::SetLogging(true);
    QuindarMediation::SetUserConsent(false);
    QuindarMediation::InitTest("key");
    QuindarMediation::HideBanner();
    // The queries have no entry in the expected list, so an info line holding just a query's name
    // would fail the comparison.
    EXPECT_FALSE(QuindarMediation::isBannerReady());
    EXPECT_FALSE(QuindarMediation::isInterstitialReady());
    EXPECT_FALSE(QuindarMediation::isRewardedVideoReady());
    EXPECT_FALSE(QuindarMediation::isAdLocationCapped("by-time", 1));
    // These are the platform object's method names, not the client's: ShowBannerWithZone arrives
    // as ShowBannerWithZoneId and HideBanner as Hide. The order is that of the calls above.
    const std::vector<std::string> expected = {"InitQuindarWithAppId",
                                               "ShowBannerWithZoneId",
                                               "ShowInterstitialWithZoneId",
                                               "ShowVideoRewardedWithZoneId",
                                               "SetLogging",
                                               "SetUserConsent",
                                               "InitTest",
                                               "Hide"};
    std::vector<std::string> names;
    // The stub logs a bare name, so a line with a space in it is some other info message and is
    // skipped. A request whose line gained a space would therefore show up as missing.
    for (const auto& line : log.lines(spdlog::level::info))
        if (line.find(' ') == std::string::npos) names.push_back(line);
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(QuindarMediationTest, TheStartMakesTheDispatcherOnce) {
    // Taken after SetUp, so the check compares the growth and does not depend on what the scene
    // already holds.
    const size_t before = scene->objectCount();
    QuindarMediation::InitWithAppHash("key", nullptr, {"banner"});
    // A second start, even with another ad format, must not add a second dispatcher object: the
    // count grows by 1, not 2.
    QuindarMediation::InitWithAppHash("key", nullptr, {"interstitial"});
    EXPECT_EQ(scene->objectCount(), before + 1);
    ASSERT_NE(scene->find("QuindarMediationEvents"), nullptr);
    // The object found by name must carry the very component that Current() returns, not just
    // share its name.
    EXPECT_EQ(QuindarMediationEvents::Current(),
              scene->find("QuindarMediationEvents")->getComponent<QuindarMediationEvents>());
}

TEST_F(QuindarMediationTest, TheBannerSizeIsZeroAfterHidingUntilTheNextShow) {
    EXPECT_EQ(QuindarMediation::bannerSize(), (QuindarMediation::BannerSize{0.0f, 0.0f}));
    // A size other than zero is set first, so that the zero read after hiding comes from
    // HideBanner and not from the initial state.
    QuindarMediation::setBannerSize(320.0f, 50.0f);
    QuindarMediation::HideBanner();
    EXPECT_EQ(QuindarMediation::bannerSize(), (QuindarMediation::BannerSize{0.0f, 0.0f}));
}

TEST(QuindarMediationBannerSettingsTest, DescriptionsGiveSizeAndPosition) {
    using Size = QuindarMediationBannerSize;
    using Position = QuindarMediationBannerPosition;
    // The first four rows pair both sizes with both positions. The row banner_top shows that
    // matching is case-sensitive: it does not give BANNER and TOP but falls back to SMART and
    // BOTTOM.
    const struct {
        const char* description;
        Size size;
        Position position;
    } cases[] = {
        {"SMART_TOP", Size::SMART, Position::TOP},     {"SMART_BOTTOM", Size::SMART, Position::BOTTOM},
        {"BANNER_TOP", Size::BANNER, Position::TOP},   {"BANNER_BOTTOM", Size::BANNER, Position::BOTTOM},
        {"banner_top", Size::SMART, Position::BOTTOM}, {"", Size::SMART, Position::BOTTOM}};
    for (const auto& c : cases) {
        const QuindarMediationBannerSettings settings(c.description);
        EXPECT_EQ(settings.size, c.size) << c.description;
        EXPECT_EQ(settings.position, c.position) << c.description;
    }
    // The ready-made presets are checked apart from the parsed descriptions: the size of one and
    // the position of another.
    EXPECT_EQ(QuindarMediationBannerSettings::BANNER_TOP.size, Size::BANNER);
    EXPECT_EQ(QuindarMediationBannerSettings::SMART_BOTTOM.position, Position::BOTTOM);
}

TEST(QuindarMediationFactoryTest, TheDesktopGetsTheLoggingStub) {
    // The returned smart pointer owns the object, and the cast below only borrows it while made is
    // in scope.
    auto made = QuindarMediationFactory::InitMediationObjects();
    EXPECT_NE(dynamic_cast<QuindraMediationEditor*>(made.get()), nullptr);
}

}  // namespace
