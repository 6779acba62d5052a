/*
 * Writes a JSON line for the panels on screen once they have held still, then writes no more until
 * the panels or the window size differ from the last line. open() has to succeed first; it keeps
 * pointers, so the screens and the resolution must outlive the report.
 */
#include "frontend/LayoutReport.h"

#include "content/ui/LayoutCheck.h"
#include "engine/core/Log.h"

namespace frontend {

bool LayoutReport::open(const std::filesystem::path& file, const content::Screens& s,
                        const GUIResolution& r) {
    out.open(file, std::ios::trunc);
    if (!out) {
        engine::log().error("--layout-report {}: the file cannot be written", file.string());
        return false;
    }
    screens = &s;
    resolution = &r;
    return true;
}

void LayoutReport::afterFrame(int frame, int screenWidth, int screenHeight) {
    if (!out.is_open() || !screens || !resolution) return;
    std::vector<std::string> now = content::LayoutCheck::shownPanels(*screens);
    if (now != shown) {
        shown = std::move(now);
        shownSince = frame;
        return;
    }
    const bool sameAsWritten =
        shown == written && screenWidth == writtenWidth && screenHeight == writtenHeight;
    // Panels that changed at frame 100 are written at frame 130. A new window size does not
    // restart the wait, so with settled panels it is written on the same call.
    if (sameAsWritten || frame - shownSince < settleFrames) return;
    const content::LayoutSnapshot snap =
        content::LayoutCheck::take(*screens, *resolution, screenWidth, screenHeight);
    out << snap.toJsonLine(frame) << '\n';
    out.flush();
    for (const std::string& problem : snap.problems)
        engine::log().warn("Layout at {}x{}: {}", screenWidth, screenHeight, problem);
    written = shown;
    writtenWidth = screenWidth;
    writtenHeight = screenHeight;
}

}  // namespace frontend
