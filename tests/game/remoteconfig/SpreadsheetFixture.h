// A scene, a real sheet service on loopback serving a temporary folder, a private key-value store,
// cache and resource folders and a fixed calendar clock: everything a spreadsheet client test needs.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "engine/app/AppPaths.h"
#include "engine/app/Application.h"
#include "engine/app/TemporaryFolder.h"
#include "engine/core/WallClock.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/KeyValueStore.h"
#include "game/remoteconfig/GoogleSpreadsheet.h"
#include "game/remoteconfig/NrbfString.h"
#include "support/SceneFixture.h"
#include "tools/sheet-service/SheetService.h"

namespace testing_support {

// Points process-wide settings (paths, key-value store, wall clock, pass phrase) at private ones
// for one test and resets them afterwards. A test places documents with serve, ship or cache, adds
// a client and then drives frames with runUntil.
class SpreadsheetFixture : public SceneFixture {
protected:
    static constexpr const char* pass = "abcdefghijklmnopqrstuvw";

    void SetUp() override {
        SceneFixture::SetUp();
        // With an empty path, the folders below would be created relative to the working
        // directory.
        ASSERT_FALSE(root.path().empty());
        // Read before the setters below replace them, as TearDown needs the former values.
        savedResources = engine::AppPaths::resourceDir();
        savedCache = engine::AppPaths::cacheDir();
        std::filesystem::create_directories(root.path() / "served");
        std::filesystem::create_directories(root.path() / "resources" / "GoogleSpreadSheets");
        engine::AppPaths::setResourceDir(root.path() / "resources");
        // The cache folder is not created here, so a test starts without one unless cache() makes
        // it.
        engine::AppPaths::setCacheDir(root.path() / "cache");
        engine::KeyValueStore::setInstance(&store);
        engine::WallClock::setCurrent(&wallClock);
        // A fixed moment, 1.8 billion seconds after the Unix epoch, keeps results independent of
        // the day the tests run. The LL suffix keeps the product in 64 bits.
        wallClock.set(engine::WallClock::ticksAtUnixEpoch +
                      1'800'000'000LL * engine::WallClock::ticksPerSecond);
        Quindar::GoogleSpreadsheet::passPhrase = pass;
        // The options are static, so changes made by an earlier test would otherwise carry over.
        Quindar::GoogleSpreadsheet::requestOptions = engine::WebRequestOptions{};
        // The service reads the same folder that serve() writes to and gets the same pass phrase
        // as the clients.
        service.emplace(tools::SheetService::Options{
            .folder = root.path() / "served", .passPhrase = pass, .delayMs = 300, .slowDownloadMs = 600});
        std::string error;
        ASSERT_TRUE(service->start(error)) << error;
    }

    void TearDown() override {
        // The scene goes first, while the service, clock and store its components may use are
        // still in place. The static pointers are cleared afterwards, before the members they
        // point to are destroyed with the fixture.
        tearDownScene();
        service->stop();
        engine::WallClock::setCurrent(nullptr);
        engine::KeyValueStore::setInstance(nullptr);
        engine::AppPaths::setResourceDir(savedResources);
        engine::AppPaths::setCacheDir(savedCache);
        Quindar::GoogleSpreadsheet::passPhrase.clear();
        SceneFixture::TearDown();
    }

    // Both arguments are pasted in unescaped: `sheets` must be JSON itself, and `version` must not
    // contain a quote. Version "2" with the default sheet starts
    // {"sheets":{"s":{"a":1}},"version":"2".
    static std::string document(const std::string& version, const std::string& sheets = R"({"s":{"a":1}})") {
        return R"({"sheets":)" + sheets + R"(,"version":")" + version +
               R"(","build":3,"buildDate":"2026-12-24T05:00:00Z"})";
    }
    // Served files are plain JSON, unlike shipped and cached ones, which are wrapped by
    // NrbfString. The temporary stream closes at the end of the statement, so the file is complete
    // on return, and an existing one is replaced.
    void serve(const std::string& name, const std::string& text) {
        std::ofstream(root.path() / "served" / (name + ".json"), std::ios::binary) << text;
    }
    static void writeBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Text that is not valid UTF-8 would leave an empty file, because serialize then returns no
    // bytes.
    void ship(const std::string& name, const std::string& text) {
        writeBytes(root.path() / "resources" / "GoogleSpreadSheets" / (name + ".bytes"),
                   Quindar::NrbfString::serialize(text).bytes);
    }
    std::filesystem::path cacheFile(const std::string& name) const {
        return root.path() / "cache" / "GoogleSpreadSheets" / (name + ".dat");
    }
    void cache(const std::string& name, const std::string& text) {
        writeBytes(cacheFile(name), Quindar::NrbfString::serialize(text).bytes);
    }
    // Gives no value both for a missing file and for one that does not deserialize, so a test
    // cannot tell the two apart from this result.
    std::optional<std::string> cached(const std::string& name) const {
        std::ifstream in(cacheFile(name), std::ios::binary);
        if (!in) return std::nullopt;
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        return Quindar::NrbfString::deserialize(bytes).text;
    }

    // A client named "Client" of the data set `name`, at the service unless told otherwise.
    Quindar::GoogleSpreadsheet& client(const std::string& name,
                                       Quindar::GoogleSpreadsheet::Settings settings = {}) {
        // The settings are a copy, so the caller's stay as they were. The data name and debug flag
        // are overwritten regardless, while the address is filled in only when it is empty.
        settings.dataName = name;
        if (settings.webServiceUrl.empty()) settings.webServiceUrl = service->baseUrl() + "/" + name;
        settings.printDebug = true;
        return scene->createObject("Client").addComponent<Quindar::GoogleSpreadsheet>(settings);
    }
    void markAppVersionCurrent(const std::string& name) {
        // The data set's name is part of the key, so marking one set leaves the others unmarked.
        store.setString("LastApplicationVersion" + name, engine::Application::version());
    }

    // Runs frames of `dt` seconds of real (virtual) time until `done` holds or `limit` seconds have
    // passed. With `freezeWhileTransferring` the virtual clock stands still while a transfer is on
    // the wire, so the loopback service answers "at once" in the client's time.
    bool runUntil(const std::function<bool()>& done, double limit, bool freezeWhileTransferring = true,
                  double dt = 0.05) {
        // A second limit in real time. While the virtual clock is frozen, `elapsed` does not grow,
        // so a transfer that never finished would otherwise loop forever.
        const auto wallLimit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        double elapsed = 0.0;
        while (!done()) {
            if (elapsed > limit || std::chrono::steady_clock::now() > wallLimit) return false;
            // Sampled once before the frame, so a frame that itself starts a transfer still
            // advances by the full `dt`.
            const bool transferring = engine::WebRequest::inFlight() > 0;
            if (transferring) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const double step = transferring && freezeWhileTransferring ? 0.0 : dt;
            elapsed += step;
            // The frame runs even with a step of 0, so components keep updating while the clock
            // stands still.
            frame(step);
        }
        return true;
    }
    double now() const { return engine::Time::realtimeSinceStartup(); }

    // Declared before the service, and so destroyed after it: the folder outlives the service that
    // reads from it.
    engine::TemporaryFolder root{"slipstream-sheets"};
    engine::KeyValueStore store;
    engine::FixedWallClock wallClock;
    std::optional<tools::SheetService> service;
    std::filesystem::path savedResources, savedCache;
};

}  // namespace testing_support
