// The spreadsheet client against a real service on loopback: the start-up cycle with and without an
// offline copy, outdated copies, every fault of the service, retries and the local time-out on real
// time, the app-update drop and the periodic re-check.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/storage/LogCapture.h"
#include "support/SceneFixture.h"
#include "tests/game/remoteconfig/SpreadsheetFixture.h"

using Quindar::GoogleSpreadsheet;
using tools::Fault;

namespace {

// Shares the helpers of the tests below. A typical test prepares the cache, the shipped copy, the
// stored keys and the service first, then creates the client and asks it, because the client works
// from what it finds at that point.
class GoogleSpreadsheetTest : public testing_support::SpreadsheetFixture {
protected:
    // A caller's view of one cycle.
    struct Caller {
        // Stays empty until the data callback runs, so `has_value` doubles as the sign that the
        // caller was served. In the same way `servedAt` keeps -1 until then.
        std::optional<GoogleSpreadsheet::Data> data;
        int errors = 0;
        double servedAt = -1.0;
    };
    // Both callbacks hold `caller` by reference, so it has to outlive the cycle it is passed to.
    // The tests declare it beside the client and wait for an answer before they leave the scope.
    void ask(GoogleSpreadsheet& sheet, Caller& caller) {
        sheet.GetData(
            [this, &caller](const GoogleSpreadsheet::Data& d) {
                caller.data = d;
                caller.servedAt = now();
            },
            [&caller] { ++caller.errors; });
    }
    // Turns off the check on start and pushes the periodic one out of reach, so the requests a
    // test counts come from its own call to `GetData`.
    static GoogleSpreadsheet::Settings quiet() {
        GoogleSpreadsheet::Settings s;
        s.checkDataOnStart = false;
        s.recheckDataEachSeconds = INT_MAX;
        return s;
    }
    // Compares whole lines, prefix included, so a line that merely contains the expected words
    // does not count.
    bool logged(const LogCapture& log, const std::string& line) const {
        const auto lines = log.lines(spdlog::level::info);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// With no cached file the shipped copy is the current one, and the refused connection leaves its
// version unchecked. A failed check counts as "no update needed", hence the two False values, and
// the copy is served through the data callback and not reported as an error. The limit of 4
// seconds is also where the local time-out falls.
TEST_F(GoogleSpreadsheetTest, FirstStartOfflineServesTheShippedCopyAtOnce) {
    ship("racers", document("shipped-1"));
    service->addFault({Fault::Refuse, "", ""});
    LogCapture log;
    auto& sheet = client("racers", quiet());
    Caller caller;
    ask(sheet, caller);
    ASSERT_TRUE(runUntil([&] { return caller.data.has_value(); }, 4.0));
    EXPECT_EQ(caller.data->version, "shipped-1");
    EXPECT_LE(caller.servedAt, 4.0);
    EXPECT_TRUE(logged(log, "[GoogleSpreadsheets][racers] checking if version shipped-1 is updated"));
    EXPECT_TRUE(logged(
        log, "[GoogleSpreadsheets][racers] checked offline version mustUpdate:False forceUpdate:False"));
    EXPECT_TRUE(logged(log, "[GoogleSpreadsheets][racers] data ok"));
    EXPECT_FALSE(sheet.obtainingData);
}

// Without a cached or shipped copy there is no version to compare, so the client goes straight to
// a forced download. The answer is served and also written to the cache unchanged, character for
// character.
TEST_F(GoogleSpreadsheetTest, FirstStartOnlineDownloadsWritesTheCacheAndItsKeys) {
    serve("racers", document("v7"));
    markAppVersionCurrent("racers");
    // The answer of a version check is stored under the sheet name and the version it was about. A
    // 1 left over for v7 would mark the copy just downloaded as outdated, so the download has to
    // delete it.
    store.setInt("MustUpdateracersv7", 1);
    LogCapture log;
    auto& sheet = client("racers", quiet());
    Caller caller;
    ask(sheet, caller);
    ASSERT_TRUE(runUntil([&] { return caller.data.has_value(); }, 1.0));
    EXPECT_EQ(caller.data->version, "v7");
    EXPECT_EQ(caller.data->build, 3);
    EXPECT_EQ(cached("racers"), document("v7"));
    EXPECT_FALSE(store.hasKey("MustUpdateracersv7"));  // a fresh download clears its old answer
    EXPECT_TRUE(logged(
        log,
        "[GoogleSpreadsheets][racers] There is no valid data version to check, downloading in force mode"));
    EXPECT_TRUE(logged(log, "[GoogleSpreadsheets][racers] saved data in Temporal folder"));
    EXPECT_EQ(service->requestCount("GetData"), 1u);
    EXPECT_EQ(service->requests().front().device, sheet.GetDeviceId());
}

// The check finds v2 on the service, so the cached v1 is replaced before the caller is served.
// Both answers are stored under v1, the version that was asked about, not under the new one.
// Forced or not, the result is the same here; what differs is the `ForceUpdate` key and the
// wording in the log.
TEST_F(GoogleSpreadsheetTest, AnOutdatedCopyIsReplacedForcedOrNot) {
    for (const bool forced : {false, true}) {
        SCOPED_TRACE(forced ? "forced" : "not forced");
        // Each pass uses its own sheet name, so the cache file and the stored keys of the first
        // pass cannot decide the second.
        const std::string name = forced ? "forced" : "plain";
        cache(name, document("v1"));
        markAppVersionCurrent(name);
        serve(name, document("v2"));
        if (forced) service->addFault({Fault::ForceUpdate, name, "CheckVersion"});
        LogCapture log;
        auto& sheet = client(name, quiet());
        Caller caller;
        ask(sheet, caller);
        ASSERT_TRUE(runUntil([&] { return caller.data.has_value(); }, 1.0));
        EXPECT_EQ(caller.data->version, "v2");
        EXPECT_EQ(cached(name), document("v2"));
        EXPECT_EQ(store.getInt("MustUpdate" + name + "v1"), 1);
        EXPECT_EQ(store.getInt("ForceUpdate" + name + "v1"), forced ? 1 : 0);
        EXPECT_TRUE(logged(
            log, "[GoogleSpreadsheets][" + name +
                     "] checked online version mustUpdate:True forceUpdate:" + (forced ? "True" : "False")));
        EXPECT_TRUE(logged(log, "[GoogleSpreadsheets][" + name + "] trying to update data (" +
                                    (forced ? "forced" : "not forced") + ")"));
    }
}

// With a valid cached copy no fault reaches the caller as an error. If the check fails, v1 is kept
// without a download; if the download fails, v1 is served in its place. A single redirect and a
// short delay are no failures: they end with v2, and their empty `line` means that no error may be
// logged.
TEST_F(GoogleSpreadsheetTest, EveryServiceFaultEndsWithItsLogLineAndTheBestCopy) {
    struct Case {
        const char* name;
        Fault fault;
        const char* action;
        std::string line;  // the error line the client writes (after the prefix)
        const char* servedVersion;
    };
    const Case cases[] = {
        {"check500", Fault::Status500, "CheckVersion",
         "check online version connection error Client: HTTP 500", "v1"},
        {"checkempty", Fault::EmptyBody, "CheckVersion", "the check version response is empty", "v1"},
        {"checkbad", Fault::MalformedJson, "CheckVersion",
         "the check version json format is not correct : {\"sheets\": {oops", "v1"},
        {"get500", Fault::Status500, "GetData", "Connection error : HTTP 500", "v1"},
        {"getempty", Fault::EmptyBody, "GetData", "the data response is empty", "v1"},
        {"getbad", Fault::MalformedJson, "GetData",
         "the data json format is not correct : {\"sheets\": {oops", "v1"},
        {"getmissing", Fault::MissingKey, "GetData",
         R"(the data json format is not correct : {"sheets":{"s":{"a":1}},"version":"v2","build":3})", "v1"},
        {"getcut", Fault::TruncatedBody, "GetData", "Connection error : ", "v1"},
        {"getloop", Fault::RedirectLoop, "GetData", "Connection error : Maximum (3) redirects followed",
         "v1"},
        {"getredirect", Fault::Redirect, "GetData", "", "v2"},
        {"getdelay", Fault::Delay, "GetData", "", "v2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cache(c.name, document("v1"));
        markAppVersionCurrent(c.name);
        serve(c.name, document("v2"));
        // The fault is tied to this case's sheet name and action, so faults added for earlier
        // cases do not touch the later ones.
        service->addFault({c.fault, c.name, c.action});
        LogCapture log;
        auto& sheet = client(c.name, quiet());
        Caller caller;
        ask(sheet, caller);
        ASSERT_TRUE(runUntil([&] { return caller.data.has_value(); }, 1.0));
        EXPECT_EQ(caller.data->version, c.servedVersion);
        EXPECT_EQ(caller.errors, 0);
        const std::string prefix = std::string("[GoogleSpreadsheets][") + c.name + "] ";
        const auto errors = log.errors();
        if (std::string(c.line).empty()) {
            EXPECT_TRUE(errors.empty());
        } else if (c.fault == Fault::TruncatedBody) {
            ASSERT_EQ(errors.size(), 1u);
            // `rfind` with position 0 asks whether the text starts with the expected words. The
            // rest of the message for a cut-off body is left open, while the other faults must
            // match in full and log nothing else.
            EXPECT_EQ(errors[0].rfind(prefix + c.line, 0), 0u) << errors[0];
        } else {
            EXPECT_EQ(errors, std::vector<std::string>{prefix + c.line});
        }
        // An empty check answer adds a second line, below the error, which says that the copy at
        // hand is kept.
        if (c.fault == Fault::EmptyBody && std::string(c.action) == "CheckVersion") {
            EXPECT_TRUE(logged(log, prefix + "unable to check data version. Trusting current data state."));
        }
    }
}

// With no copy to fall back on, a failed download is tried again: at about 0, 5 and 10 seconds.
// After the third failure the error callback runs and the data callback does not. The limit of 12
// seconds leaves room for all three attempts but would not reach a start at 15.
TEST_F(GoogleSpreadsheetTest, WithoutAnyCopyThreeAttemptsFiveSecondsApartThenTheErrorCallback) {
    service->addFault({Fault::Status500, "", "GetData"});
    LogCapture log;
    auto& sheet = client("racers", quiet());
    Caller caller;
    std::vector<double> attempts;
    size_t seen = 0;
    ask(sheet, caller);
    ASSERT_TRUE(runUntil(
        [&] {
            // The condition is evaluated again and again while the test waits, so it also serves
            // as a probe: it notes the time whenever the request count has grown. That time is
            // when the growth was noticed, slightly after the request itself, which is why the
            // gaps are compared with a tolerance.
            if (service->requestCount("GetData") > seen) {
                seen = service->requestCount("GetData");
                attempts.push_back(now());
            }
            return caller.errors > 0;
        },
        12.0));
    ASSERT_EQ(attempts.size(), 3u);
    EXPECT_NEAR(attempts[1] - attempts[0], 5.0, 0.11);
    EXPECT_NEAR(attempts[2] - attempts[1], 5.0, 0.11);
    EXPECT_FALSE(caller.data.has_value());
    EXPECT_EQ(log.errors().back(), "[GoogleSpreadsheets][racers] unable to update invalid data");
    EXPECT_FALSE(sheet.obtainingData);
}

// The time-out ends the cycle for the caller but not the download. After 4 seconds the caller gets
// the cached v12 and `obtainingData` goes back to false. When v13 is complete it is written to the
// cache and announced through `onNewVersionEvent`, because the data callback has already been
// used.
TEST_F(GoogleSpreadsheetTest, TheLocalTimeOutServesTheCallerAndTheLateNewVersionReachesTheEventAndTheCache) {
    cache("racers", document("v12"));
    markAppVersionCurrent("racers");
    serve("racers", document("v13"));
    service->addFault({Fault::SlowDownload, "racers", "GetData"});
    LogCapture log;
    auto& sheet = client("racers", quiet());
    std::vector<std::string> newVersions;
    // Registered before the request, so a new version cannot slip by unseen. The list then shows
    // both that the event came and how often.
    sheet.onNewVersionEvent.push_back(
        [&](const GoogleSpreadsheet::Data& d) { newVersions.push_back(d.version); });
    Caller caller;
    ask(sheet, caller);
    // The clock runs on while the slow answer trickles in: the caller is served by the time-out.
    ASSERT_TRUE(runUntil([&] { return caller.data.has_value(); }, 5.0, false, 0.1));
    EXPECT_EQ(caller.data->version, "v12");
    EXPECT_NEAR(caller.servedAt, 4.0, 0.21);
    EXPECT_TRUE(logged(log, "[GoogleSpreadsheets][racers] connection timed out (local)"));
    EXPECT_FALSE(sheet.obtainingData);
    ASSERT_TRUE(runUntil([&] { return !newVersions.empty(); }, 30.0, false, 0.01));
    EXPECT_EQ(newVersions, std::vector<std::string>{"v13"});
    EXPECT_EQ(caller.data->version, "v12");  // the caller was served once
    EXPECT_EQ(cached("racers"), document("v13"));
}

// Callbacks belong to one cycle. The download of the first cycle ends after its caller was served,
// so it goes to the event, and the second caller is answered by the cycle it started itself.
TEST_F(GoogleSpreadsheetTest, ALateDownloadOfAnEndedCycleNeverServesTheNextCaller) {
    cache("racers", document("v12"));
    markAppVersionCurrent("racers");
    serve("racers", document("v13"));
    service->addFault({Fault::SlowDownload, "racers", "GetData"});
    auto& sheet = client("racers", quiet());
    std::vector<std::string> newVersions;
    sheet.onNewVersionEvent.push_back(
        [&](const GoogleSpreadsheet::Data& d) { newVersions.push_back(d.version); });
    Caller first, second;
    ask(sheet, first);
    ASSERT_TRUE(runUntil([&] { return first.data.has_value(); }, 5.0, false, 0.1));  // served by the time-out
    // The first cycle's slow download lands after its caller was served: it goes to the event only.
    ASSERT_TRUE(runUntil([&] { return !newVersions.empty(); }, 2.0));
    size_t eventsWhenServed = 0;
    // Called directly and not through `ask`, because the callback must record how many events had
    // been sent at the very moment the second caller was served. The count of 1 proves that the
    // late download was already dealt with. No error callback is passed, as this caller has no use
    // for one.
    sheet.GetData(
        [&](const GoogleSpreadsheet::Data& d) {
            second.data = d;
            eventsWhenServed = newVersions.size();
        },
        nullptr);
    ASSERT_TRUE(runUntil([&] { return second.data.has_value(); }, 2.0));
    EXPECT_EQ(second.data->version, "v13");
    // The first cycle's download arrived first and went to the event; the second caller got its own.
    EXPECT_EQ(eventsWhenServed, 1u);
    // Still a single entry: serving v13 to the second caller does not announce the same version
    // again.
    EXPECT_EQ(newVersions, std::vector<std::string>{"v13"});
}

// A cycle holds one pair of callbacks. Asking again while it runs replaces them, and the first
// caller then hears nothing, neither data nor an error. Code that shares a client must not wait
// for an answer that a later call may have taken over.
TEST_F(GoogleSpreadsheetTest, ALaterCallerTakesOverTheCallbacksOfARunningCycle) {
    serve("racers", document("v1"));
    auto& sheet = client("racers", quiet());
    Caller first, second;
    ask(sheet, first);
    ask(sheet, second);
    ASSERT_TRUE(runUntil([&] { return second.data.has_value(); }, 1.0));
    EXPECT_FALSE(first.data.has_value());
    EXPECT_EQ(first.errors, 0);
}

// The stored application version differs from the running one, so the cached v12 is deleted before
// it can be used and the shipped copy takes its place. The new version is then stored, so that the
// next start does not drop the cache again.
TEST_F(GoogleSpreadsheetTest, AnAppUpdateDropsTheCacheAndItsMetaFileAndTheShippedCopyServes) {
    cache("racers", document("v12"));
    // What the file contains does not matter here; it has to exist so that its removal can be
    // seen.
    writeBytes(cacheFile("racers").string() + ".meta", {1, 2, 3});
    store.setString("LastApplicationVersionracers", "0.0.0-old");
    ship("racers", document("shipped-1"));
    // The service offers the same version as the shipped copy. A newer one would be downloaded and
    // written to the cache, and the check that the cache file is gone would fail.
    serve("racers", document("shipped-1"));
    LogCapture log;
    auto& sheet = client("racers", quiet());
    Caller caller;
    ask(sheet, caller);
    ASSERT_TRUE(runUntil([&] { return caller.data.has_value(); }, 1.0));
    EXPECT_EQ(caller.data->version, "shipped-1");
    EXPECT_FALSE(std::filesystem::exists(cacheFile("racers")));
    EXPECT_FALSE(std::filesystem::exists(cacheFile("racers").string() + ".meta"));
    EXPECT_EQ(store.getString("LastApplicationVersionracers"), engine::Application::version());
    EXPECT_TRUE(logged(log,
                       "[GoogleSpreadsheets][racers] using 'refresh temp data in application update' option. "
                       "Application version change, removing temporal data."));
}

// The three bytes are too few for the serialization header. The client logs the reason and carries
// on as if there were no cache. As the service refuses connections, the data can come from nowhere
// but the shipped copy.
TEST_F(GoogleSpreadsheetTest, AnUnreadableCacheFileCountsAsAbsent) {
    writeBytes(cacheFile("racers"), {0x00, 0x01, 0x02});
    // Without this the client would take the start for an application update and delete the file
    // before trying to read it, and the expected error line would not appear.
    markAppVersionCurrent("racers");
    ship("racers", document("shipped-1"));
    service->addFault({Fault::Refuse, "", ""});
    LogCapture log;
    auto& sheet = client("racers", quiet());
    Caller caller;
    ask(sheet, caller);
    ASSERT_TRUE(runUntil([&] { return caller.data.has_value(); }, 4.0));
    EXPECT_EQ(caller.data->version, "shipped-1");
    EXPECT_EQ(log.errors().front(),
              "[GoogleSpreadsheets][racers] failed to deserialize. Reason: the data ends inside the "
              "serialization header");
}

// Nobody calls `GetData` here: the client starts its cycles by itself. Two times work together:
// every 60 seconds it looks, and a look leads to a check when the last one is at least 3600
// seconds old.
TEST_F(GoogleSpreadsheetTest, ThePeriodicCheckLooksAtCreationAndAgainWhenTheLastCheckIsOld) {
    cache("racers", document("v1"));
    markAppVersionCurrent("racers");
    serve("racers", document("v1"));
    GoogleSpreadsheet::Settings s;
    s.checkDataOnStart = false;
    s.recheckDataEachSeconds = 3600;
    s.recheckTickTime = 60.0f;
    auto& sheet = client("racers", s);
    // No stored last check: the first look at creation starts a cycle.
    ASSERT_TRUE(runUntil([&] { return service->requestCount("CheckVersion") == 1 && !sheet.isBusy(); }, 1.0));
    const std::string stored = store.getString("LastCheckracers");
    EXPECT_EQ(stored, GoogleSpreadsheet::lastCheckText(wallClock.utcTicks()));
    // Shifting right by 62 leaves the top two bits, and a result of 1 means that the mark is set
    // and the number is positive. Tick counts of this era are about 6.4e17, well under 2^62, about
    // 4.6e18, so the mark does not disturb the time itself.
    EXPECT_EQ(std::stoll(stored) >> 62, 1);  // bit 62 marks a UTC time
    // Looks an hour later on the wall but within the hour since the check: nothing.
    runUntil([] { return false; }, 61.0);
    EXPECT_EQ(service->requestCount("CheckVersion"), 1u);
    // Now the last check is old enough, but it takes the next look to notice, so the wait again
    // covers a full 60-second tick.
    wallClock.advanceSeconds(3600);
    ASSERT_TRUE(runUntil([&] { return service->requestCount("CheckVersion") == 2; }, 61.0));
}

// The device id and the version contain `&` and `=`. Unencoded, the id would end at "dev" and the
// rest would be read as a second action. The service has to receive both values exactly as they
// were stored.
TEST_F(GoogleSpreadsheetTest, QueryValuesAreEncodedAndThePassPhraseNeverReachesTheLog) {
    store.setString("GoogleSpreadsheetsUserId", "dev&action=GetSpreadsheetId");
    cache("racers", document("v1&x=1"));
    markAppVersionCurrent("racers");
    serve("racers", document("v1&x=1"));
    LogCapture log;
    auto& sheet = client("racers", quiet());
    Caller caller;
    ask(sheet, caller);
    ASSERT_TRUE(runUntil([&] { return caller.data.has_value(); }, 1.0));
    const auto seen = service->requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].action, "CheckVersion");
    EXPECT_EQ(seen[0].device, "dev&action=GetSpreadsheetId");
    EXPECT_EQ(seen[0].version, "v1&x=1");
    EXPECT_TRUE(seen[0].passAccepted);
    // The URL itself carries the pass phrase, so a log line that printed a whole URL would fail
    // the loop below, which goes through the log from trace level up.
    EXPECT_EQ(sheet.GetSpreadsheetIdUrl(),
              service->baseUrl() + "/racers?pass=" + pass +
                  "&device=dev%26action%3DGetSpreadsheetId&action=GetSpreadsheetId");
    for (const auto& line : log.lines(spdlog::level::trace))
        EXPECT_EQ(line.find(pass), std::string::npos) << line;
}

// The same client returns the newly stored id on the second call, so the id is looked up again and
// not kept from the first call.
TEST_F(GoogleSpreadsheetTest, TheDeviceIdFallsBackToTheStoredTestDevice) {
    auto& sheet = client("racers", quiet());
    const std::string id = sheet.GetDeviceId();
    EXPECT_FALSE(id.empty());
    store.setString("GoogleSpreadsheetsUserId", "AndroidTestDevice");
    EXPECT_EQ(sheet.GetDeviceId(), "AndroidTestDevice");
}

// A short text written over a long one would leave the old tail behind if the file were not
// replaced or cut. The text read back might hide such a tail, so the size on disk is compared with
// the size of the serialized text as well.
TEST_F(GoogleSpreadsheetTest, TheCacheIsWrittenWholeOverALongerOldFile) {
    auto& sheet = client("racers", quiet());
    sheet.SaveTempData(std::string(5000, 'x'));
    sheet.SaveTempData("short");
    EXPECT_EQ(cached("racers"), "short");
    EXPECT_EQ(std::filesystem::file_size(cacheFile("racers")),
              Quindar::NrbfString::serialize("short").bytes.size());
    // Counts the entries in the cache folder. This works because the test writes a single sheet; a
    // second name would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cacheFile("racers").parent_path()),
                            std::filesystem::directory_iterator{}),
              1);  // no temporary file left behind
}

}  // namespace
