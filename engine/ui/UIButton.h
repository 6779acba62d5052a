// A pressable widget: its hit area is its widget's rect (grown by a padding, cut by clipping
// panels), it shows its state by colouring a target widget (normal, hover, pressed, disabled) and
// runs its action on a press released over it, on Enter while it has the keyboard focus, or when
// code clicks it. A disabled button ignores all three. UIEventSystem feeds it touches and keys.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <span>

#include "engine/core/Component.h"

namespace engine {

class UIWidget;

class UIButton : public Behaviour {
public:
    enum class State { Normal, Hover, Pressed, Disabled };

    bool isEnabled = true;
    glm::vec4 defaultColor{1.0f};
    glm::vec4 hoverColor{1.0f};
    glm::vec4 pressedColor{0.8f, 0.8f, 0.8f, 1.0f};
    glm::vec4 disabledColor{0.5f, 0.5f, 0.5f, 1.0f};
    UIWidget* tweenTarget = nullptr;  // the widget the state colours; null: the widget on this object
    glm::vec2 hitPadding{0.0f};       // virtual pixels added on each side of the hit area
    int focusOrder = 0;               // keyboard order: lower first, then top to bottom, left to right
    bool focusable = true;            // false: never takes the keyboard focus (a blocker behind a panel)
    std::function<void()> onClick;

    // Told of every click that runs an action, whatever button and however pressed: the game's
    // press sound. One listener; setting another replaces it, an empty one clears it.
    using ClickListener = std::function<void(const UIButton&)>;
    static void setClickListener(ClickListener listener);

    State state() const;
    bool hasFocus() const { return focused; }
    bool isPressed() const { return pressed; }

    // The widget whose rect is the hit area (the one on this object).
    UIWidget* widget() const;
    bool hitTest(glm::vec2 screenPixels, int screenWidth, int screenHeight) const;
    // Virtual pixels from a screen point to the widget's own rect (0 inside it).
    float distanceToSprite(glm::vec2 screenPixels, int screenWidth, int screenHeight) const;
    // Runs the action when the button is enabled; false when it was ignored.
    bool click();
    void setPressed(bool value) { pressed = value; }
    void setFocused(bool value) { focused = value; }
    void setHovered(bool value) { hovered = value; }

    // Buttons that are active and enabled, in the order they were enabled.
    static std::span<UIButton* const> all();

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;  // colours the target for the state

private:
    bool pressed = false;
    bool focused = false;
    bool hovered = false;
};

}  // namespace engine
