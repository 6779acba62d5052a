/*
 * Turns the visible widgets into textured quads and draws them over the frame. initialize() must
 * succeed first; then, for each frame, prepare() sorts the widgets, converts them to pixels and
 * fills `vertices` and `batches`, and draw() uploads and draws those. Cameras may draw into render
 * textures between the two, since draw() looks those up late. Quads go back to front, and
 * neighbours that share texture, scissor and program join one draw call. Glyph atlases, sprite
 * pictures and text layouts are cached across frames.
 */
#include "frontend/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIIcons.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "frontend/RenderTargets.h"
#include "frontend/Shaders.h"

namespace frontend {
// The OpenGL context that made these objects must still be current here. Names still 0 were never
// made, as when initialize() failed or was not called.
UiRenderer::~UiRenderer() {
    for (auto& [atlas, id] : glyphTextures)
        glDeleteTextures(1, &id);
    for (auto& [key, t] : spriteTextures)
        glDeleteTextures(1, &t.id);
    if (whiteTexture) glDeleteTextures(1, &whiteTexture);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
}

bool UiRenderer::initialize() {
    const ShaderSource& source = Shaders::named("ui");
    const ShaderSource& plain = Shaders::named("uiPlain");
    const ShaderSource& flat = Shaders::named("uiFlat");
    // The && chain stops at the first program that fails to build; `ready` then stays false and
    // prepare() adds nothing.
    ready = program.build("ui", source.vertex, source.fragment, GlProgram::contextDialect()) &&
            plainProgram.build("uiPlain", plain.vertex, plain.fragment, GlProgram::contextDialect()) &&
            flatProgram.build("uiFlat", flat.vertex, flat.fragment, GlProgram::contextDialect());
    if (!ready) return false;
    screenLocation = program.uniform("uScreen");
    texturedLocation = program.uniform("uTextured");
    // glUniform writes to the program in use, so each program is bound before its sampler is set.
    // The value stays with the program, and draw() need not repeat it.
    program.use();
    glUniform1i(program.uniform("uTexture"), 0);
    plainScreenLocation = plainProgram.uniform("uScreen");
    plainProgram.use();
    glUniform1i(plainProgram.uniform("uTexture"), 0);
    flatScreenLocation = flatProgram.uniform("uScreen");

    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    // The indices and sizes must match the layout locations in the shared UI vertex stage.
    // glVertexAttribPointer ties the buffer bound now to the vertex array, so draw() can give the
    // buffer new storage without setting the attributes again.
    auto attribute = [&](GLuint index, GLint count, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(Vertex, position));
    attribute(1, 2, offsetof(Vertex, uv));
    attribute(2, 4, offsetof(Vertex, color));
    attribute(3, 2, offsetof(Vertex, local));
    attribute(4, 4, offsetof(Vertex, shape));
    attribute(5, 1, offsetof(Vertex, kind));
    glBindVertexArray(0);

    // Colour fills without a picture use this single white texel, so the shaded colour is the
    // quad's own.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Counted as opaque, so a solid full-screen panel can drop what lies under it.
    opaqueTextures.insert(whiteTexture);

    regular = Font::load(Font::regularPath());
    bold = Font::load(Font::boldPath());
    icons = Font::loadIcons(Font::iconsPath(), iconCodepoints());
    // A missing font does not fail the start: labels that find no font are skipped.
    if (!bold && regular) engine::log().warn("Bold labels use the regular font");
    vertices.reserve(6 * 512);
    return true;
}

GLuint UiRenderer::glyphTexture(GlyphAtlas& atlas) {
    // The key is the atlas's address, so an atlas must stay alive and in place while its entry
    // exists. The upload happens once, as the bitmap is given up right after it.
    if (auto it = glyphTextures.find(&atlas); it != glyphTextures.end()) return it->second;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // The atlas has one byte per pixel, and rows whose width is no multiple of 4 would be read
    // skewed under the default alignment of 4. It is set back below for other uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.bitmap().data());
    // The texture holds the glyphs from now on; a copy in memory would only double them.
    atlas.releaseBitmap();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glyphTextures.emplace(&atlas, id);
    return id;
}

GLuint UiRenderer::spriteTexture(const std::shared_ptr<engine::Texture2D>& texture) {
    auto [it, inserted] = spriteTextures.try_emplace(texture->id());
    GpuTexture& g = it->second;
    // A known picture with an unchanged version costs just this lookup; a changed one is uploaded
    // again under the same OpenGL name.
    if (!inserted && g.version == texture->version()) return g.id;
    if (inserted) {
        glGenTextures(1, &g.id);
        g.owner = texture;
    }
    glBindTexture(GL_TEXTURE_2D, g.id);
    // The whole image is specified anew, so a new version may also have another size.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->pixels().data());
    const GLint filter = texture->filterLinear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g.version = texture->version();
    const std::vector<uint8_t>& texels = texture->pixels();
    // Every fourth byte, from index 3, is an alpha. The scan stops at the first one below 255, and
    // a picture without texels does not count as opaque.
    bool opaque = !texels.empty();
    for (size_t i = 3; opaque && i < texels.size(); i += 4)
        opaque = texels[i] == 255;
    // The erase matters for a new version that gained see-through texels: left in the set, it
    // would make hidesScreen() drop quads that should show through.
    if (opaque)
        opaqueTextures.insert(g.id);
    else
        opaqueTextures.erase(g.id);
    return g.id;
}

bool UiRenderer::hidesScreen(GLuint texture, float x0, float y0, float x1, float y1, float alpha,
                             const float shape[4], float kind) const {
    // A texture without a see-through texel (plain white, a picture), fully opaque colours, square
    // corners, no radial cut, no scissor: every pixel of the screen comes out as this quad's,
    // whatever was under it. (Clamped edges and filtering of opaque texels stay opaque.)
    return kind == 0.0f && alpha >= 1.0f && shape[2] <= 0.0f && shape[3] < 0.0f && currentClip.w == 0 &&
           std::min(x0, x1) <= 0.0f && std::min(y0, y1) <= 0.0f &&
           std::max(x0, x1) >= static_cast<float>(preparedWidth) &&
           std::max(y0, y1) >= static_cast<float>(preparedHeight) && opaqueTextures.contains(texture);
}

// Picks the cheapest program that still gives the right pixels. A radius above zero or a radial
// fill needs the shaped one, since the other two ignore vShape.
UiRenderer::QuadProgram UiRenderer::programFor(GLuint texture, const float shape[4]) const {
    if (shape[2] > 0.0f || shape[3] >= 0.0f) return QuadProgram::Shaped;
    // A render texture's quad has texture 0 until drawn, so it is never taken for the white one.
    return texture == whiteTexture ? QuadProgram::Flat : QuadProgram::Plain;
}

void UiRenderer::addQuad(GLuint texture, float x0, float y0, float x1, float y1, float s0, float t0, float s1,
                         float t1, const float color[4], float cx, float cy, const float shape[4], float kind,
                         const engine::RenderTexture* target, const float* topColor) {
    const float* top = topColor ? topColor : color;
    // Quads arrive back to front, so one that covers the screen makes all earlier ones pointless.
    // The lower alpha of its two edges is tested, as a gradient may be see-through at one end.
    // `covered` stays set until the next prepare(), while later quads still pile on top.
    if (hidesScreen(texture, x0, y0, x1, y1, std::min(color[3], top[3]), shape, kind)) {
        vertices.clear();
        batches.clear();
        quadCount = 0;
        covered = true;
    }
    // Glyphs always come from their atlas, never from the white texture.
    const QuadProgram use = kind > 0.0f ? QuadProgram::Plain : programFor(texture, shape);
    // Only neighbours are joined, which keeps the drawing order. Two glyphs of one atlas make one
    // batch of 12 vertices; a panel between them would make three batches.
    if (batches.empty() || batches.back().texture != texture || batches.back().target != target ||
        batches.back().clip != currentClip || batches.back().program != use)
        batches.push_back({texture, target, static_cast<GLint>(vertices.size()), 0, currentClip, use});
    // Each corner also carries its offset from (cx, cy), from which the shaped program works out
    // rounded corners and the radial angle.
    auto v = [&](float x, float y, float s, float t, const float* c) {
        vertices.push_back({{x, y},
                            {s, t},
                            {c[0], c[1], c[2], c[3]},
                            {x - cx, y - cy},
                            {shape[0], shape[1], shape[2], shape[3]},
                            kind});
    };
    // Two triangles share the diagonal from (x0, y0) to (x1, y1). The lower edge takes `color` and
    // the upper one `top`, which makes a vertical gradient.
    v(x0, y0, s0, t0, color);
    v(x1, y0, s1, t0, color);
    v(x1, y1, s1, t1, top);
    v(x0, y0, s0, t0, color);
    v(x1, y1, s1, t1, top);
    v(x0, y1, s0, t1, top);
    batches.back().count += 6;
    ++quadCount;
}

void UiRenderer::addSprite(const engine::UISprite& sprite, const engine::UIRect& px, float scale) {
    const glm::vec4 c = sprite.finalColor();
    if (c.a <= 0.0f || px.width <= 0.0f || px.height <= 0.0f) return;
    const float color[4] = {c.r, c.g, c.b, c.a};
    const float fill = std::clamp(sprite.fillAmount, 0.0f, 1.0f);
    if (sprite.fillDirection != engine::FillDirection::None && fill <= 0.0f) return;
    // The radius is held to half the shorter side: 16 on a 40 by 20 sprite becomes 10, which gives
    // round ends instead of crossing corners.
    const float radius = std::min(sprite.cornerRadius * scale, std::min(px.width, px.height) * 0.5f);
    // The half size is that of the full rectangle even when a linear fill cuts the quad, so a
    // half-full bar keeps its rounded start and ends in a straight cut.
    const float shape[4] = {px.width * 0.5f, px.height * 0.5f, radius,
                            sprite.fillDirection == engine::FillDirection::Radial ? fill : -1.0f};
    const GLuint texture = sprite.texture ? spriteTexture(sprite.texture) : whiteTexture;
    float x0 = px.left(), x1 = px.right(), y0 = px.bottom(), y1 = px.top();
    float s0 = sprite.uvRect.x, t0 = sprite.uvRect.y;
    float s1 = sprite.uvRect.x + sprite.uvRect.z, t1 = sprite.uvRect.y + sprite.uvRect.w;
    // Linear fills cut the quad and its texture region together.
    if (sprite.fillDirection == engine::FillDirection::Horizontal) {
        // An inverted fill keeps the far end. With left 100, width 200 and fill 0.25, x0 moves to
        // 250 and, for a texture region from 0 to 1, s0 to 0.75; the picture is cut, not squeezed.
        if (sprite.invertFill) {
            x0 = x1 - px.width * fill;
            s0 = s1 - (s1 - s0) * fill;
        } else {
            x1 = x0 + px.width * fill;
            s1 = s0 + (s1 - s0) * fill;
        }
    } else if (sprite.fillDirection == engine::FillDirection::Vertical) {
        if (sprite.invertFill) {
            y0 = y1 - px.height * fill;
            t0 = t1 - (t1 - t0) * fill;
        } else {
            y1 = y0 + px.height * fill;
            t1 = t0 + (t1 - t0) * fill;
        }
    }
    const glm::vec2 center = px.center();
    // The nine pieces are used just for sprites without a fill; a filled one is drawn as a single
    // stretched quad.
    if (sprite.sliced() && sprite.fillDirection == engine::FillDirection::None) {
        addSliced(sprite, px, scale, texture, color, shape);
        return;
    }
    addQuad(texture, x0, y0, x1, y1, s0, t0, s1, t1, color, center.x, center.y, shape, 0.0f);
}

void UiRenderer::addSliced(const engine::UISprite& sprite, const engine::UIRect& px, float scale,
                           GLuint texture, const float color[4], const float shape[4]) {
    // Three columns and three rows: the borders keep their size on screen, the middle stretches.
    const auto& t = *sprite.texture;
    // addSliced() needs a sprite with a texture. The lower limit of 1 keeps the divisions below
    // from dividing by zero.
    const float tw = static_cast<float>(std::max(1, t.width())),
                th = static_cast<float>(std::max(1, t.height()));
    const float k = sprite.borderScale * scale;
    // Opposite borders may each take at most half the sprite, so they never cross. Two borders of
    // 16 pixels on a sprite 24 wide become 12 each, and the middle column vanishes.
    const float bl = std::min(sprite.border.x * k, px.width * 0.5f),
                br = std::min(sprite.border.z * k, px.width * 0.5f);
    const float bb = std::min(sprite.border.y * k, px.height * 0.5f),
                bt = std::min(sprite.border.w * k, px.height * 0.5f);
    const float xs[4] = {px.left(), px.left() + bl, px.right() - br, px.right()};
    const float ys[4] = {px.bottom(), px.bottom() + bb, px.top() - bt, px.top()};
    const glm::vec4 uv = sprite.uvRect;
    // The texture cuts use the border in texels, untouched by the screen scale or the cap: 16 of
    // 64 texels is 0.25. A capped border is therefore squeezed, not cropped.
    const float ss[4] = {uv.x, uv.x + sprite.border.x / tw, uv.x + uv.z - sprite.border.z / tw, uv.x + uv.z};
    const float ts[4] = {uv.y, uv.y + sprite.border.y / th, uv.y + uv.w - sprite.border.w / th, uv.y + uv.w};
    const glm::vec2 center = px.center();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            // All pieces pass the centre and shape of the whole sprite, so a corner radius rounds
            // its outer corners and not those of each piece.
            addQuad(texture, xs[col], ys[row], xs[col + 1], ys[row + 1], ss[col], ts[row], ss[col + 1],
                    ts[row + 1], color, center.x, center.y, shape, 0.0f);
        }
}

