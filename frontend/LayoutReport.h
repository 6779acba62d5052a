// The window's layout report (--layout-report FILE): each time the shown panels change and then
// stay for a moment, one JSON line with every shown widget's rect, every button's touch area and
// finger square in millimetres, and the layout rules the screen breaks (see content::LayoutCheck).
// A designer runs the game at a size (--size) and reads what each screen looks like there.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace content {
struct Screens;
}
class GUIResolution;

namespace frontend {

class LayoutReport {
public:
    // False (and one log line) when the file cannot be written.
    bool open(const std::filesystem::path& file, const content::Screens& screens,
              const GUIResolution& resolution);
    // After each scene frame.
    void afterFrame(int frame, int screenWidth, int screenHeight);

    // Frames the shown panels stay the same before they are written: tweens and the fade settle.
    static constexpr int settleFrames = 30;

private:
    std::ofstream out;
    const content::Screens* screens = nullptr;
    const GUIResolution* resolution = nullptr;
    std::vector<std::string> shown, written;  // panels shown now, and in the last line written
    int shownSince = 0;
    int writtenWidth = 0, writtenHeight = 0;
};

}  // namespace frontend
