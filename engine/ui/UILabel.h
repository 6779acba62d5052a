// A line (or lines, split at '\n') of text in a widget's rect: font size in virtual pixels,
// regular or bold DejaVu Sans, horizontal alignment, vertically centred, with an optional
// shadow or outline so it reads over the road. With `icons` the text is drawn from the icon font
// (see UIIcons.h for the glyphs the game uses).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "engine/ui/UIWidget.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };
enum class TextEffect { None, Shadow, Outline };

class UILabel : public UIWidget {
public:
    std::string text;  // UTF-8
    float fontSize = 32.0f;
    bool bold = false;
    bool icons = false;  // the text is icon glyphs (UIIcons) from the icon font
    TextAlignment alignment = TextAlignment::Center;
    TextEffect effect = TextEffect::None;
    glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.6f};
    glm::vec2 effectDistance{2.0f, -2.0f};  // virtual pixels

    UIWidgetKind kind() const override { return UIWidgetKind::Label; }
};

}  // namespace engine
