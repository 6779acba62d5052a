// A UI element: a rectangle anchored to its parent widget (or to the root), with a colour and
// a depth (higher draws on top). Each edge is placed at a fraction of the parent's extent
// (relative) plus virtual pixels (absolute); an edge may instead follow another widget (a
// sibling, say), and then the fraction is of that widget's rect. The object's local position then
// shifts the rect and its local scale grows it about its centre, so position and scale tweens
// move a widget and everything under it. A clipping panel above cuts what is drawn and what can
// be hit to its own rect.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <span>

#include "engine/core/Component.h"
#include "engine/ui/UIRect.h"

namespace engine {

class UIRoot;

class UIWidget;

struct UIAnchor {
    float relative = 0.5f;             // 0: the parent's left (bottom) edge, 1: its right (top) edge
    float absolute = 0.0f;             // virtual pixels added
    const UIWidget* target = nullptr;  // measure from this widget's rect; null: the parent's
    bool operator==(const UIAnchor&) const = default;
};

enum class UIWidgetKind { Container, Label, Sprite, Texture, Panel };

class UIWidget : public Component {
public:
    UIAnchor leftAnchor{0.5f, -50.0f};
    UIAnchor rightAnchor{0.5f, 50.0f};
    UIAnchor bottomAnchor{0.5f, -50.0f};
    UIAnchor topAnchor{0.5f, 50.0f};
    glm::vec4 color{1.0f};
    int depth = 0;

    virtual UIWidgetKind kind() const { return UIWidgetKind::Container; }

    // A box of `size` centred at `offset` virtual pixels from the point `relative` of the parent.
    void setAnchoredBox(glm::vec2 relative, glm::vec2 offset, glm::vec2 size);
    // Edges at the parent's edges, moved inward by `inset` pixels.
    void stretch(float inset = 0.0f);

    UIRoot* root() const;            // the nearest root above (or on) this object
    UIWidget* parentWidget() const;  // the nearest widget above this one
    UIRect parentRect(int screenWidth, int screenHeight) const;
    // Virtual pixels, in the root's space. Kept from the last call and laid out again only when
    // something it is made from changed: an anchor, the rect it measures from (the parent's, a
    // target's, the root's at this screen size), the object's local position or scale.
    UIRect rect(int screenWidth, int screenHeight) const;
    // Rects laid out so far, all widgets: steady frames add nothing.
    static long layoutsMadeSoFar();
    // Product of the local scales from the root down to this widget (text grows with it).
    float accumulatedScale() const;
    // Colour with the alpha of every widget above multiplied in.
    glm::vec4 finalColor() const;
    bool containsScreenPoint(glm::vec2 pixels, int screenWidth, int screenHeight) const;
    // The rect that clipping panels above leave visible (virtual pixels); false when none clips.
    bool clipRect(int screenWidth, int screenHeight, UIRect& out) const;

    static std::span<UIWidget* const> all();  // active and enabled widgets

    void onEnable() override;
    void onDisable() override;

private:
    // What the kept rect was laid out from; a rect is laid out again when any of it differs.
    struct LayoutInputs {
        UIAnchor left, right, bottom, top;
        UIRect parent, leftBase, rightBase, bottomBase, topBase;
        glm::vec2 shift{0.0f}, scale{1.0f};
        bool operator==(const LayoutInputs&) const = default;
    };
    mutable LayoutInputs keptInputs;
    mutable UIRect keptRect;
    mutable bool hasKeptRect = false;
};

}  // namespace engine