void UiRenderer::addTexture(const engine::UITexture& widget, const engine::UIRect& px) {
    // A render texture's picture is looked up when drawn: its camera draws after this.
    const engine::RenderTexture* target = widget.renderTexture.get();
    const engine::Texture2D* picture = target ? nullptr : widget.texture.get();
    // A ramp is drawn from its colours at the corners (white texture, nothing looked up).
    const auto& ramp = picture ? picture->ramp() : std::nullopt;
    // 0 stays for a render texture until draw() finds its colour. It is not in opaqueTextures, so
    // such a quad never drops the ones under it.
    GLuint texture = 0;
    if (ramp)
        texture = whiteTexture;
    else if (picture)
        texture = spriteTexture(widget.texture);
    if (!target && texture == 0) return;
    const glm::vec4 c = widget.finalColor();
    if (c.a <= 0.0f || px.width <= 0.0f || px.height <= 0.0f) return;
    const glm::vec4 uv = widget.uvRect;
    // The ramp's colour at texture height t, as linear filtering between texel centres gives it.
    const auto rampAt = [&](float t) {
        // Texel centres lie half a row inside the picture. With 64 rows, t = 0 is clamped to the
        // bottom colour, t = 0.5 gives 31.5 / 63 = 0.5, and t = 1 is clamped to the top one. A
        // single row has no slope and gives the bottom colour.
        const float rows = static_cast<float>(picture->height());
        const float along = rows > 1.0f ? std::clamp((t * rows - 0.5f) / (rows - 1.0f), 0.0f, 1.0f) : 0.0f;
        return c * glm::mix(ramp->bottom, ramp->top, along);
    };
    const glm::vec4 bottom = ramp ? rampAt(uv.y) : c;
    const glm::vec4 top = ramp ? rampAt(uv.y + uv.w) : c;
    const float bottomColor[4] = {bottom.r, bottom.g, bottom.b, bottom.a};
    const float topColor[4] = {top.r, top.g, top.b, top.a};
    const float shape[4] = {px.width * 0.5f, px.height * 0.5f, 0.0f, -1.0f};
    const glm::vec2 center = px.center();
    addQuad(texture, px.left(), px.bottom(), px.right(), px.top(), uv.x, uv.y, uv.x + uv.z, uv.y + uv.w,
            bottomColor, center.x, center.y, shape, 0.0f, target, topColor);
}

