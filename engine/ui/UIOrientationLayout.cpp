/*
 * Compares the screen's orientation with the one last applied and, when they differ, copies the
 * matching anchors and optional font size onto the widget.
 */
#include "engine/ui/UIOrientationLayout.h"

#include "engine/app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"

namespace engine {

void UIOrientationLayout::apply() {
    // Runs every frame: the cheap question (has the screen turned?) comes before the widget lookup.
    const bool isUpright = Screen::height() > Screen::width();
    // A square screen counts as wide.
    if (appliedUpright == (isUpright ? 1 : 0)) return;
    UIWidget* widget = gameObject().getComponent<UIWidget>();
    if (!widget) return;
    // Recorded only once a widget is found, so until then each call tries again.
    appliedUpright = isUpright ? 1 : 0;
    const UIAnchors& a = isUpright ? upright : wide;
    widget->leftAnchor = a.left;
    widget->rightAnchor = a.right;
    widget->bottomAnchor = a.bottom;
    widget->topAnchor = a.top;
    const std::optional<float>& size = isUpright ? uprightFontSize : wideFontSize;
    if (!size || widget->kind() != UIWidgetKind::Label) return;
    auto* label = static_cast<UILabel*>(widget);
    label->fontSize = *size;
}

}  // namespace engine
