// A widget that shows a whole texture (or a region of it), tinted by the widget colour: backdrops
// and pictures made in code, or what a camera draws into a render texture (a racer preview).
#pragma once

#include <glm/vec4.hpp>
#include <memory>

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIWidget.h"

namespace engine {

class UITexture : public UIWidget {
public:
    std::shared_ptr<Texture2D> texture;            // none (and no render texture): nothing is drawn
    std::shared_ptr<RenderTexture> renderTexture;  // shown instead of texture when set
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};      // u, v, width, height of the region

    UIWidgetKind kind() const override { return UIWidgetKind::Texture; }
};

}  // namespace engine
