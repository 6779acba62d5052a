// The web worker thread under the thread sanitizer: many requests from the main thread at once,
// polled while the worker fills them in, some aborted half-way, all against a real loopback server.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/app/TemporaryFolder.h"
#include "engine/net/WebRequest.h"
#include "tools/sheet-service/SheetService.h"

namespace {

// Goes into the request addresses as it stands, without escaping, so it has to consist of
// characters that need none.
constexpr const char* pass = "threadsofthewebworkerab";

TEST(WebRequestThreads, ConcurrentRequestsAndAbortsAllFinishWithTheirOwnResult) {
    engine::TemporaryFolder root("slipstream-web-threads");
    // The stream is a temporary that closes at the end of the statement, so the whole document is
    // on disk before a request can ask for it.
    std::ofstream(root.path() / "doc.json")
        << R"({"sheets":{},"version":"v1","build":1,"buildDate":"2026-12-24T00:00:00Z"})";
    tools::SheetService service({.folder = root.path(), .passPhrase = pass, .slowDownloadMs = 400});
    std::string error;
    ASSERT_TRUE(service.start(error)) << error;
    service.addFault({tools::Fault::SlowDownload, "slow", ""});
    std::ofstream(root.path() / "slow.json") << R"({"sheets":{}})";

    std::vector<std::shared_ptr<engine::WebRequest>> fast, aborted;
    // 24 pairs make 48 requests, the quick and the slow ones alternating in the order they are
    // issued.
    for (int i = 0; i < 24; ++i) {
        fast.push_back(engine::WebRequest::get(service.baseUrl() + "/doc?pass=" + pass + "&action=GetData"));
        aborted.push_back(
            engine::WebRequest::get(service.baseUrl() + "/slow?pass=" + pass + "&action=GetData"));
    }
    for (auto& request : aborted)
        request->abort();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // An aborted request has to become done as well. The time limit turns one that never does into
    // a failure at the ASSERT below instead of an endless wait.
    const auto allDone = [&] {
        for (const auto* list : {&fast, &aborted})
            for (const auto& request : *list)
                if (!request->isDone()) return false;
        return true;
    };
    while (!allDone() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(allDone());
    for (const auto& request : fast) {
        EXPECT_FALSE(request->hasError()) << request->error();
        // The first ten characters are exactly {"sheets": and show that the body arrived, without
        // comparing all of it.
        EXPECT_EQ(request->text().substr(0, 10), R"({"sheets":)");
    }
    for (const auto& request : aborted)
        EXPECT_EQ(request->error(), "aborted");
    // The lists still hold every request here, so the count must fall when requests finish, not
    // when they are destroyed.
    EXPECT_EQ(engine::WebRequest::inFlight(), 0u);
    service.stop();
}

}  // namespace
