/*
 * Draws a frame with OpenGL: render() collects the meshes and cameras, lays out the UI, fills the
 * render textures, then draws the screen cameras and the UI on top. Within a camera the order is
 * solid meshes, sky, ground shadows and particles, because the blended kinds test depth against
 * the meshes but do not write it. Mesh buffers are cached by mesh id and refreshed when the
 * version changes, while shadow and particle quads are rebuilt for each camera in one shared
 * vertex list. GL state carries over between the steps, so each sets what it relies on or puts
 * back what it changed.
 */
#include "frontend/ForwardRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPose.h"
#include "engine/render/RenderSettings.h"
#include "frontend/Shaders.h"

namespace frontend {
namespace {

void setVec3(GLint location, const glm::vec3& v) {
    glUniform3f(location, v.x, v.y, v.z);
}

}  // namespace

ForwardRenderer::ForwardRenderer(engine::Scene&) {
    auto build = [](GlProgram& program, std::string_view name) {
        const ShaderSource& s = Shaders::named(name);
        return program.build(name, s.vertex, s.fragment, GlProgram::contextDialect());
    };
    // The chain stops at the first program that fails. The constructor then returns before any
    // buffer or the UI pass is set up, and render() does nothing from then on.
    shadersReady = build(meshProgram, "mesh") && build(skyProgram, "sky") && build(fxProgram, "fx");
    if (!shadersReady) {
        engine::log().error("The renderer's shaders did not build; nothing will be drawn");
        return;
    }
    const GLuint m = meshProgram.id();
    // The locations fill the struct by position, so this list must keep the order of its fields. A
    // uniform the linker dropped has location -1, which glUniform calls ignore.
    mesh = {glGetUniformLocation(m, "uViewProj"),     glGetUniformLocation(m, "uModel"),
            glGetUniformLocation(m, "uNormalMatrix"), glGetUniformLocation(m, "uTint"),
            glGetUniformLocation(m, "uEmissive"),     glGetUniformLocation(m, "uUnlit"),
            glGetUniformLocation(m, "uToSun"),        glGetUniformLocation(m, "uSunColor"),
            glGetUniformLocation(m, "uAmbientSky"),   glGetUniformLocation(m, "uAmbientGround"),
            glGetUniformLocation(m, "uCameraPos"),    glGetUniformLocation(m, "uFogColor"),
            glGetUniformLocation(m, "uFogRange")};
    const GLuint s = skyProgram.id();
    sky = {glGetUniformLocation(s, "uInvViewProj"), glGetUniformLocation(s, "uCameraPos"),
           glGetUniformLocation(s, "uTop"),         glGetUniformLocation(s, "uHorizon"),
           glGetUniformLocation(s, "uFogColor"),    glGetUniformLocation(s, "uToSun"),
           glGetUniformLocation(s, "uSunColor"),    glGetUniformLocation(s, "uSunDisc"),
           glGetUniformLocation(s, "uNight")};
    const GLuint f = fxProgram.id();
    fx = {glGetUniformLocation(f, "uViewProj"), glGetUniformLocation(f, "uCameraPos"),
          glGetUniformLocation(f, "uFogColor"), glGetUniformLocation(f, "uFogRange"),
          glGetUniformLocation(f, "uSoftEdge")};

    // Core profile needs a vertex array bound for every draw, even the sky's, which reads no
    // vertex data.
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &fxVao);
    glGenBuffers(1, &fxVbo);
    glBindVertexArray(fxVao);
    // The buffer must be bound before the attribute pointers are set, since each pointer remembers
    // the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, fxVbo);
    const auto stride = static_cast<GLsizei>(sizeof(FxVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(FxVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(FxVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(FxVertex, color)));
    glBindVertexArray(0);
    // Room for 1024 quads of six vertices before the list has to grow.
    fxVertices.reserve(6 * 1024);
    uiPass.initialize();
    uiPass.useRenderTargets(&renderTargets);
}

// Buffers and arrays belong to the GL context, so that context must still be current when the
// renderer is destroyed.
ForwardRenderer::~ForwardRenderer() {
    for (auto& [id, g] : gpuMeshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ebo);
    }
    if (fxVbo) glDeleteBuffers(1, &fxVbo);
    if (fxVao) glDeleteVertexArrays(1, &fxVao);
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
}

// Returns the GPU copy of a mesh, uploading it on first sight or when its version has moved on.
// The vertex array binding may change on the way, so callers bind the one they need afterwards.
ForwardRenderer::GpuMesh* ForwardRenderer::gpuMesh(const std::shared_ptr<engine::Mesh>& source) {
    auto [it, inserted] = gpuMeshes.try_emplace(source->id());
    GpuMesh& g = it->second;
    if (!inserted && g.version == source->version()) return &g;
    if (!source->isValid()) {
        if (inserted)
            engine::log().error("Mesh \"{}\" has arrays of different lengths or bad indices; not drawn",
                                source->name());
        g.version = source->version();
        // No indices means drawCamera() skips the mesh. With the version noted, the arrays are not
        // checked again until the mesh changes.
        g.indexCount = 0;
        return &g;
    }
    if (inserted) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        // The vertex array is bound first because it records the index buffer binding as well as
        // the attribute layout.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        // Ten floats to a vertex, 40 bytes: position at byte 0, normal at 12, colour at 24. The
        // upload loop below must write them in this order.
        const GLsizei stride = 10 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(6 * sizeof(float)));
        // The owner can expire, so the cache does not keep a mesh alive; releaseUnusedMeshes()
        // looks for the expired ones.
        g.owner = source;
    } else {
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    }
    uploadScratch.clear();
    // One index reads all three arrays, which relies on the equal lengths that isValid() has
    // checked.
    for (size_t i = 0; i < source->positions.size(); ++i) {
        const auto& p = source->positions[i];
        const auto& n = source->normals[i];
        const auto& c = source->colors[i];
        uploadScratch.insert(uploadScratch.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uploadScratch.size() * sizeof(float)),
                 uploadScratch.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(source->indices.size() * sizeof(uint32_t)),
                 source->indices.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(source->indices.size());
    g.version = source->version();
    ++frameStats.uploads;
    return &g;
}

