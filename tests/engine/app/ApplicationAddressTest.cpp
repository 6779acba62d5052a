// Which addresses the desktop opens: one rule for the application and the platform services.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/app/Application.h"
#include "engine/storage/TempDir.h"

namespace {

// Children of this process that have ended but were never waited for.
int zombieChildren() {
    namespace fs = std::filesystem;
    int zombies = 0;
    const std::string parent = std::to_string(getpid());
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // "pid (name) state ppid ...": the name may hold spaces, so read from the last ')'.
        const size_t close = line.rfind(')');
        if (close == std::string::npos || close + 4 > line.size()) continue;
        const char state = line[close + 2];
        const std::string rest = line.substr(close + 4);
        const std::string ppid = rest.substr(0, rest.find(' '));
        if (ppid == parent && state == 'Z') ++zombies;
    }
    return zombies;
}

TEST(ApplicationAddress, AnOpenedAddressLeavesNoZombie) {
    // A stand-in opener that exits at once, found first on the search path.
    TempDir bin;
    const std::string opener = bin.file("xdg-open");
    std::ofstream(opener) << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.path().string() + ":" + oldPath).c_str(), 1);
    const int before = zombieChildren();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(engine::Application::openURL("https://pellworth.example/" + std::to_string(i)));
    setenv("PATH", oldPath.c_str(), 1);
    int left = 0;
    for (int wait = 0; wait < 100; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        left = zombieChildren() - before;
        if (left == 0) break;
    }
    EXPECT_EQ(left, 0);
}

TEST(ApplicationAddress, OnlyCleanWebAndMailAddressesAreOpenable) {
    struct Case {
        const char* address;
        bool openable;  // with mail addresses allowed
        bool web;       // web addresses only
    };
    const Case cases[] = {
        {"https://pellworth.example/page", true, true},
        {"HTTPS://pellworth.example", true, true},
        {"http://pellworth.example", true, true},
        {"mailto:racer@pellworth.example", true, false},
        {"javascript:alert(1)", false, false},
        {"file:///etc/passwd", false, false},
        {"https://pellworth.example/a b", false, false},
        {"https://pellworth.example/\nfake log line", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::Application::isOpenableAddress(c.address), c.openable) << c.address;
        EXPECT_EQ(engine::Application::isOpenableAddress(c.address, false), c.web) << c.address;
    }
    EXPECT_FALSE(engine::Application::openURL("javascript:alert(1)"));
    EXPECT_EQ(engine::Application::quotedForLog("a\nb"), "\"a\\nb\"");
}

}  // namespace
