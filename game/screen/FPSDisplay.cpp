#include "game/screen/FPSDisplay.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/app/Screen.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"

std::string FPSDisplay::text(float dt) {
    const float fps = dt > 0.0f ? 1.0f / dt : 0.0f;
    return fmt::format("{:.1f} ms ({:.0f} fps)", dt * 1000.0f, std::round(fps));
}

glm::vec4 FPSDisplay::color(float dt) {
    const bool fast = dt > 0.0f && 1.0f / dt > 30.0f;
    return fast ? glm::vec4{0.0f, 1.0f, 0.0f, 1.0f} : glm::vec4{1.0f, 0.0f, 0.0f, 1.0f};
}

void FPSDisplay::start() {
    label = gameObject().getComponent<engine::UILabel>();
    gameObject().setActive(false);
}

void FPSDisplay::update() {
    deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
    if (!label) return;
    // Text 4 % of the screen high in a strip as high as the text at the top (a strip of 2 % would
    // cut the glyphs at the screen's edge), in the root's virtual pixels.
    const int w = engine::Screen::width(), h = engine::Screen::height();
    const engine::UIRoot* root = label->root();
    const float scale = root ? root->pixelScale(w, h) : 1.0f;
    const float size = static_cast<float>(h * 2 / 50) / scale;
    label->leftAnchor = {0.0f, 0.0f};
    label->rightAnchor = {1.0f, 0.0f};
    label->topAnchor = {1.0f, 0.0f};
    label->bottomAnchor = {1.0f, -size};
    label->fontSize = size;
    label->alignment = engine::TextAlignment::Center;
    label->text = text(deltaTime);
    label->color = color(deltaTime);
}
