// A picture the renderer draws a camera into instead of the screen (a camera's targetTexture),
// which UI texture widgets then show: a racer preview, a live backdrop. Only its size lives here;
// the renderer makes and keeps the GPU side for as long as the texture exists.
#pragma once

namespace engine {

class RenderTexture {
public:
    RenderTexture(int width, int height);

    int id() const { return textureId; }
    int width() const { return w; }
    int height() const { return h; }
    float aspect() const { return static_cast<float>(w) / static_cast<float>(h); }

private:
    int textureId;
    int w;
    int h;
};

}  // namespace engine
