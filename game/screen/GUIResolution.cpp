/*
 * Matches the screen size against deviceList and carries the chosen entry's virtual height to the
 * UI roots. GetResolution stores the size and the index, and FixRoot reads that index, so the
 * choice has to come first. awake only chooses; the roots are set by RefreshPanel, or by update
 * once the size differs from the stored one. Other components reach the chosen entry through
 * `instance`.
 */
#include "game/screen/GUIResolution.h"

#include <cmath>

#include "engine/app/Screen.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRoot.h"
#include "game/screen/GUITextureResolution.h"

GUIResolution* GUIResolution::instance = nullptr;

namespace {

float aspectOf(int w, int h) {
    return static_cast<float>(w) / static_cast<float>(h > 0 ? h : 1);
}

// Visits the object itself before its children, depth first. `visit` is copied at each level, so a
// visitor must not rely on state kept inside itself.
template <class T, class Visit>
void forEachUnder(engine::GameObject& go, Visit visit) {
    if (auto* c = go.getComponent<T>()) visit(*c);
    for (engine::Transform* child : go.transform().children())
        forEachUnder<T>(child->gameObject(), visit);
}

}  // namespace

// For a 1920x1080 screen (1.778) and the entries 1024x768 (1.333) and 1136x640 (1.775), no size
// matches, the distances are 0.444 and 0.003, and index 1 is returned.
int GUIResolution::chooseDevice(const std::vector<Device>& list, int w, int h, bool bothOrientations) {
    for (size_t i = 0; i < list.size(); ++i) {
        const Device& e = list[i];
        if (e.width == w && e.height == h) return static_cast<int>(i);
        if (bothOrientations && e.width == h && e.height == w) return static_cast<int>(i);
    }
    const float screenAspect = aspectOf(w, h);
    int best = -1;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < list.size(); ++i) {
        const Device& e = list[i];
        const float d = std::abs(screenAspect - aspectOf(e.width, e.height));
        // The first entry is taken whatever its distance, so the initial 0 is never compared. The
        // strict "less than" keeps the earlier entry on a tie.
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
        if (!bothOrientations) continue;
        const float turned = std::abs(screenAspect - aspectOf(e.height, e.width));
        if (turned < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = turned;
        }
    }
    return best;
}

// With both orientations allowed, an entry of 768x1024 and pixelSize 2 gives a 1024x768 screen the
// height 2 * 768 = 1536 instead of 2048. Fractions are cut off.
int GUIResolution::virtualHeightFor(const Device& e, int w, int h, bool bothOrientations) {
    int height = static_cast<int>(e.pixelSize * static_cast<float>(e.height));
    // A screen turned relative to its entry takes the entry's width as its height.
    if (bothOrientations && std::abs(aspectOf(w, h) - aspectOf(e.width, e.height)) > 0.01f)
        height = static_cast<int>(e.pixelSize * static_cast<float>(e.width));
    return height;
}

void GUIResolution::GetResolution() {
    // The size is stored even when no entry is found, so update does not choose and warn again on
    // every frame.
    chosenForWidth = engine::Screen::width();
    chosenForHeight = engine::Screen::height();
    device = chooseDevice(deviceList, chosenForWidth, chosenForHeight, useForBothLandscapePortrait);
    if (device < 0) engine::log().warn("GUIResolution: the list of known screens is empty; no screen chosen");
}

void GUIResolution::FixRoot() {
    if (!hasDevice()) return;
    const int h = virtualHeightFor(GetDevice(), engine::Screen::width(), engine::Screen::height(),
                                   useForBothLandscapePortrait);
    const auto roots = engine::UIRoot::list();
    if (roots.empty()) {
        engine::log().warn("GUIResolution: no UI root found (the virtual height would be {})", h);
        return;
    }
    const int width =
        isUpright(engine::Screen::width(), engine::Screen::height()) ? uprightVirtualWidth : wideVirtualWidth;
    for (engine::UIRoot* root : roots) {
        root->scaling = engine::UIScaling::FitBoth;
        if (width > 0) root->manualWidth = width;
        // The same value in all three heights leaves the root no range to move in.
        root->manualHeight = h;
        root->minimumHeight = h;
        root->maximumHeight = h;
    }
}

// pixelScale is device pixels per virtual pixel: a scale of 2 at 254 pixels per inch gives 2 *
// 25.4 / 254 = 0.2 mm. A density of 0 or less also returns 0, which avoids the division.
float GUIResolution::millimetresPerVirtualPixel(const engine::UIRoot& root, int w, int h) const {
    if (!hasDevice() || GetDevice().pixelsPerInch <= 0.0f) return 0.0f;
    constexpr float millimetresPerInch = 25.4f;
    return root.pixelScale(w, h) * millimetresPerInch / GetDevice().pixelsPerInch;
}

void GUIResolution::RefreshPanel(engine::GameObject* go) {
    FixRoot();
    if (!go) return;
    forEachUnder<GUITextureResolution>(*go, [](GUITextureResolution& t) { t.Refresh(); });
}

// A UIAdjustCollider on the same button writes its own padding again at its next update.
void GUIResolution::FixColliders(engine::GameObject* go) {
    if (!go) return;
    forEachUnder<engine::UIButton>(*go, [](engine::UIButton& b) { b.hitPadding = {0.0f, 0.0f}; });
}

void GUIResolution::awake() {
    instance = this;
    GetResolution();
}

void GUIResolution::update() {
    if (engine::Screen::width() == chosenForWidth && engine::Screen::height() == chosenForHeight) return;
    GetResolution();
    FixRoot();
}

void GUIResolution::onDestroy() {
    // If another instance has taken over since, its pointer must stay.
    if (instance == this) instance = nullptr;
}