std::vector<uint32_t> UiRenderer::iconCodepoints() {
    std::vector<uint32_t> out;
    for (const auto& [name, glyph] : engine::UIIcons::all()) {
        size_t i = 0;
        // Just the first code point of each icon's string is baked; a longer string would not add
        // its others.
        if (!glyph.empty()) out.push_back(nextCodepoint(glyph, i));
    }
    return out;
}

const std::vector<GlyphQuad>& UiRenderer::textLayout(const engine::UILabel& label, const GlyphAtlas& atlas,
                                                     const engine::UIRect& px) {
    // A label whose text, font size, alignment and place are as last frame keeps its glyphs: only a
    // change lays the text out again (and only then can the cache's text or list grow).
    TextLayout& cached = textLayouts[label.instanceId()];
    // Stamped on a cache hit too, or labels that never change would be thrown out as old.
    cached.lastFrame = drawnFrames;
    const glm::vec2 center = px.center();
    // The font and its size are covered by the atlas's address. The height is left out because the
    // text is placed from the centre alone. Coordinates are compared exactly, so a label that
    // moves is laid out again.
    if (cached.atlas == &atlas && cached.alignment == label.alignment && cached.left == px.left() &&
        cached.right == px.right() && cached.centerY == center.y && cached.text == label.text)
        return cached.glyphs;
    cached.atlas = &atlas;
    cached.alignment = label.alignment;
    cached.left = px.left();
    cached.right = px.right();
    cached.centerY = center.y;
    cached.text = label.text;
    cached.glyphs.clear();
    ++textLayoutsMade;

    const std::string_view text = label.text;
    const float lineHeight = atlas.lineHeight();
    const int lines = atlas.lineCount(text);
    const float blockHeight = lineHeight * static_cast<float>(lines);
    // y grows upwards. Two lines of height 20 with ascent 15 about y = 100 fill 80 to 120, which
    // puts the baselines at 105 and 85.
    const float firstBaseline = center.y + blockHeight * 0.5f - atlas.ascent();
    size_t start = 0;
    for (int line = 0; line < lines; ++line) {
        // The last line has no newline, so npos is cut down to the text's size. `start` then lies
        // one past the end, where substr() would throw; the loop relies on lineCount() giving no
        // more lines than the newlines make.
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view one = text.substr(start, end - start);
        const float width = atlas.measure(one);
        float x = px.left();
        if (label.alignment == engine::TextAlignment::Center) x = center.x - width * 0.5f;
        if (label.alignment == engine::TextAlignment::Right) x = px.right() - width;
        // Whole-pixel starts keep glyphs on the atlas's pixel grid, where linear filtering does
        // not blur them.
        atlas.layoutLine(one, std::round(x),
                         std::round(firstBaseline - lineHeight * static_cast<float>(line)), cached.glyphs);
        start = end + 1;
    }
    return cached.glyphs;
}

