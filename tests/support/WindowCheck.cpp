// What the window checks share: a private Xvfb display, a child program run on it, and the
// screenshot read back as pixels.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC  // the decoder stays private to this file
#define STBI_NO_SIMD      // its SSE2 paths need optimised builds; a few screenshots need no speed
#include "support/WindowCheck.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

// Child processes are started with their output sent to a file, then waited for and reduced to one
// exit number. A display object uses this to own an Xvfb server, and the suite runner uses it to
// start the test program again as a client of that server. The server's display number has to be
// read before any client starts, since it goes into the client's environment. Screenshots are
// decoded separately into packed RGB rows for pixel checks.
extern char** environ;

namespace window_check {
namespace {

// Returns the child's pid, or -1 when it could not be started. The caller has to reap the child
// with waitExit().
pid_t spawnChild(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                 const std::filesystem::path& output) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        // Compares names up to and including '=', so an extra "DISPLAY=:5" replaces "DISPLAY=:0"
        // but not "DISPLAY_X=1". Extra entries must contain '='; without one the compared length
        // is 0 and every inherited entry would match.
        const bool replaced = std::any_of(extraEnv.begin(), extraEnv.end(), [&](const std::string& x) {
            return entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
        });
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    // These arrays point into the strings of args and env, which must stay unchanged until the
    // spawn call returns.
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
    // Has to follow the open: descriptor 2 copies whatever 1 refers to at that moment, so both
    // streams land in the file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    // There is no PATH search here, so args[0] must be the program's path.
    if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int waitExit(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // An exit with 3 gives 3; a child ended by SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace

int Pixel::saturation() const {
    return std::max({r, g, b}) - std::min({r, g, b});
}

Pixel Image::at(int x, int y) const {
    // Three bytes per pixel, row by row: in a 1280 wide image, (2, 1) starts at (1280 + 2) * 3 =
    // 3846. Coordinates are not checked, so callers keep them inside the image.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return {data[i], data[i + 1], data[i + 2]};
}

double Image::fraction(int x0, int y0, int x1, int y1, const std::function<bool(const Pixel&)>& test) const {
    long hits = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++total)
            if (test(at(x, y))) ++hits;
    // An empty rectangle yields 0 instead of a division by zero.
    return total ? static_cast<double>(hits) / static_cast<double>(total) : 0.0;
}

Image Image::load(const std::filesystem::path& file) {
    Image image;
    int channels = 0;
    // The final 3 asks for RGB whatever the file holds, which keeps the index arithmetic of at()
    // valid.
    unsigned char* pixels = stbi_load(file.string().c_str(), &image.width, &image.height, &channels, 3);
    if (!pixels) return image;
    image.data.assign(pixels,
                      pixels + static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3);
    stbi_image_free(pixels);
    return image;
}

bool PrivateDisplay::available() {
    return std::filesystem::exists("/usr/bin/Xvfb");
}

PrivateDisplay::PrivateDisplay(const std::filesystem::path& logFolder, const std::string& screen)
    : logFile(logFolder / "xvfb.log") {
    if (!available()) return;
    // Xvfb picks a free display and writes its number to the pipe once it accepts clients. The
    // write end is inherited: spawn leaves descriptors without close-on-exec open. -noreset: by
    // default the server resets when its last client leaves, and a window opened during the reset
    // (the next check of a suite, right after the one before closed its window) finds no display.
    int fds[2];
    if (pipe(fds) != 0) return;
    server = spawnChild({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                         "-nolisten", "tcp", "-noreset"},
                        {}, logFile);
    // The parent's copy of the write end must be closed before reading; otherwise a server that
    // dies early would never produce end of file and the read would block forever.
    close(fds[1]);
    std::string number;
    char c;
    while (server > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    // "99" and a newline become ":99". No digits means no server came up, and the name stays
    // empty.
    if (!number.empty()) display = ":" + number;
}

PrivateDisplay::~PrivateDisplay() {
    // Also keeps -1 away from kill(), where it would signal every process the user may signal.
    if (server <= 0) return;
    kill(server, SIGTERM);
    // Reaps the server, so none is left as a zombie and its log is complete.
    waitExit(server);
}

std::string PrivateDisplay::log() const {
    return readFile(logFile);
}

int run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
        const std::filesystem::path& output) {
    const pid_t pid = spawnChild(args, extraEnv, output);
    return pid > 0 ? waitExit(pid) : -1;
}

std::vector<std::string> windowEnvironment(const std::string& display) {
    return {"DISPLAY=" + display, "LIBGL_ALWAYS_SOFTWARE=1", "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void runSuiteOnPrivateDisplay(const std::string& folderName, const char* childVariable,
                              const std::string& suite, int tests) {
    namespace fs = std::filesystem;
    if (!PrivateDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
    const fs::path folder = fs::temp_directory_path() / (folderName + "-" + std::to_string(getpid()));
    fs::create_directories(folder);
    {
        // The inner scope stops the server before the folder with its log is removed.
        PrivateDisplay display(folder);
        ASSERT_FALSE(display.name().empty()) << display.log();
        auto environment = windowEnvironment(display.name());
        environment.push_back(std::string(childVariable) + "=1");
        const fs::path log = folder / "child.log";
        // The link is resolved here, in the parent, to get this test program's own path.
        const int code = run({fs::read_symlink("/proc/self/exe").string(), "--gtest_filter=" + suite + ".*"},
                             environment, log);
        const std::string output = readFile(log);
        EXPECT_EQ(code, 0) << output;
        // Exit code 0 is not enough: a filter that matches nothing, or tests that skip, also exit
        // with 0. The passed count tells them apart, and the text fits both "1 test" and "2
        // tests".
        EXPECT_NE(output.find("[  PASSED  ] " + std::to_string(tests) + " test"), std::string::npos)
            << output;
    }
    std::error_code ec;
    // The error code overload keeps a failed clean-up from throwing out of the test.
    fs::remove_all(folder, ec);
}

}  // namespace window_check
