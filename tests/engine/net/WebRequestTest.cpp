// Web requests against a real server on loopback: the limits every transfer runs under, and the
// encoding that keeps outside values inside their query field.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/app/TemporaryFolder.h"
#include "engine/net/UrlQuery.h"
#include "engine/net/WebRequest.h"
#include "tools/sheet-service/SheetService.h"

namespace {

// Requests go to a small HTTP service started on loopback for each test, and the tests poll a
// request until it is done before reading its result. Faults added to the service make a transfer
// slow, redirect without end or fail. The served document has to be written before the service
// starts. This pass phrase goes both to the service and into url(), so the two agree. The query
// string checks at the end use no server.
constexpr const char* pass = "webrequesttestpassphras";

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root.path() / "served");
        // The 5000 letters put the answer well above the 1000-byte cap tested below. The temporary
        // stream closes the file at the end of the statement, so it is complete when the service
        // starts.
        std::ofstream(root.path() / "served" / "doc.json")
            << R"({"sheets":{"s":{"a":")" << std::string(5000, 'x')
            << R"("}},"version":"v1","build":1,"buildDate":"2026-12-24T00:00:00Z"})";
        // 800 ms is longer than the 200 ms time-out tested below, and 3000 ms is longer than the
        // 100 ms sleep plus the 2 s allowed after an abort.
        service.emplace(tools::SheetService::Options{
            .folder = root.path() / "served", .passPhrase = pass, .delayMs = 800, .slowDownloadMs = 3000});
        std::string error;
        ASSERT_TRUE(service->start(error)) << error;
    }
    std::string url(const char* action = "GetData") const {
        return service->baseUrl() + "/doc?pass=" + pass + "&device=d&action=" + action;
    }
    static void wait(const engine::WebRequest& request) {
        // The limit keeps a transfer that never ends from holding up the whole run.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!request.isDone() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // A failed ASSERT leaves only this function, so the calling test still goes on to its own
        // checks.
        ASSERT_TRUE(request.isDone());
    }

    // Members are destroyed in reverse order, so the service goes first and the folder it serves
    // from outlives it.
    engine::TemporaryFolder root{"slipstream-web"};
    std::optional<tools::SheetService> service;
};

TEST_F(WebRequestTest, AGetReturnsStatusAndBodyWithoutBlockingTheCaller) {
    auto request = engine::WebRequest::get(url());
    EXPECT_FALSE(request->isDone());  // the transfer runs on the worker
    wait(*request);
    EXPECT_FALSE(request->hasError()) << request->error();
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->text().substr(0, 10), R"({"sheets":)");
}

TEST_F(WebRequestTest, EveryLimitEndsTheTransferWithItsError) {
    struct Case {
        const char* what;
        std::optional<tools::Fault> fault;
        engine::WebRequestOptions options;
        std::string errorStart;
    };
    const Case cases[] = {
        {"size cap", std::nullopt, {.maxBodyBytes = 1000}, "the answer is larger than 1000 bytes"},
        {"total time-out", tools::Fault::Delay, {.totalTimeoutMs = 200}, "Operation timed out after"},
        {"redirects", tools::Fault::RedirectLoop, {.maxRedirects = 2}, "Maximum (2) redirects followed"},
        {"HTTP status", tools::Fault::Status500, {}, "HTTP 500"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a fault added for the one before cannot shape this result.
        service->clearFaults();
        if (c.fault) service->addFault({*c.fault, "", ""});
        auto request = engine::WebRequest::get(url(), c.options);
        wait(*request);
        // Only the start is compared, because curl's time-out message goes on with the measured
        // milliseconds.
        EXPECT_EQ(request->error().rfind(c.errorStart, 0), 0u) << c.what << ": " << request->error();
        // The text must be empty even where part of an answer had arrived, as when the size cap is
        // hit.
        EXPECT_TRUE(request->text().empty()) << c.what;
    }
}

TEST_F(WebRequestTest, AnAbortedTransferEndsSoon) {
    service->addFault({tools::Fault::SlowDownload, "", ""});
    auto request = engine::WebRequest::get(url());
    // Gives the transfer time to get under way, so that abort() meets one in progress.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = std::chrono::steady_clock::now();
    request->abort();
    wait(*request);
    EXPECT_EQ(request->error(), "aborted");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(WebRequestTest, OnlyWebAddressesAreFetched) {
    for (const char* address : {"", "file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1"}) {
        auto request = engine::WebRequest::get(address);
        EXPECT_TRUE(request->isDone()) << address;  // refused before any network work
        EXPECT_TRUE(request->hasError()) << address;
    }
    EXPECT_EQ(engine::WebRequest::get("")->error(), "no service address is set");
}

TEST(UrlQuery, ValuesAreEncodedAndThePassIsMasked) {
    EXPECT_EQ(engine::percentEncode("abc-._~XYZ09"), "abc-._~XYZ09");
    // Characters that would end or split a query field are encoded. The letter é is two bytes in
    // UTF-8, C3 A9, and each byte is encoded by itself.
    EXPECT_EQ(engine::percentEncode("a b&c=d?e#f/é"), "a%20b%26c%3Dd%3Fe%23f%2F%C3%A9");
    EXPECT_EQ(engine::maskQueryValue("http://h/x?pass=secret&device=d&action=A", "pass"),
              "http://h/x?pass=***&device=d&action=A");
    // As the last field, pass has no "&" after it, so the mask runs to the end of the address. An
    // address without the field comes back unchanged.
    EXPECT_EQ(engine::maskQueryValue("http://h/x?device=d&pass=s", "pass"), "http://h/x?device=d&pass=***");
    EXPECT_EQ(engine::maskQueryValue("http://h/x", "pass"), "http://h/x");
}

}  // namespace