void UiRenderer::forgetOldTextLayouts() {
    // erase() hands back the next entry, so the walk survives removals. As this runs every 600
    // frames, a layout goes 601 to 1200 frames after its last use.
    for (auto it = textLayouts.begin(); it != textLayouts.end();)
        it = drawnFrames - it->second.lastFrame > 600 ? textLayouts.erase(it) : std::next(it);
}

void UiRenderer::addLabel(const engine::UILabel& label, const engine::UIRect& px, float scale) {
    if (label.text.empty()) return;
    // Bold text falls back to the regular font when no bold one was loaded. Icon labels have no
    // fallback.
    Font* font = label.icons ? icons.get() : label.bold && bold ? bold.get() : regular.get();
    if (!font) return;
    const int pixelSize =
        std::clamp(static_cast<int>(std::lround(label.fontSize * scale * label.accumulatedScale())), 4, 256);
    const int bakedSize = Font::bakedSizeFor(pixelSize);
    GlyphAtlas* atlas = font->atlas(bakedSize, usesLatin1Supplement(label.text));
    if (!atlas) return;
    const GLuint texture = glyphTexture(*atlas);
    // The alpha is tested after the atlas and its texture are made, so a label that starts
    // invisible and fades in has its glyphs ready by then.
    const glm::vec4 c = label.finalColor();
    if (c.a <= 0.0f) return;

    // Large text from a slightly larger atlas: laid out in the atlas's pixels about the label's
    // centre, then drawn scaled down to the asked size.
    const float shrink = static_cast<float>(pixelSize) / static_cast<float>(bakedSize);
    const glm::vec2 middle = px.center();
    engine::UIRect layoutRect = px;
    // For 40 pixels from an atlas baked at 50, `shrink` is 0.8: a rectangle 200 wide is laid out
    // as 250 about the same centre, and scaling brings it back to 200. Left and right aligned text
    // thus still meets its edges.
    if (bakedSize != pixelSize) {
        layoutRect.width = px.width / shrink;
        layoutRect.height = px.height / shrink;
        layoutRect.x = middle.x - layoutRect.width * 0.5f;
        layoutRect.y = middle.y - layoutRect.height * 0.5f;
    }
    // The list belongs to the cache and holds no colours, so one layout serves the text and its
    // effects, even while they fade.
    const std::vector<GlyphQuad>& glyphs = textLayout(label, *atlas, layoutRect);
    const float noShape[4] = {0.0f, 0.0f, 0.0f, -1.0f};
    auto emit = [&](float dx, float dy, const float* color) {
        for (const GlyphQuad& q : glyphs) {
            if (bakedSize == pixelSize) {
                addQuad(texture, q.x0 + dx, q.y0 + dy, q.x1 + dx, q.y1 + dy, q.s0, q.t0, q.s1, q.t1, color,
                        0.0f, 0.0f, noShape, 1.0f);
                continue;
            }
            // The offset is added after scaling, so shadows and outlines keep their distance in
            // screen pixels whatever the atlas size.
            auto sx = [&](float x) { return middle.x + (x - middle.x) * shrink + dx; };
            auto sy = [&](float y) { return middle.y + (y - middle.y) * shrink + dy; };
            addQuad(texture, sx(q.x0), sy(q.y0), sx(q.x1), sy(q.y1), q.s0, q.t0, q.s1, q.t1, color, 0.0f,
                    0.0f, noShape, 1.0f);
        }
    };
    // The effect's alpha is multiplied by the label's, so both fade together.
    const float effect[4] = {label.effectColor.r, label.effectColor.g, label.effectColor.b,
                             label.effectColor.a * c.a};
    const float ex = label.effectDistance.x * scale, ey = label.effectDistance.y * scale;
    if (label.effect == engine::TextEffect::Shadow) emit(ex, ey, effect);
    // An outline is four copies pushed out along the diagonals, so such a label costs five quads a
    // glyph.
    if (label.effect == engine::TextEffect::Outline) {
        emit(ex, ey, effect);
        emit(-ex, ey, effect);
        emit(ex, -ey, effect);
        emit(-ex, -ey, effect);
    }
    const float color[4] = {c.r, c.g, c.b, c.a};
    // The text itself comes last and lies over its shadow or outline.
    emit(0.0f, 0.0f, color);
}

