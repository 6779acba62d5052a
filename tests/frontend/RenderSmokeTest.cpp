// The window under a private X server (Xvfb, Mesa's software rasteriser): the render demo is
// run by day and by night, and its screenshots are checked for the picture a player expects:
// sky above, a grey road with light lane lines below, the racer in front of the camera and
// traffic ahead.
#define STB_IMAGE_IMPLEMENTATION
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Pixel {
    int r, g, b;
    int luminance() const { return (r * 299 + g * 587 + b * 114) / 1000; }
    int saturation() const { return std::max({r, g, b}) - std::min({r, g, b}); }
};

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> data;
    Pixel at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {data[i], data[i + 1], data[i + 2]};
    }
    // Share of the pixels in [x0, x1) x [y0, y1) (y from the top) that pass the test.
    double fraction(int x0, int y0, int x1, int y1, const std::function<bool(const Pixel&)>& test) const {
        long hits = 0, total = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++total)
                if (test(at(x, y))) ++hits;
        return total ? static_cast<double>(hits) / static_cast<double>(total) : 0.0;
    }
};

Image loadPng(const fs::path& file) {
    Image image;
    int channels = 0;
    unsigned char* pixels = stbi_load(file.string().c_str(), &image.width, &image.height, &channels, 3);
    if (!pixels) return image;
    image.data.assign(pixels, pixels + static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3);
    stbi_image_free(pixels);
    return image;
}

// Starts a program with extra environment entries; stdout and stderr go to `output`.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, const fs::path& output,
            int keepFd = -1) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const bool replaced = std::any_of(extraEnv.begin(), extraEnv.end(), [&](const std::string& x) {
            return entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
        });
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> argv, envp;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    (void)keepFd;  // inherited: spawn leaves descriptors without close-on-exec open
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int waitExit(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class RenderSmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("slipstream-render-" + std::to_string(getpid()));
        fs::create_directories(folder);
        if (!fs::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
        // Xvfb picks a free display and writes its number to the pipe once it accepts clients.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        server = spawn({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x720x24",
                        "-nolisten", "tcp"},
                       {}, folder / "xvfb.log", fds[1]);
        close(fds[1]);
        ASSERT_GT(server, 0) << "Xvfb did not start";
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << readFile(folder / "xvfb.log");
        display = ":" + number;
    }
    void TearDown() override {
        if (server > 0) {
            kill(server, SIGTERM);
            waitExit(server);
        }
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    int runDemo(std::vector<std::string> args, const std::string& displayName, const fs::path& log) {
        args.insert(args.begin(), SLIPSTREAM_RENDER_DEMO);
        const pid_t pid = spawn(args, {"DISPLAY=" + displayName, "LIBGL_ALWAYS_SOFTWARE=1"}, log);
        return pid > 0 ? waitExit(pid) : -1;
    }

    Image shoot(bool night) {
        const fs::path png = folder / (night ? "night.png" : "day.png");
        std::vector<std::string> args{"--frames", "30", "--screenshot", png.string()};
        if (night) args.push_back("--night");
        const int code = runDemo(args, display, folder / "demo.log");
        EXPECT_EQ(code, 0) << readFile(folder / "demo.log");
        Image image = loadPng(png);
        EXPECT_EQ(image.width, 1280);
        EXPECT_EQ(image.height, 720);
        return image;
    }

    fs::path folder;
    pid_t server = -1;
    std::string display;
};

// The bands checked, in pixels from the top-left of a 1280x720 frame.
constexpr int skyTop = 120, skyBottom = 170;        // above the horizon, below the HUD
constexpr int roadTop = 600, roadBottom = 630;      // the road right under the racer's bumper
constexpr int racerTop = 440, racerBottom = 560;    // the racer's tail
constexpr int trafficTop = 235, trafficBottom = 300;  // cars ahead, near the vanishing point

TEST_F(RenderSmokeTest, DayShowsSkyRoadRacerAndTraffic) {
    const Image day = shoot(false);
    ASSERT_FALSE(day.data.empty());
    EXPECT_GT(day.fraction(480, skyTop, 800, skyBottom, [](const Pixel& p) { return p.b > p.r + 20 && p.luminance() > 120; }),
              0.7)
        << "a blue day sky above the horizon";
    EXPECT_GT(day.fraction(100, roadTop, 1180, roadBottom,
                           [](const Pixel& p) { return p.saturation() < 20 && p.luminance() > 40 && p.luminance() < 120; }),
              0.6)
        << "grey asphalt under the racer";
    EXPECT_GT(day.fraction(100, roadTop, 1180, roadBottom,
                           [](const Pixel& p) { return p.saturation() < 30 && p.luminance() > 170; }),
              0.02)
        << "light lane lines on the road";
    EXPECT_GT(day.fraction(560, racerTop, 720, racerBottom, [](const Pixel& p) { return p.saturation() > 80; }), 0.3)
        << "a coloured racer in front of the camera";
    EXPECT_GT(day.fraction(430, trafficTop, 850, trafficBottom,
                           [](const Pixel& p) { return p.saturation() > 60 || p.luminance() < 35; }),
              0.02)
        << "traffic ahead in the middle band";
}

TEST_F(RenderSmokeTest, NightIsDarkWithTheRoadStillReadable) {
    const Image night = shoot(true);
    ASSERT_FALSE(night.data.empty());
    EXPECT_GT(night.fraction(480, skyTop, 800, skyBottom, [](const Pixel& p) { return p.luminance() < 50; }), 0.8)
        << "a dark night sky";
    EXPECT_GT(night.fraction(100, roadTop, 1180, roadBottom,
                             [](const Pixel& p) { return p.saturation() < 30 && p.luminance() > 15 && p.luminance() < 90; }),
              0.6)
        << "dark asphalt under the racer";
    EXPECT_GT(night.fraction(100, roadTop, 1180, roadBottom, [](const Pixel& p) { return p.luminance() > 100; }), 0.02)
        << "lane lines still readable";
    EXPECT_GT(night.fraction(560, racerTop, 720, racerBottom, [](const Pixel& p) { return p.saturation() > 60; }), 0.2)
        << "the racer stands out";
    EXPECT_GT(night.fraction(520, racerTop, 760, racerBottom, [](const Pixel& p) { return p.r > 200 && p.g < 80; }),
              0.005)
        << "its tail lights glow";
}

TEST_F(RenderSmokeTest, NoDisplayIsOneClearMessageAndAFailingExit) {
    const fs::path log = folder / "nodisplay.log";
    const int code = runDemo({"--frames", "1"}, ":31999", log);
    EXPECT_EQ(code, 1);
    EXPECT_NE(readFile(log).find("Cannot open the game window"), std::string::npos) << readFile(log);
}

}  // namespace
