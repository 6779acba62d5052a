// Picks, from a list of known screens, the one the game runs on and sets the virtual height of
// every UI root from it, so the layout made once keeps its proportions on phones, tablets and
// desktop windows. A desktop window can be resized at any time, so the choice is made again
// whenever the screen size changes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"

namespace engine {
class UIRoot;
}

class GUIResolution : public engine::Behaviour {
public:
    struct Device {
        std::string name;
        int width = 0, height = 0;    // pixels
        float pixelSize = 1.0f;       // virtual pixels per device pixel
        float pixelsPerInch = 96.0f;  // the screen's density, for sizes in millimetres
    };

    GUIResolution() = default;
    // The scene editor's list, set before the choice at creation.
    GUIResolution(std::vector<Device> list, bool bothOrientations)
        : deviceList(std::move(list)), useForBothLandscapePortrait(bothOrientations) {}

    std::vector<Device> deviceList;
    int device = -1;  // index of the chosen entry; -1 while none
    bool useForBothLandscapePortrait = false;
    // Virtual pixels across a wide and an upright screen (the roots' manual width); 0 keeps each
    // root's own.
    int wideVirtualWidth = 0;
    int uprightVirtualWidth = 0;

    static GUIResolution* instance;

    // Chooses `device` for the current screen.
    void GetResolution();
    // The chosen entry; only valid while `device` is not -1.
    const Device& GetDevice() const { return deviceList.at(static_cast<size_t>(device)); }
    bool hasDevice() const { return device >= 0 && device < static_cast<int>(deviceList.size()); }
    // Sets the virtual height of every UI root from the chosen entry.
    void FixRoot();
    // FixRoot, then every GUITextureResolution under `go` picks its texture again.
    void RefreshPanel(engine::GameObject* go);
    // Fits every button's touch area under `go` back to its widget.
    static void FixColliders(engine::GameObject* go);

    // The entry of `list` for a screen of w x h pixels: an exact match first, else the nearest aspect
    // (the earlier entry wins a tie); -1 for an empty list.
    static int chooseDevice(const std::vector<Device>& list, int w, int h, bool bothOrientations);
    // A screen taller than it is wide.
    static bool isUpright(int w, int h) { return h > w; }
    // Millimetres of glass one virtual pixel of `root` covers on this w x h screen, with the density
    // of the chosen entry; 0 while none is chosen.
    float millimetresPerVirtualPixel(const engine::UIRoot& root, int w, int h) const;
    // The virtual height entry `e` gives a screen of w x h.
    static int virtualHeightFor(const Device& e, int w, int h, bool bothOrientations);

    void awake() override;
    void update() override;  // a new screen size chooses again
    void onDestroy() override;

private:
    int chosenForWidth = 0, chosenForHeight = 0;
};
