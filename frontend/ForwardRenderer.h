// Draws the scene each frame after lateUpdate: for every enabled camera (in depth order) the
// sky, the lit vertex-coloured meshes at their render poses with distance fog, the blob
// shadows and the particles; then the UI on top. Meshes live in GPU buffers uploaded once and
// again only when their version changes; per-frame work reuses its buffers.
#pragma once

#include <epoxy/gl.h>

#include "frontend/GpuPassTimer.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneSystem.h"
#include "engine/render/Aabb.h"
#include "frontend/GlProgram.h"
#include "frontend/RenderTargets.h"
#include "frontend/UiRenderer.h"

namespace engine {
class Scene;
class Camera;
class Mesh;
class MeshRenderer;
class ParticleSystem;
struct Particle;
struct RenderSettings;
}  // namespace engine

namespace frontend {

struct RenderStats {
    int drawn = 0;      // mesh draws this frame, all cameras
    int culled = 0;     // renderers outside a camera's view
    int shadows = 0;    // blob shadows drawn
    int particles = 0;  // particle quads drawn
    int cameras = 0;
    int targetCameras = 0;  // of them, drawn into a render texture
    long triangles = 0;     // of the mesh draws
    int uploads = 0;        // meshes sent to the GPU (new or changed)
};

class ForwardRenderer final : public engine::SceneSystem {
public:
    // Needs a current OpenGL 3.3 context. Sizes come from engine::Input's screen size.
    explicit ForwardRenderer(engine::Scene& scene);
    ~ForwardRenderer() override;
    ForwardRenderer(const ForwardRenderer&) = delete;
    ForwardRenderer& operator=(const ForwardRenderer&) = delete;

    bool ready() const { return shadersReady; }
    void render() override;
    const RenderStats& stats() const { return frameStats; }
    UiRenderer& ui() { return uiPass; }
    size_t meshesOnGpu() const { return gpuMeshes.size(); }
    size_t renderTargetsOnGpu() const { return renderTargets.count(); }
    GpuPassTimer& passTimer() { return gpuTimer; }
    // Whether the sun's disc or glow can add half a colour level anywhere in this view.
    static bool sunCanShow(const glm::mat4& invViewProj, const glm::vec3& cameraPos, const glm::vec3& toSun,
                           const glm::vec3& sunColor);
    // A frame with nothing in it: what the window costs before the game draws anything.
    void clearOnly(int width, int height);

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
        uint32_t version = 0;
        std::weak_ptr<engine::Mesh> owner;
    };
    struct DrawItem {
        engine::MeshRenderer* renderer;
        glm::mat4 world;
        engine::Aabb bounds;
        int layer;
    };
    struct VisibleItem {
        float distance;  // squared, camera to the nearest point of the box
        uint32_t index;  // into items
    };
    struct FxVertex {
        float position[3];
        float uv[2];
        float color[4];
    };

    GpuMesh* gpuMesh(const std::shared_ptr<engine::Mesh>& mesh);
    void releaseUnusedMeshes();
    void collect();
    // The mesh's indices less its facing parts turned away from the camera.
    void drawSeenParts(const engine::Mesh& source, const GpuMesh& g, const glm::mat4& world,
                       const glm::vec3& cameraPos);
    void drawCamera(engine::Camera& camera, const engine::RenderSettings& settings, int screenW, int screenH);
    // Cameras with a target texture draw into it first, so the UI pass shows this frame's picture.
    void drawIntoTargets(const engine::RenderSettings& settings);
    void drawSky(const glm::mat4& viewProj, const glm::vec3& cameraPos,
                 const engine::RenderSettings& settings, const glm::vec3& toSun, const glm::vec3& sunColor);
    void drawShadows(const glm::mat4& viewProj, const glm::vec3& cameraPos, const engine::RenderSettings& s);
    void drawParticles(const glm::mat4& viewProj, const glm::vec3& cameraPos, const glm::mat4& view,
                       const engine::RenderSettings& s, uint32_t cullingMask);
    // Depth-tested, blended quads without depth writes, fogged like the meshes: shadows and particles.
    void useFxProgram(const glm::mat4& viewProj, const glm::vec3& cameraPos, const engine::RenderSettings& s,
                      float softEdge);
    void streamFx(GLsizei vertexCount);
    void pushQuad(const glm::vec3& center, const glm::vec3& axisA, const glm::vec3& axisB,
                  const glm::vec4& color);

    GpuPassTimer gpuTimer;
    GlProgram meshProgram, skyProgram, fxProgram;
    bool shadersReady = false;
    GLuint emptyVao = 0;
    GLuint fxVao = 0, fxVbo = 0;
    size_t fxCapacity = 0;  // vertices the fx buffer holds
    std::unordered_map<int, GpuMesh> gpuMeshes;
    std::vector<DrawItem> items;           // this frame's renderers with their poses
    std::vector<VisibleItem> visible;      // one camera's items in view, nearest first
    std::vector<engine::Camera*> cameras;  // sorted by depth
    std::vector<FxVertex> fxVertices;      // shadows and particles of one batch
    // Covering (alpha-blended) particles of a frame, sorted far to near before they are drawn;
    // reused from frame to frame.
    struct SortedParticle {
        float depth;
        const engine::ParticleSystem* system;
        const engine::Particle* particle;
    };
    std::vector<SortedParticle> sortedParticles;
    void pushParticle(const engine::ParticleSystem& system, const engine::Particle& p, const glm::vec3& right,
                      const glm::vec3& up, const glm::vec3& cameraPos);
    std::vector<float> uploadScratch;  // interleaved vertices of one mesh upload
    RenderStats frameStats;
    int frameNumber = 0;
    bool sceneDrawnOnce = false;
    RenderTargets renderTargets;  // before the UI pass, which reads them
    UiRenderer uiPass;

    // Uniform locations.
    struct {
        GLint viewProj, model, normalMatrix, tint, emissive, unlit, toSun, sunColor, ambientSky,
            ambientGround, cameraPos, fogColor, fogRange;
    } mesh{};
    struct {
        GLint invViewProj, cameraPos, top, horizon, fogColor, toSun, sunColor, sunDisc, night;
    } sky{};
    struct {
        GLint viewProj, cameraPos, fogColor, fogRange, softEdge;
    } fx{};
};

}  // namespace frontend