void UiRenderer::prepare(int screenWidth, int screenHeight) {
    // The last frame's quads are cleared before any early return, so draw() cannot show them
    // again.
    quadCount = 0;
    covered = false;
    preparedWidth = screenWidth;
    preparedHeight = screenHeight;
    vertices.clear();
    batches.clear();
    if (++drawnFrames % 600 == 0) forgetOldTextLayouts();
    if (!ready) return;
    order.clear();
    // Containers and panels produce no quads themselves; their children are in the list in their
    // own right.
    for (const engine::UIWidget* w : engine::UIWidget::all())
        if (w->kind() != engine::UIWidgetKind::Container && w->kind() != engine::UIWidgetKind::Panel)
            order.push_back(w);
    if (order.empty()) return;
    // Depth first, then the order widgets were made in, so equal depths never flicker.
    std::sort(order.begin(), order.end(), [](const engine::UIWidget* a, const engine::UIWidget* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->instanceId() < b->instanceId();
    });

    for (const engine::UIWidget* w : order) {
        const engine::UIRoot* root = w->root();
        if (!root) continue;
        const float scale = root->pixelScale(screenWidth, screenHeight);
        const engine::UIRect r = w->rect(screenWidth, screenHeight);
        // Widget rectangles are in the root's units, and from here on all sizes are screen pixels.
        const engine::UIRect px{r.x * scale, r.y * scale, r.width * scale, r.height * scale};
        engine::UIRect clip;
        if (w->clipRect(screenWidth, screenHeight, clip)) {
            currentClip = {static_cast<int>(std::floor(clip.x * scale)),
                           static_cast<int>(std::floor(clip.y * scale)),
                           static_cast<int>(std::ceil(clip.width * scale)),
                           static_cast<int>(std::ceil(clip.height * scale))};
            // An empty clip has to be skipped here: a width of 0 stands for no scissor further on,
            // so the widget would be drawn in full.
            if (currentClip.w <= 0 || currentClip.h <= 0) continue;
        } else {
            // currentClip outlives the loop step, so without this the widget would inherit the
            // clip of the one before it.
            currentClip = {};
        }
        switch (w->kind()) {
            case engine::UIWidgetKind::Sprite:
                addSprite(static_cast<const engine::UISprite&>(*w), px, scale);
                break;
            case engine::UIWidgetKind::Label:
                addLabel(static_cast<const engine::UILabel&>(*w), px, scale);
                break;
            case engine::UIWidgetKind::Texture:
                addTexture(static_cast<const engine::UITexture&>(*w), px);
                break;
            default:
                break;
        }
    }
}