// Frees the buffers of meshes that no longer exist. The GL names are deleted before the entry is
// erased, as the entry holds the only record of them; erase() then gives the next entry to look
// at.
void ForwardRenderer::releaseUnusedMeshes() {
    for (auto it = gpuMeshes.begin(); it != gpuMeshes.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ebo);
        it = gpuMeshes.erase(it);
    }
}

// Takes one snapshot for the whole frame, so the cameras share the same world matrices and bounds
// and each matrix is worked out once. Renderers that are hidden or have no mesh are left out, so
// later steps need not test for them.
void ForwardRenderer::collect() {
    items.clear();
    for (engine::MeshRenderer* r : engine::MeshRenderer::all()) {
        if (!r->visible || !r->mesh()) continue;
        const glm::mat4 world = engine::RenderPose::worldMatrix(r->transform());
        items.push_back({r, world, r->worldBounds(world), r->gameObject().layer()});
    }
    cameras.assign(engine::Camera::all().begin(), engine::Camera::all().end());
    std::sort(cameras.begin(), cameras.end(), [](const engine::Camera* a, const engine::Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        // Cameras of equal depth fall back on their instance ids, so their order does not flicker
        // from frame to frame.
        return a->instanceId() < b->instanceId();
    });
}

void ForwardRenderer::render() {
    if (!shadersReady) return;
    ++frameNumber;
    // The counters start again before any work, so uploads made while drawing belong to this
    // frame.
    frameStats = {};
    const int screenW = engine::Input::screenWidth(), screenH = engine::Input::screenHeight();
    const engine::RenderSettings& settings = engine::RenderSettings::current();
    collect();

    // The UI is laid out first: a loading panel that fills the screen hides the whole 3D picture.
    uiPass.prepare(screenW, screenH);
    // Yet the first frame draws it all the same (the panel paints over it): the meshes go to the
    // GPU and a software rasteriser builds its shader variants while the loading screen stands
    // still, not in the frame that first shows the scene.
    const bool sceneHidden = uiPass.coversScreen() && sceneDrawnOnce;
    sceneDrawnOnce = true;

    gpuTimer.beginFrame();
    gpuTimer.mark(GpuPass::Scene);
    // Render textures are filled before the screen is drawn, so the UI shows this frame's picture
    // in them. The call ends with the window's framebuffer bound, which the clear below needs.
    if (!sceneHidden) drawIntoTargets(settings);
    // A clear obeys both the scissor box and the depth mask. Either one left over from an earlier
    // draw would leave part of the window uncleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, screenW, screenH);
    glClearColor(settings.fogColor.r, settings.fogColor.g, settings.fogColor.b, 1.0f);
    // OpenGL ES has only the float form; desktop 3.3 core only the double one.
    if (epoxy_is_desktop_gl())
        glClearDepth(1.0);
    else
        glClearDepthf(1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (!sceneHidden)
        for (engine::Camera* camera : cameras)
            if (!camera->targetTexture) drawCamera(*camera, settings, screenW, screenH);
    frameStats.cameras = static_cast<int>(cameras.size());

    // The last camera left its own viewport and scissor box set; the UI needs the whole window.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, screenW, screenH);
    gpuTimer.mark(GpuPass::Ui);
    uiPass.draw();
    gpuTimer.endFrame();
    // Looking for unused meshes and targets walks the whole caches, so it is done once in 300
    // frames. Buffers of a dead mesh may therefore linger that long.
    if (frameNumber % 300 == 0) {
        releaseUnusedMeshes();
        renderTargets.releaseUnused();
    }
}

void ForwardRenderer::drawIntoTargets(const engine::RenderSettings& settings) {
    for (engine::Camera* camera : cameras) {
        const std::shared_ptr<engine::RenderTexture>& target = camera->targetTexture;
        if (!target) continue;
        // At least 1, so the remainder below cannot divide by zero. A value of 3 redraws the
        // picture on frames 3, 6 and 9 and leaves the old one showing in between.
        const int every = std::max(1, camera->targetEveryFrames);
        // The first frame always draws, so the picture is there from the start.
        if (renderTargets.colorOf(*target) != 0 && frameNumber % every != 0) continue;
        // A target that cannot be bound is passed over; drawing on would paint into whichever
        // framebuffer was bound before.
        if (!renderTargets.bind(target)) continue;
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, target->width(), target->height());
        glClearColor(settings.fogColor.r, settings.fogColor.g, settings.fogColor.b, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawCamera(*camera, settings, target->width(), target->height());
        ++frameStats.targetCameras;
    }
    // Back to the window's framebuffer, also when no camera had a target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Paints the window black without using a shader, so it does not depend on the programs having
// been built.
void ForwardRenderer::clearOnly(int width, int height) {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws the collected scene through one camera into its rectangle of the current framebuffer.
// render() must have run collect() first, and the caller has bound the framebuffer and passes its
// size.
void ForwardRenderer::drawCamera(engine::Camera& camera, const engine::RenderSettings& settings, int screenW,
                                 int screenH) {
    const glm::ivec4 px = camera.pixelRect(screenW, screenH);
    // An empty rectangle shows nothing, and its height would be the divisor of the aspect ratio
    // below.
    if (px.z <= 0 || px.w <= 0) return;
    glViewport(px.x, px.y, px.z, px.w);
    // The viewport alone does not limit glClear. The scissor box keeps this camera's clears inside
    // its rectangle, so a small inset view does not wipe the picture around it.
    glScissor(px.x, px.y, px.z, px.w);
    glEnable(GL_SCISSOR_TEST);

    glm::vec3 cameraPos;
    glm::quat cameraRot;
    engine::RenderPose::worldPose(camera.transform(), cameraPos, cameraRot);
    // The view is the inverse of the camera's pose, made from position and rotation only, so a
    // scale on the camera's object does not distort the picture.
    const glm::mat4 view =
        glm::inverse(glm::translate(glm::mat4(1.0f), cameraPos) * glm::mat4_cast(cameraRot));
    const glm::mat4 proj = camera.projectionMatrix(static_cast<float>(px.z) / static_cast<float>(px.w));
    const glm::mat4 viewProj = proj * view;

    // Lights point the way they shine while shading wants the way towards the sun, hence the
    // minus. A main light in the scene replaces both the direction and the colour of the settings.
    glm::vec3 toSun = -glm::normalize(settings.sunDirection);
    glm::vec3 sunColor = settings.sunColor * settings.sunIntensity;
    if (const engine::Light* light = engine::Light::main()) {
        toSun = -glm::normalize(light->direction());
        sunColor = light->color * light->intensity;
    }

    // Depth is cleared in all cases but Nothing, so a camera drawn over another one is not hidden
    // by the earlier camera's meshes. Only SolidColor also wipes the colour.
    switch (camera.clearFlags) {
        case engine::CameraClearFlags::Sky:
            // The sky is drawn after the meshes, where they left the far depth.
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case engine::CameraClearFlags::SolidColor:
            glDepthMask(GL_TRUE);
            glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case engine::CameraClearFlags::DepthOnly:
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case engine::CameraClearFlags::Nothing:
            break;
    }

    const engine::Frustum frustum = engine::Frustum::fromViewProjection(viewProj);
    const float fogStart = settings.fog ? settings.fogStart : 1e9f;
    // The fog range goes to the shaders as a start and one over the length: 50 to 250 gives 0.005.
    // The floor of 0.001 keeps equal ends from dividing by zero, and a scale of 0 turns the fog
    // off.
    const float fogScale = settings.fog ? 1.0f / std::max(1e-3f, settings.fogEnd - settings.fogStart) : 0.0f;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // faces wind clockwise seen from outside (left-handed world)
    glDisable(GL_BLEND);

    meshProgram.use();
    glUniformMatrix4fv(mesh.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    setVec3(mesh.toSun, toSun);
    setVec3(mesh.sunColor, sunColor);
    setVec3(mesh.ambientSky, settings.ambientSkyColor);
    setVec3(mesh.ambientGround, settings.ambientGroundColor);
    setVec3(mesh.cameraPos, cameraPos);
    setVec3(mesh.fogColor, settings.fogColor);
    glUniform2f(mesh.fogRange, fogStart, fogScale);

    // Past the fog's end a mesh is only fog colour cut out of the sky: nothing worth drawing.
    const float fogOutSquared =
        settings.fog ? settings.fogEnd * settings.fogEnd : std::numeric_limits<float>::max();
    // Near objects first, so the far ones behind them are rejected before shading.
    visible.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        // The layer picks one bit of the camera's mask; the `& 31` keeps the shift within 32 bits.
        // Objects masked out here are not counted as culled.
        if ((camera.cullingMask & (1u << (static_cast<unsigned>(item.layer) & 31u))) == 0) continue;
        if (!frustum.intersects(item.bounds)) {
            ++frameStats.culled;
            continue;
        }
        // The point of the box closest to the camera, which is the camera itself when it stands
        // inside, giving distance 0. Measuring to the centre would drop a long road piece whose
        // near end is still in view.
        const glm::vec3 nearest = glm::clamp(cameraPos, item.bounds.min, item.bounds.max);
        // Squared, to save a root, so it is compared with the squared fog end: a fog end of 200
        // cuts at 40000.
        const float distance = glm::dot(nearest - cameraPos, nearest - cameraPos);
        if (distance > fogOutSquared) {
            ++frameStats.culled;
            continue;
        }
        visible.push_back({distance, static_cast<uint32_t>(i)});
    }
    std::sort(visible.begin(), visible.end(),
              [](const VisibleItem& a, const VisibleItem& b) { return a.distance < b.distance; });
    for (const VisibleItem& v : visible) {
        const DrawItem& item = items[v.index];
        const engine::MeshFilter* filter = item.renderer->meshFilter();
        // The filter picks the mesh by the squared distance, not the plain one.
        const std::shared_ptr<engine::Mesh>& source = filter->meshAt(v.distance);
        GpuMesh* g = gpuMesh(source);
        if (!g || g->indexCount == 0) continue;
        const engine::Material& material = item.renderer->material;
        // The inverse transpose keeps normals at right angles to their surface under an uneven
        // scale: stretching x by 2 must halve a normal's x, not double it.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.world)));
        glUniformMatrix4fv(mesh.model, 1, GL_FALSE, glm::value_ptr(item.world));
        glUniformMatrix3fv(mesh.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4f(mesh.tint, material.color.r, material.color.g, material.color.b, material.color.a);
        setVec3(mesh.emissive, material.emissive);
        glUniform1f(mesh.unlit, material.unlit ? 1.0f : 0.0f);
        // A mirroring scale turns the winding over.
        const bool mirrored = glm::determinant(glm::mat3(item.world)) < 0.0f;
        if (mirrored) glFrontFace(GL_CCW);
        glBindVertexArray(g->vao);
        drawSeenParts(*source, *g, item.world, cameraPos);
        // Put back at once, since the next mesh expects the usual winding.
        if (mirrored) glFrontFace(GL_CW);
        ++frameStats.drawn;
    }
    glBindVertexArray(0);

    if (camera.clearFlags == engine::CameraClearFlags::Sky)
        drawSky(viewProj, cameraPos, settings, toSun, sunColor);
    gpuTimer.mark(GpuPass::Shadows);
    drawShadows(viewProj, cameraPos, settings);
    gpuTimer.mark(GpuPass::Particles);
    drawParticles(viewProj, cameraPos, view, settings, camera.cullingMask);
    gpuTimer.mark(GpuPass::Scene);  // a next camera's meshes
    // The particle and shadow steps leave depth writes off and blending on. Left so, a following
    // depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws the index runs of a mesh that can face the camera, leaving out parts seen only from
// behind. The mesh's vertex array must be bound already. Parts have to be sorted by first index
// without overlapping, as the counts are unsigned differences between one part and the next.
void ForwardRenderer::drawSeenParts(const engine::Mesh& source, const GpuMesh& g, const glm::mat4& world,
                                    const glm::vec3& cameraPos) {
    const auto drawRange = [&](uint32_t first, uint32_t count) {
        if (count == 0) return;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(size_t{first} * sizeof(uint32_t)));
        frameStats.triangles += count / 3;
    };
    const auto total = static_cast<uint32_t>(g.indexCount);
    // Parts describe the mesh's present indices. When their number differs from what was uploaded,
    // the parts are ignored and the whole buffer is drawn.
    if (source.facingParts.empty() || source.indices.size() != total) {
        drawRange(0, total);
        return;
    }
    // The camera in the mesh's own space, where the parts' planes are; the runs it sees (and the
    // indices in no run) go out in as few draws as they join up into.
    const glm::vec3 eye = glm::vec3(glm::inverse(world) * glm::vec4(cameraPos, 1.0f));
    uint32_t runStart = 0;
    for (const engine::Mesh::FacingPart& part : source.facingParts) {
        if (part.seenFrom(eye)) continue;  // the run goes on through it
        // Closes the run in front of a hidden part and starts the next one behind it. With 30
        // indices and one hidden part of 6 starting at 6, the draws are 0..5 and 12..29. Hidden
        // parts that touch leave a run of length 0, which drawRange() drops.
        drawRange(runStart, part.firstIndex - runStart);
        runStart = part.firstIndex + part.indexCount;
    }
    drawRange(runStart, total - runStart);
}

// Tells whether the sun could change even one pixel of this view, so drawSky() can switch the disc
// and glow off when it could not. It may say yes needlessly, as it uses a lower bound on the
// angle, but a no holds for the whole view.
bool ForwardRenderer::sunCanShow(const glm::mat4& invViewProj, const glm::vec3& cameraPos,
                                 const glm::vec3& toSun, const glm::vec3& sunColor) {
    // No direction on screen is nearer the sun than its angle from the view's centre less the
    // angle from the centre to the farthest corner.
    const auto directionAt = [&](float x, float y) {
        // A point on the far plane taken back to world space; the division by w undoes the
        // perspective, and subtracting the camera leaves the viewing direction.
        const glm::vec4 p = invViewProj * glm::vec4(x, y, 1.0f, 1.0f);
        return glm::normalize(glm::vec3(p) / p.w - cameraPos);
    };
    const auto angle = [](const glm::vec3& a, const glm::vec3& b) {
        // Rounding can push the dot product of unit vectors just past 1, where acos() gives no
        // number; the clamp prevents that.
        return std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    };
    const glm::vec3 centre = directionAt(0.0f, 0.0f);
    float corner = 0.0f;
    for (const glm::vec2 c : {glm::vec2{-1, -1}, glm::vec2{1, -1}, glm::vec2{1, 1}, glm::vec2{-1, 1}})
        corner = std::max(corner, angle(centre, directionAt(c.x, c.y)));
    const float nearest = std::max(0.0f, angle(centre, glm::normalize(toSun)) - corner);
    // From 90 degrees on the cosine is zero or negative, and the even power below would make a
    // negative one count as glow.
    if (nearest >= glm::half_pi<float>()) return false;
    // The glow adds 0.2 s^16 of the sun's colour, the disc 1.5 of it where s > 0.999.
    const float s = std::cos(nearest);
    const float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
    const glm::vec3 shown = glm::min(sunColor, glm::vec3(1.0f));
    const float most = (0.2f * s8 * s8 + (s > 0.999f ? 1.5f : 0.0f)) * std::max({shown.r, shown.g, shown.b});
    // Half a step of an 8-bit channel is the least that can show. With the sun 90 degrees from the
    // centre and the corners at 35, the nearest angle is 55, its cosine 0.574, and the glow
    // reaches about 0.007 of a step, so the answer is no. With a full colour channel the limit
    // lies near 41 degrees.
    return most * 255.0f >= 0.5f;
}

void ForwardRenderer::drawSky(const glm::mat4& viewProj, const glm::vec3& cameraPos,
                              const engine::RenderSettings& s, const glm::vec3& toSun,
                              const glm::vec3& sunColor) {
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets the sky pass where depth still holds its cleared far value, which plain
    // less would refuse. Drawing it after the meshes spares shading the sky behind them.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    skyProgram.use();
    const glm::mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(sky.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    setVec3(sky.cameraPos, cameraPos);
    setVec3(sky.top, s.skyTopColor);
    setVec3(sky.horizon, s.skyHorizonColor);
    setVec3(sky.fogColor, s.fogColor);
    setVec3(sky.toSun, toSun);
    // Clamped just as in sunCanShow(), whose answer would otherwise be about a different
    // brightness.
    setVec3(sky.sunColor, glm::min(sunColor, glm::vec3(1.0f)));
    glUniform1f(sky.sunDisc, s.sunDisc && sunCanShow(inv, cameraPos, toSun, sunColor) ? 1.0f : 0.0f);
    glUniform1f(sky.night, s.isNight ? 1.0f : 0.0f);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Restores the depth test and depth writes that the other steps count on.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

// Adds a quad as two triangles, with `c` the centre and `a` and `b` half its sides, so callers
// pass half sizes. The texture coordinates run from -1 to 1 and are 0 in the middle. The winding
// may come out either way, as useFxProgram() turns culling off.
void ForwardRenderer::pushQuad(const glm::vec3& c, const glm::vec3& a, const glm::vec3& b,
                               const glm::vec4& color) {
    const glm::vec3 p00 = c - a - b, p10 = c + a - b, p11 = c + a + b, p01 = c - a + b;
    auto v = [&](const glm::vec3& p, float u, float w) {
        fxVertices.push_back({{p.x, p.y, p.z}, {u, w}, {color.r, color.g, color.b, color.a}});
    };
    v(p00, -1, -1);
    v(p10, 1, -1);
    v(p11, 1, 1);
    v(p00, -1, -1);
    v(p11, 1, 1);
    v(p01, -1, 1);
}

// Uploads the whole quad list and draws it. The program, its uniforms and the blend function must
// be set beforehand, since only the buffer is handled here.
void ForwardRenderer::streamFx(GLsizei vertexCount) {
    if (vertexCount == 0) return;
    glBindVertexArray(fxVao);
    glBindBuffer(GL_ARRAY_BUFFER, fxVbo);
    const size_t bytes = fxVertices.size() * sizeof(FxVertex);
    // The capacity counts vertices and at least doubles when it is too small: from 1000, a need of
    // 1200 gives 2000 and a need of 2500 gives 2500. It never shrinks, so steady frames keep
    // asking for the same size.
    if (fxVertices.size() > fxCapacity) fxCapacity = std::max(fxVertices.size(), fxCapacity * 2);
    // Fresh (orphaned) storage each time, so the driver need not wait for the last draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(fxCapacity * sizeof(FxVertex)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), fxVertices.data());
    glDrawArrays(GL_TRIANGLES, 0, vertexCount);
    glBindVertexArray(0);
}

// Sets the state shared by shadows and particles: tested against depth but not written to it, so
// overlapping quads blend and do not cut each other out. The blend function is left to the caller,
// because it differs between the passes.
void ForwardRenderer::useFxProgram(const glm::mat4& viewProj, const glm::vec3& cameraPos,
                                   const engine::RenderSettings& s, float softEdge) {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    fxProgram.use();
    glUniformMatrix4fv(fx.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    setVec3(fx.cameraPos, cameraPos);
    setVec3(fx.fogColor, s.fogColor);
    glUniform2f(fx.fogRange, s.fog ? s.fogStart : 1e9f,
                s.fog ? 1.0f / std::max(1e-3f, s.fogEnd - s.fogStart) : 0.0f);
    glUniform1f(fx.softEdge, softEdge);
}

void ForwardRenderer::drawShadows(const glm::mat4& viewProj, const glm::vec3& cameraPos,
                                  const engine::RenderSettings& s) {
    auto addBlob = [&](const engine::Transform& t, glm::vec2 size, const glm::vec4& color, float ground,
                       float fade) {
        glm::vec3 position;
        glm::quat rotation;
        engine::RenderPose::worldPose(t, position, rotation);
        const float height = std::max(0.0f, position.y - ground);
        // The shadow weakens as the object rises: opacity 0.45 at height 3 with a fade of 6 gives
        // 0.225, and from height 6 on nothing is left. An object below the ground counts as height
        // 0.
        const float strength = color.a * std::clamp(1.0f - height / std::max(fade, 1e-3f), 0.0f, 1.0f);
        if (strength <= 0.01f) return;
        // Turn with the object's heading only.
        glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
        forward.y = 0.0f;
        // An object that points straight up or down has no heading, and normalising a zero vector
        // would give no numbers, so a fixed direction stands in.
        if (glm::length(forward) < 1e-4f) forward = {0, 0, 1};
        forward = glm::normalize(forward);
        // The heading turned a quarter about the vertical: a forward of +z gives a right of +x. It
        // has unit length already, as the forward is normalised and level.
        const glm::vec3 right{forward.z, 0.0f, -forward.x};
        // Raised slightly off the ground; together with the polygon offset set below, this keeps
        // the quad from flickering against the road.
        pushQuad({position.x, ground + 0.04f, position.z}, right * (size.x * 0.5f), forward * (size.y * 0.5f),
                 {color.r, color.g, color.b, strength});
        ++frameStats.shadows;
    };
    bool first = true;
    for (int pass = 0; pass < 2; ++pass) {
        const bool additive = pass == 1;
        fxVertices.clear();
        for (const engine::BlobShadow* b : engine::BlobShadow::all())
            if (b->additive == additive)
                addBlob(b->transform(), b->size, glm::vec4(b->color, b->opacity), b->groundHeight,
                        b->fadeHeight);
        if (!additive)
            for (const DrawItem& item : items)
                if (item.renderer->castShadow && item.renderer->shadowSize.x > 0.0f)
                    addBlob(item.renderer->transform(), item.renderer->shadowSize, {0.0f, 0.0f, 0.0f, 0.45f},
                            0.0f, 6.0f);
        if (fxVertices.empty()) continue;
        // State is set by the first pass that has something to draw, so a frame without shadows
        // changes no program.
        if (first) {
            useFxProgram(viewProj, cameraPos, s, 0.3f);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -2.0f);
            first = false;
        }
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        streamFx(static_cast<GLsizei>(fxVertices.size()));
    }
    // The offset would otherwise pull every later fill towards the camera, particles and the next
    // camera's meshes included.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void ForwardRenderer::pushParticle(const engine::ParticleSystem& system, const engine::Particle& p,
                                   const glm::vec3& right, const glm::vec3& up, const glm::vec3& cameraPos) {
    const float half = system.sizeAt(p) * 0.5f;
    if (system.velocityStretch > 0.0f) {
        // A streak: the quad lies along the velocity as seen from the camera.
        const glm::vec3 toCamera = glm::normalize(cameraPos - p.position);
        // Removes the part of the velocity that runs along the line of sight, leaving what can be
        // seen as movement on screen.
        const glm::vec3 across = p.velocity - toCamera * glm::dot(p.velocity, toCamera);
        const float speed = glm::length(across);
        // A particle flying straight at the camera has no direction on screen to stretch along, so
        // it falls through to the plain quad.
        if (speed > 1e-4f) {
            const glm::vec3 along = across / speed;
            const glm::vec3 side = glm::normalize(glm::cross(toCamera, along));
            // Speed adds to the length but not to the width. Size 0.2, speed 10 and a stretch of
            // 0.05 give a half length of 0.1 + 0.25 = 0.35, a streak 0.7 long and 0.2 wide.
            pushQuad(p.position, along * (half + speed * system.velocityStretch * 0.5f), side * half,
                     system.colorAt(p));
            return;
        }
    }
    pushQuad(p.position, right * half, up * half, system.colorAt(p));
}

// Draws the particle systems on the layers this camera sees. The quads face the camera, so they
// are built anew for each camera.
void ForwardRenderer::drawParticles(const glm::mat4& viewProj, const glm::vec3& cameraPos,
                                    const glm::mat4& view, const engine::RenderSettings& s,
                                    uint32_t cullingMask) {
    // Camera-facing quads: the camera's right and up axes in world space.
    const glm::vec3 right{view[0][0], view[1][0], view[2][0]};
    const glm::vec3 up{view[0][1], view[1][1], view[2][1]};
    const glm::vec3 forward{-view[0][2], -view[1][2], -view[2][2]};
    auto visible = [cullingMask](const engine::ParticleSystem& system) {
        // Uses the same layer test as the meshes in drawCamera(); empty systems are dropped early.
        return system.particleCount() > 0 &&
               (cullingMask & (1u << (static_cast<unsigned>(system.gameObject().layer()) & 31u))) != 0;
    };
    bool first = true;
    // One draw for the covering kinds, sorted far to near so smoke in front hides smoke behind;
    // one for the glowing kinds, whose adding up needs no order.
    for (int pass = 0; pass < 2; ++pass) {
        const bool additive = pass == 1;
        fxVertices.clear();
        if (!additive) {
            sortedParticles.clear();
            for (const engine::ParticleSystem* system : engine::ParticleSystem::all()) {
                if (system->additive || !visible(*system)) continue;
                for (const engine::Particle& p : system->particles())
                    sortedParticles.push_back({glm::dot(p.position - cameraPos, forward), system, &p});
            }
            // Particles of different systems are sorted together, so two clouds that overlap blend
            // correctly into each other. The list holds pointers into the systems, so their
            // particles must not change before the quads are made.
            std::sort(sortedParticles.begin(), sortedParticles.end(),
                      [](const SortedParticle& a, const SortedParticle& b) { return a.depth > b.depth; });
            for (const SortedParticle& sp : sortedParticles) {
                pushParticle(*sp.system, *sp.particle, right, up, cameraPos);
                ++frameStats.particles;
            }
        } else {
            for (const engine::ParticleSystem* system : engine::ParticleSystem::all()) {
                if (!system->additive || !visible(*system)) continue;
                for (const engine::Particle& p : system->particles()) {
                    pushParticle(*system, p, right, up, cameraPos);
                    ++frameStats.particles;
                }
            }
        }
        if (fxVertices.empty()) continue;
        if (first) {
            useFxProgram(viewProj, cameraPos, s, 0.2f);
            first = false;
        }
        // Source alpha weights the colour in both cases. The additive pass keeps all of what lies
        // behind, while the covering pass dims it by the same alpha.
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        streamFx(static_cast<GLsizei>(fxVertices.size()));
    }
}

}  // namespace frontend
