/*
 * Gives each engine::RenderTexture its GL side: a framebuffer with a colour texture and a depth
 * buffer, made the first time bind() sees its id. colorOf() then hands out the texture to sample,
 * and releaseUnused() drops the targets whose owner is gone. Creating and deleting need the GL
 * context current, and so does the destructor.
 */
#include "frontend/RenderTargets.h"

#include "engine/core/Log.h"

namespace frontend {

RenderTargets::~RenderTargets() {
    for (auto& [id, t] : targets)
        destroy(t);
}

void RenderTargets::destroy(Target& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    // Zeroes the GL names, so a second call deletes nothing.
    t = {};
}

// Leaves the target's framebuffer bound on success and the default one on failure; setting the
// viewport is up to the caller.
bool RenderTargets::bind(const std::shared_ptr<engine::RenderTexture>& texture) {
    auto [it, inserted] = targets.try_emplace(texture->id());
    Target& t = it->second;
    if (inserted) {
        t.owner = texture;
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        // There are no mipmaps, and GL's default minifying filter needs them: without this the
        // texture would be incomplete for sampling.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, texture->width(), texture->height());
        glGenFramebuffers(1, &t.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        t.complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!t.complete)
            engine::log().warn("Render texture {}x{} refused by the driver; not drawn", texture->width(),
                               texture->height());
    }
    // A refused target stays in the map, so later calls end here without building it again or
    // repeating the warning.
    if (!t.complete) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    return true;
}

GLuint RenderTargets::colorOf(const engine::RenderTexture& texture) const {
    auto it = targets.find(texture.id());
    // 0 covers both a texture not bound yet and a refused one.
    return it != targets.end() && it->second.complete ? it->second.color : 0;
}

void RenderTargets::releaseUnused() {
    for (auto it = targets.begin(); it != targets.end();) {
        if (it->second.owner.expired()) {
            destroy(it->second);
            // Continues from the iterator erase() returns, as the erased one is no longer valid.
            it = targets.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace frontend
