// What the window checks of the game share: a private X server (Xvfb, Mesa's software
// rasteriser), a child program run on it, and the screenshot read back as pixels.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace window_check {

struct Pixel {
    int r, g, b;
    int luminance() const { return (r * 299 + g * 587 + b * 114) / 1000; }
    int saturation() const;
};

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> data;  // RGB rows from the top

    Pixel at(int x, int y) const;
    // Share of the pixels in [x0, x1) x [y0, y1) (y from the top) that pass the test.
    double fraction(int x0, int y0, int x1, int y1, const std::function<bool(const Pixel&)>& test) const;
    static Image load(const std::filesystem::path& file);  // empty when it cannot be read
};

// An Xvfb display of its own (1280x720 unless asked otherwise), for as long as the object lives.
class PrivateDisplay {
public:
    // `screen` is Xvfb's screen geometry, "1280x720x24" by default.
    explicit PrivateDisplay(const std::filesystem::path& logFolder,
                            const std::string& screen = "1280x720x24");
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    static bool available();                             // Xvfb is installed
    const std::string& name() const { return display; }  // ":N"; empty when the server did not start
    std::string log() const;

private:
    std::filesystem::path logFile;
    pid_t server = -1;
    std::string display;
};

// Runs a program to its end with extra environment entries; its output goes to `output`.
// Returns the exit code (128 + signal when it was killed).
int run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
        const std::filesystem::path& output);

// The environment of a window child on `display`: software GL, and under the sanitizers no leak
// check (Mesa's driver is unloaded before it, so its stacks cannot be told apart from ours).
std::vector<std::string> windowEnvironment(const std::string& display);

std::string readFile(const std::filesystem::path& file);

// The whole body of a test that runs the tests of `suite` again in a child of this test program on
// a private display, with `childVariable` set so that they run there (and skip everywhere else).
// It skips without Xvfb and expects the child to pass its `tests` tests; `folderName` (made unique per
// process) holds the display's and the child's logs while it runs.
void runSuiteOnPrivateDisplay(const std::string& folderName, const char* childVariable,
                              const std::string& suite, int tests = 1);

}  // namespace window_check
