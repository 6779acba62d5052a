// A group of widgets that can cut what is drawn under it to its own rect (a scissor): scroll
// lists and bars that fill from one side draw nothing past their frame.
#pragma once

#include "engine/ui/UIWidget.h"

namespace engine {

class UIPanel : public UIWidget {
public:
    bool clipping = false;  // children are drawn and hit only inside this rect

    UIWidgetKind kind() const override { return UIWidgetKind::Panel; }
};

}  // namespace engine
