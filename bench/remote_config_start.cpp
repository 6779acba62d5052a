// A start of the game with the remote configuration on the real clock: how long until every one of
// the seven documents has been written into the tuning, and how long the longest frame took while
// the clients waited, against a service that refuses, one that answers after 10 s (the local
// time-out serves) and one that answers at once, all on loopback. Prints one JSON line per case.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "content/RemoteDocuments.h"
#include "engine/app/AppPaths.h"
#include "engine/app/TemporaryFolder.h"
#include "engine/core/Log.h"
#include "frontend/GameSession.h"
#include "game/remoteconfig/GoogleDatabase.h"
#include "tools/sheet-service/SheetService.h"

namespace {

constexpr const char* pass = "benchmarkthestartupcase";

struct Outcome {
    double servedSeconds = -1.0;  // until all seven answers were applied; -1: not within the limit
    double longestFrameMs = 0.0;
    int frames = 0;
};

Outcome measure(const std::string& serviceUrl) {
    engine::TemporaryFolder folder("slipstream-bench-remote");
    engine::AppPaths::setDataDir(folder.path());
    engine::AppPaths::setCacheDir(folder.path() / "cache");
    std::ofstream(folder.path() / "remoteconfig.json") << nlohmann::json{
        {"webServiceUrl", serviceUrl},
        {"passPhrase", pass},
        {"databaseType", "Test"}}.dump();
    engine::SystemClock clock;
    Outcome outcome;
    frontend::GameSession session(clock);
    if (auto refused = session.start({engine::AppPaths::resource("scene.json"), false})) {
        std::fprintf(stderr, "%s\n", refused->c_str());
        return outcome;
    }
    const GoogleDatabase* remote = session.race().remoteConfig;
    const auto start = std::chrono::steady_clock::now();
    const auto seconds = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };
    while (seconds(start, std::chrono::steady_clock::now()) < 8.0) {
        const auto before = std::chrono::steady_clock::now();
        session.runFrame();
        const auto after = std::chrono::steady_clock::now();
        ++outcome.frames;
        // The pools fill one per frame in the first frames; those are the loading screen's, not ours.
        if (outcome.frames > 40)
            outcome.longestFrameMs = std::max(outcome.longestFrameMs, 1000.0 * seconds(before, after));
        if (remote->answersApplied() >= 7) {
            outcome.servedSeconds = seconds(start, after);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return outcome;
}

}  // namespace

int main() {
    engine::log().set_level(spdlog::level::off);
    engine::TemporaryFolder served("slipstream-bench-served");
    const auto made = content::RemoteDocuments::fromDataFolder(engine::AppPaths::resourceDir());
    for (const auto& document : made.documents)
        std::ofstream(served.path() / (document.dataName + ".json")) << document.json;
    tools::SheetService service({.folder = served.path(), .passPhrase = pass, .delayMs = 10000});
    std::string error;
    if (!service.start(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::string url = service.baseUrl();
    const auto report = [](const char* name, const Outcome& o) {
        std::printf("{\"case\":\"%s\",\"servedSeconds\":%.3f,\"longestFrameMs\":%.3f,\"frames\":%d}\n", name,
                    o.servedSeconds, o.longestFrameMs, o.frames);
        std::fflush(stdout);
    };
    report("answering", measure(url));
    report("refused", measure("http://127.0.0.1:9"));
    service.addFault({tools::Fault::Delay, "", ""});
    report("ten-second answers", measure(url));
    service.stop();
    return 0;
}
