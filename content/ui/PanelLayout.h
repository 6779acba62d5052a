// One panel of the game's screens as the layout files in data/ui/ describe it: a tree of widgets
// with their kind, anchors, colours, texts, icons, buttons and tweens. Read strictly from JSON
// (a bad key or value names the file and the place) and built into scene objects by PanelBuilder.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweener.h"

namespace content {

enum class WidgetKind { Group, Panel, Sprite, Label, Icon, Texture };

struct EdgeLayout {
    float relative = 0.5f;
    float absolute = 0.0f;
    std::string target{};  // name of the widget this edge measures from; empty: the parent
};

enum class TweenKind { Color, Position, Scale };

struct TweenLayout {
    TweenKind kind = TweenKind::Color;
    glm::vec4 from{1.0f};  // colours use all four; positions and scales the first three
    glm::vec4 to{1.0f};
    float duration = 1.0f;
    float delay = 0.0f;
    engine::TweenStyle style = engine::TweenStyle::Once;
    engine::TweenEase ease = engine::TweenEase::Linear;
    bool playOnStart = false;  // false: the tween waits for the game to restart it
    bool ignoreTimeScale = false;
};

struct ButtonLayout {
    glm::vec4 defaultColor{1.0f};
    glm::vec4 hoverColor{1.0f};
    glm::vec4 pressedColor{0.8f, 0.8f, 0.8f, 1.0f};
    glm::vec4 disabledColor{0.5f, 0.5f, 0.5f, 1.0f};
    glm::vec2 padding{0.0f};
    int focusOrder = 0;
    bool focusable = true;
};

// Where a widget sits on an upright screen when that differs from the wide one.
struct UprightLayout {
    EdgeLayout left, right, bottom, top;  // the wide edges where not given
    std::optional<float> fontSize;        // labels and icons; none: the wide size
};

struct WidgetLayout {
    std::string name;
    WidgetKind kind = WidgetKind::Group;
    EdgeLayout left{0.0f, 0.0f}, right{1.0f, 0.0f}, bottom{0.0f, 0.0f}, top{1.0f, 0.0f};
    std::optional<UprightLayout> portrait;
    glm::vec4 color{1.0f};
    int depth = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::vec3 scale{1.0f};
    // Sprites
    float cornerRadius = 0.0f;
    engine::FillDirection fillDirection = engine::FillDirection::None;
    float fillAmount = 1.0f;
    bool invertFill = false;
    // Panels
    bool clipping = false;
    // Labels and icons
    std::string text;  // for icons, the icon's UTF-8 glyph
    float fontSize = 32.0f;
    bool bold = false;
    engine::TextAlignment alignment = engine::TextAlignment::Center;
    engine::TextEffect effect = engine::TextEffect::None;
    // Textures: a vertical gradient from the bottom colour to the top one
    glm::vec4 gradientBottom{1.0f}, gradientTop{1.0f};
    std::optional<ButtonLayout> button;
    std::vector<TweenLayout> tweens;
    std::vector<WidgetLayout> children;
};

struct PanelLayout {
    std::string name;  // the panel's object name, "panelSelect"
    int depth = 0;     // added to every widget's depth, so panels stack
    std::vector<WidgetLayout> widgets;

    struct Result;
    // Reads one layout file; the refusal is "<file>: <place>: <reason>".
    static Result loadFile(const std::filesystem::path& file);
    static Result parse(std::string_view text, const std::string& fileName);
};

struct PanelLayout::Result {
    std::optional<PanelLayout> layout;
    std::string error;
    bool ok() const { return layout.has_value(); }
};

}  // namespace content
