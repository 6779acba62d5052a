// The GPU side of the render textures: a framebuffer with a colour texture and a depth buffer for
// each, made the first time a camera draws into it and dropped once the texture is gone. The 3D
// pass binds them; the UI pass samples their colour.
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "engine/render/RenderTexture.h"

namespace frontend {

class RenderTargets {
public:
    RenderTargets() = default;
    ~RenderTargets();
    RenderTargets(const RenderTargets&) = delete;
    RenderTargets& operator=(const RenderTargets&) = delete;

    // Binds the texture's framebuffer (made if needed). False when the driver refuses it.
    bool bind(const std::shared_ptr<engine::RenderTexture>& texture);
    // The colour texture drawn so far; 0 before any camera drew into it.
    GLuint colorOf(const engine::RenderTexture& texture) const;
    void releaseUnused();
    size_t count() const { return targets.size(); }

private:
    struct Target {
        GLuint framebuffer = 0, color = 0, depth = 0;
        bool complete = false;
        std::weak_ptr<engine::RenderTexture> owner;
    };
    static void destroy(Target& t);
    std::unordered_map<int, Target> targets;
};

}  // namespace frontend
