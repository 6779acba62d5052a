// The overlay shows the desktop services' queue one dialog at a time, oldest first.
#include "content/hud/DialogOverlay.h"

#include "engine/core/Log.h"
#include "engine/platform/DesktopNativeServices.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

namespace content {
namespace {

// The dialog's layers count up from here: shade 100, box 101, texts and buttons 102, button texts
// 103. Anything added to the dialog has to fit into this order to stay visible.
constexpr int dialogDepth = 100;  // above the race overlay
const glm::vec4 buttonColor{0.2f, 0.45f, 0.85f, 1.0f};
const glm::vec4 secondColor{0.35f, 0.37f, 0.42f, 1.0f};

engine::UILabel& label(engine::Scene& scene, engine::Transform& parent, const char* name, glm::vec2 offset,
                       glm::vec2 size, float fontSize, bool bold, int depth) {
    engine::GameObject& o = scene.createObject(name, &parent);
    auto& l = o.addComponent<engine::UILabel>();
    l.fontSize = fontSize;
    l.bold = bold;
    l.alignment = engine::TextAlignment::Center;
    l.depth = depth;
    // Offsets count from the middle of the screen with y upward, so the title at 94 stands above
    // the message at 28 and the buttons at -72 below both.
    l.setAnchoredBox({0.5f, 0.5f}, offset, size);
    return l;
}

engine::UISprite& sprite(engine::Scene& scene, engine::Transform& parent, const char* name, glm::vec2 offset,
                         glm::vec2 size, glm::vec4 color, float radius, int depth) {
    engine::GameObject& o = scene.createObject(name, &parent);
    auto& s = o.addComponent<engine::UISprite>();
    s.setAnchoredBox({0.5f, 0.5f}, offset, size);
    s.color = color;
    s.cornerRadius = radius;
    s.depth = depth;
    return s;
}

}  // namespace

DialogOverlay& DialogOverlay::build(engine::Scene& scene, engine::DesktopNativeServices& services) {
    engine::GameObject& rootObject = scene.createObject("Dialog Overlay");
    rootObject.addComponent<engine::UIRoot>().manualHeight = 720;
    auto& overlay = rootObject.addComponent<DialogOverlay>();
    // Only the address is kept, so the services must outlive the overlay.
    overlay.services = &services;

    engine::GameObject& panel = scene.createObject("Dialog", &rootObject.transform());
    engine::Transform& p = panel.transform();
    overlay.panel = &panel;
    // The race dims behind the dialog.
    sprite(scene, p, "Shade", {0, 0}, {4000, 4000}, {0, 0, 0, 0.45f}, 0, dialogDepth);
    sprite(scene, p, "Box", {0, 0}, {600, 280}, {0.1f, 0.11f, 0.14f, 0.96f}, 18, dialogDepth + 1);
    overlay.title = &label(scene, p, "Title", {0, 94}, {560, 44}, 32, true, dialogDepth + 2);
    overlay.message = &label(scene, p, "Message", {0, 28}, {560, 70}, 24, false, dialogDepth + 2);
    overlay.firstButton =
        &sprite(scene, p, "FirstButton", {-140, -72}, {240, 64}, buttonColor, 14, dialogDepth + 2);
    overlay.firstText = &label(scene, p, "FirstText", {-140, -72}, {230, 56}, 26, true, dialogDepth + 3);
    overlay.secondButton =
        &sprite(scene, p, "SecondButton", {140, -72}, {240, 64}, secondColor, 14, dialogDepth + 2);
    overlay.secondText = &label(scene, p, "SecondText", {140, -72}, {230, 56}, 26, true, dialogDepth + 3);
    auto& hint = label(scene, p, "Keys", {0, -122}, {560, 24}, 16, false, dialogDepth + 2);
    hint.text = "Enter / Y          Escape / N";
    hint.color = {0.75f, 0.78f, 0.85f, 1.0f};
    panel.setActive(false);
    return overlay;
}

bool DialogOverlay::showing() const {
    // This test also guards the pointer: refresh and the two handlers go on to the queue only
    // after it was true, so `services` is not followed while null and front() is not called on an
    // empty queue.
    return services && !services->pendingDialogs().empty();
}

void DialogOverlay::update() {
    refresh();
}

void DialogOverlay::onDisable() {
    // An active panel is the sign that this overlay holds the clock. Without the test, disabling
    // an idle overlay would overwrite a time scale set elsewhere with an old one. The null test
    // covers an overlay whose widgets build has not made yet.
    if (panel == nullptr || !panel->activeSelf()) return;
    panel->setActive(false);
    engine::Time::setTimeScale(heldTimeScale);
}

void DialogOverlay::refresh() {
    const bool show = showing();
    // The scale is saved only when the panel changes from hidden to shown. Saved on each frame it
    // would soon be the 0 set below, and the clock would not start again. When one dialog follows
    // another directly, the panel stays up and the first saved scale is kept.
    if (panel->activeSelf() != show) {
        panel->setActive(show);
        // A dialog waiting for an answer stops the game clock, as a full-screen ad does: the race
        // must not run on (timer, traffic, hits) behind a "Quit?".
        if (show) {
            heldTimeScale = engine::Time::timeScale();
            engine::Time::setTimeScale(0.0f);
        } else {
            engine::Time::setTimeScale(heldTimeScale);
        }
    }
    if (!show) {
        // 0 means that no dialog is on screen, so a queued dialog needs another id: with 0 it
        // would pass for already shown and its texts would not be written.
        shownId = 0;
        return;
    }
    const auto& dialog = services->pendingDialogs().front();
    if (dialog.id == shownId) return;
    shownId = dialog.id;
    title->text = dialog.request.title;
    message->text = dialog.request.message;
    firstText->text = dialog.request.firstButton;
    secondText->text = dialog.request.secondButton;
    // A message box has its one button in the middle.
    const bool single = dialog.isMessageBox();
    // The widgets are reused from dialog to dialog, so both cases set the position: a question
    // after a message box must move the first button from 0 back to -140. Button and text move
    // together.
    firstButton->setAnchoredBox({0.5f, 0.5f}, {single ? 0.0f : -140.0f, -72.0f}, {240, 64});
    firstText->setAnchoredBox({0.5f, 0.5f}, {single ? 0.0f : -140.0f, -72.0f}, {230, 56});
    secondButton->gameObject().setActive(!single);
    secondText->gameObject().setActive(!single);
}

void DialogOverlay::answer(bool first) {
    const auto& dialog = services->pendingDialogs().front();
    // A message box closes with its one button however it is answered.
    const bool firstButtonChosen = first || dialog.isMessageBox();
    // Logged before the answer is passed on, because `dialog` refers into the services' queue,
    // which answering may change.
    engine::log().info("Dialog \"{}\" answered \"{}\"", dialog.request.title,
                       firstButtonChosen ? dialog.request.firstButton : dialog.request.secondButton);
    services->answer(dialog.id,
                     firstButtonChosen ? engine::DialogButton::First : engine::DialogButton::Second);
    // Brings up the next waiting dialog, or hides the panel and restores the clock, at once
    // instead of at the next update.
    refresh();
}

bool DialogOverlay::handleKey(engine::Key key) {
    if (!showing()) return false;
    switch (key) {
        case engine::Key::Enter:
        case engine::Key::Y:
            answer(true);
            return true;
        case engine::Key::Escape:
        case engine::Key::Back:
        case engine::Key::N:
            answer(false);
            return true;
        // Other keys are reported as not taken even while a dialog is up; what happens to them is
        // the caller's decision.
        default:
            return false;
    }
}

bool DialogOverlay::handlePress(glm::vec2 pixels, int screenWidth, int screenHeight) {
    if (!showing()) return false;
    refresh();  // the buttons of the dialog in front, even if it came this frame
    if (firstButton->containsScreenPoint(pixels, screenWidth, screenHeight)) {
        answer(true);
    } else if (secondButton->gameObject().activeSelf() &&
               secondButton->containsScreenPoint(pixels, screenWidth, screenHeight)) {
        answer(false);
    }
    return true;  // modal: a press beside the buttons does not steer the racer either
}

}  // namespace content
