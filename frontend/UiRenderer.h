// The 2D pass: draws the UI widgets (sprites, nine-patch frames, textures, labels and icons) over
// the 3D picture in depth order, in screen pixels scaled from each root's virtual screen, cut by
// the scissor of any clipping panel above. Text comes from DejaVu Sans glyph
// atlases, one per pixel size; quads are batched by texture into one reused vertex buffer.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/ui/UILabel.h"
#include "frontend/Font.h"
#include "frontend/GlProgram.h"

namespace engine {
class UIWidget;
class UISprite;
class UILabel;
class UITexture;
class Texture2D;
class RenderTexture;
struct UIRect;
}  // namespace engine

namespace frontend {

class RenderTargets;

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Needs a current GL context; loads the fonts. False when the shaders fail.
    bool initialize();
    // Where texture widgets showing a render texture find its picture; none: they draw nothing.
    void useRenderTargets(const RenderTargets* targets) { renderTargets = targets; }
    // Lays this frame's widgets out into quads; draw() then puts them on screen. Quads hidden
    // under a later opaque one that fills the screen (a loading panel) are left out.
    void prepare(int screenWidth, int screenHeight);
    void draw();
    // The prepared frame's UI hides the whole screen: nothing under it need be drawn.
    bool coversScreen() const { return covered; }
    int quadsLastFrame() const { return quadCount; }
    // Times a label's text was laid out; steady frames add nothing.
    long textLayoutsMadeSoFar() const { return textLayoutsMade; }

private:
    struct Vertex {
        float position[2];
        float uv[2];
        float color[4];
        float local[2];  // pixels from the rect's centre
        float shape[4];  // half width, half height, corner radius, radial fill (-1: none)
        float kind;      // 0: colour texture, 1: glyph coverage
    };
    struct Clip {
        int x = 0, y = 0, w = 0, h = 0;  // screen pixels; w 0: no scissor
        bool operator==(const Clip&) const = default;
    };
    // Which program draws a quad. Texture lookups are most of a software rasteriser's cost of a
    // big UI quad, so quads of the plain white texture (colour fills, gradients) look up nothing.
    enum class QuadProgram {
        Flat,    // square corners, no texture: the colour as it comes from the corners
        Plain,   // square corners, a texture or glyphs
        Shaped,  // rounded corners or a radial fill; looks up the texture unless it is the white one
    };
    struct Batch {
        GLuint texture;                       // 0: the picture of `target`, looked up as drawn
        const engine::RenderTexture* target;  // its camera draws after the UI is prepared
        GLint first;
        GLsizei count;
        Clip clip;
        QuadProgram program;
    };
    struct GpuTexture {
        GLuint id = 0;
        uint32_t version = 0;
        std::weak_ptr<engine::Texture2D> owner;
    };

    void addSprite(const engine::UISprite& sprite, const engine::UIRect& pixels, float scale);
    void addLabel(const engine::UILabel& label, const engine::UIRect& pixels, float scale);
    void addSliced(const engine::UISprite& sprite, const engine::UIRect& pixels, float scale, GLuint texture,
                   const float color[4], const float shape[4]);
    void addTexture(const engine::UITexture& widget, const engine::UIRect& pixels);
    static std::vector<uint32_t> iconCodepoints();
    struct TextLayout {
        const GlyphAtlas* atlas = nullptr;
        engine::TextAlignment alignment = engine::TextAlignment::Center;
        float left = 0, right = 0, centerY = 0;  // screen pixels of the label's rect
        std::string text;
        std::vector<GlyphQuad> glyphs;
        long lastFrame = 0;
    };
    const std::vector<GlyphQuad>& textLayout(const engine::UILabel& label, const GlyphAtlas& atlas,
                                             const engine::UIRect& px);
    void forgetOldTextLayouts();
    // `topColor` (none: `color`) colours the corners at y1, for a vertical gradient.
    void addQuad(GLuint texture, float x0, float y0, float x1, float y1, float s0, float t0, float s1,
                 float t1, const float color[4], float centerX, float centerY, const float shape[4],
                 float kind, const engine::RenderTexture* target = nullptr, const float* topColor = nullptr);
    bool hidesScreen(GLuint texture, float x0, float y0, float x1, float y1, float alpha,
                     const float shape[4], float kind) const;
    QuadProgram programFor(GLuint texture, const float shape[4]) const;
    GLuint glyphTexture(GlyphAtlas& atlas);
    GLuint spriteTexture(const std::shared_ptr<engine::Texture2D>& texture);

    GlProgram program, plainProgram, flatProgram;
    const RenderTargets* renderTargets = nullptr;
    bool ready = false;
    GLuint vao = 0, vbo = 0, whiteTexture = 0;
    size_t capacity = 0;
    GLint screenLocation = -1, plainScreenLocation = -1, flatScreenLocation = -1, texturedLocation = -1;
    std::unique_ptr<Font> regular, bold, icons;
    Clip currentClip;
    std::unordered_map<const GlyphAtlas*, GLuint> glyphTextures;
    std::unordered_map<int, GpuTexture> spriteTextures;
    // Textures whose every texel is fully opaque (the white one, gradients): a quad of one of them
    // at full alpha hides what is under it.
    std::unordered_set<GLuint> opaqueTextures;
    std::vector<const engine::UIWidget*> order;
    std::vector<Vertex> vertices;
    std::vector<Batch> batches;
    std::unordered_map<int, TextLayout> textLayouts;  // by label instance id
    long drawnFrames = 0;
    long textLayoutsMade = 0;
    int quadCount = 0;
    int preparedWidth = 0, preparedHeight = 0;
    bool covered = false;
};

}  // namespace frontend