void UiRenderer::draw() {
    if (vertices.empty()) return;
    const int screenWidth = preparedWidth, screenHeight = preparedHeight;
    // Depth is decided by drawing order alone, so the 3D scene's depth must neither hide the UI
    // nor be changed by it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has a source factor of its own. Half alpha over an opaque pixel gives 0.5 + 0.5 = 1;
    // with the colour's factor it would drop to 0.75 and leave the frame see-through.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Uniforms belong to their program, so the screen size is set three times. The plain program
    // comes last, and `inUse` starts from it; another order would need another start value.
    program.use();
    glUniform2f(screenLocation, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    flatProgram.use();
    glUniform2f(flatScreenLocation, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    plainProgram.use();
    glUniform2f(plainScreenLocation, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    QuadProgram inUse = QuadProgram::Plain;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // At least doubling the capacity keeps a growing UI from changing the buffer's size each
    // frame.
    if (vertices.size() > capacity) capacity = std::max(vertices.size(), capacity * 2);
    // Passing nullptr first lets the driver hand out fresh storage instead of waiting for draws
    // that still read the old vertices.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                    vertices.data());
    for (const Batch& b : batches) {
        // Render textures are resolved here because their cameras draw after prepare(). Without a
        // RenderTargets object their quads are skipped as well.
        const GLuint texture = b.target ? (renderTargets ? renderTargets->colorOf(*b.target) : 0) : b.texture;
        if (texture == 0) continue;  // no camera has drawn into it yet
        if (b.clip.w > 0) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(b.clip.x, b.clip.y, b.clip.w, b.clip.h);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (b.program != inUse) {
            (b.program == QuadProgram::Shaped ? program
             : b.program == QuadProgram::Flat ? flatProgram
                                              : plainProgram)
                .use();
            inUse = b.program;
        }
        // The shaped program serves both fills and pictures, so the flag is set for each of its
        // batches, after the program is in use.
        if (b.program == QuadProgram::Shaped)
            glUniform1f(texturedLocation, texture == whiteTexture ? 0.0f : 1.0f);
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
    }
    // Scissor and blending are switched off again, and depth writes must come back on, or the next
    // clear of the depth buffer would do nothing. Depth test and face culling stay off, so a 3D
    // pass has to enable what it needs.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace frontend
