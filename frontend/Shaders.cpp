/*
 * Holds the GLSL bodies for the 3D, sky, effect and UI passes in a static table that is searched
 * by name. The bodies lack the #version header, which has to be put in front before compiling.
 * Attribute locations and uniform names are a contract with the renderer that feeds them: the UI
 * stages, for example, must agree with UiRenderer's vertex layout. The three UI programs share one
 * vertex stage, so the same vertices can be drawn with whichever is cheapest.
 */
#include "frontend/Shaders.h"

#include <array>

namespace frontend {
namespace {

// Every vertex stage asks for highp: the ES header's mediump default is meant for the pixels, and
// in a vertex stage it loses world positions and distances of thousands of units.
constexpr const char* meshVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uTint;
uniform vec3 uEmissive;
uniform float uUnlit;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec3 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 base = aColor.rgb * uTint.rgb;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 lit = base * (ambient + uSunColor * max(dot(n, uToSun), 0.0));
    vec3 color = mix(base, lit, aColor.a * (1.0 - uUnlit)) + uEmissive;
    // Fog per vertex: the models are cut into short pieces along the road, so it reads the same
    // as per pixel, and the pixels (the software rasteriser's whole cost) only pass the colour on.
    float fog = clamp((distance(world.xyz, uCameraPos) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    vColor = mix(color, uFogColor, fog);
    gl_Position = uViewProj * world;
}
)";

// The vertex stage has already used the vertex colour's alpha as its share of lighting, not as
// opacity, so meshes come out opaque.
constexpr const char* meshFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// One triangle covers the screen without a vertex buffer: gl_VertexID 0, 1 and 2 give (-1,-1),
// (3,-1) and (-1,3), and the parts outside the screen are clipped.
constexpr const char* skyVertex = R"(
precision highp float;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    // Points of the far plane are linear in screen position, so their direction from the camera
    // interpolates exactly: the pixels only normalise it.
    vec4 farPoint = uInvViewProj * vec4(p, 1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - uCameraPos;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane
}
)";

// The gradient reaches uTop at a direction height of 0.45, about 27 degrees up. The sun's disc
// fades in between cosines 0.9990 and 0.9995, roughly 2.6 to 1.8 degrees from its centre. Stars
// light up whole cells of a grid over the direction, those whose hash reaches 0.997, and fade out
// towards the horizon.
constexpr const char* skyFragment = R"(
in highp vec3 vDirection;  // as long as the far plane is distant: its square needs highp
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uFogColor;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uSunDisc;
uniform float uNight;
out vec4 fragColor;
float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
void main() {
    vec3 dir = normalize(vDirection);
    float h = dir.y;
    vec3 c = mix(uHorizon, uTop, smoothstep(0.0, 0.45, h));
    c = mix(c, uFogColor, smoothstep(0.03, -0.02, h));
    float s = max(dot(dir, uToSun), 0.0);
    // The renderer turns the sun off for a view where its glow cannot reach half a level on any
    // pixel: a uniform branch, which the software rasteriser skips whole.
    if (uSunDisc > 0.5) {
        // s to the 16th by squaring: the software rasteriser's pow is several times dearer.
        float s2 = s * s;
        float s8 = s2 * s2 * s2 * s2;
        c += uSunColor * (smoothstep(0.9990, 0.9995, s) * 1.5 + s8 * s8 * 0.2);
    }
    // The stars' hash is the dearest part of the sky: only night skies pay for it.
    if (uNight > 0.5) {
        float star = step(0.997, hash(floor(dir * 240.0))) * smoothstep(0.06, 0.3, h);
        c += star * vec3(0.8);
    }
    fragColor = vec4(c, 1.0);
}
)";

constexpr const char* fxVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
out vec2 vUv;
out vec4 vColor;
out float vDistance;
void main() {
    vUv = aUv;
    vColor = aColor;
    vDistance = distance(aPosition, uCameraPos);
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// aUv measures from the quad's centre: alpha is full out to uSoftEdge and zero at length 1, so
// uSoftEdge must stay below 1. Fog fades the quad out. uFogRange holds the start distance and one
// over the length: with (100, 0.01), a distance of 150 gives half fog.
constexpr const char* fxFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vDistance;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uSoftEdge;
out vec4 fragColor;
void main() {
    float fog = clamp((vDistance - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    float a = vColor.a * (1.0 - smoothstep(uSoftEdge, 1.0, length(vUv))) * (1.0 - fog);
    if (a <= 0.002) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

// Positions are screen pixels counted from the bottom left: on a screen 1280 wide, x = 0 becomes
// -1, 640 becomes 0 and 1280 becomes 1.
constexpr const char* uiVertex = R"(
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in float aKind;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
out float vKind;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vKind = aKind;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vShape holds half the width, half the height, the corner radius and the radial fill (negative
// for none). `d` is the distance to the rounded outline, negative inside: with shape (50, 20, 10),
// the point (50, 0) gives q = (10, -10) and d = 0, hence half alpha, a one-pixel soft edge. The
// angle runs clockwise from the top, so a fill of 0.25 keeps the upper right quarter. A kind above
// 0.5 marks glyphs, whose texture has coverage in red alone.
constexpr const char* uiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
in float vKind;
uniform sampler2D uTexture;
uniform float uTextured;  // 0 for the white texture: nothing to look up (a uniform branch)
out vec4 fragColor;
void main() {
    vec4 t = vec4(1.0);
    if (uTextured > 0.5) t = texture(uTexture, vUv);
    vec4 c = vColor * (vKind > 0.5 ? vec4(1.0, 1.0, 1.0, t.r) : t);
    if (vShape.z > 0.0) {
        vec2 q = abs(vLocal) - vShape.xy + vShape.z;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (vShape.w >= 0.0) {
        float angle = atan(vLocal.x, vLocal.y);
        float turned = (angle < 0.0 ? angle + 6.2831853 : angle) / 6.2831853;
        if (turned > vShape.w) discard;
    }
    if (c.a <= 0.003) discard;
    fragColor = c;
}
)";

// Quads without rounded corners or a radial fill (text, plain panels, pictures): the same colour
// as the shaped program gives them, without its per-pixel distance and angle, which a software
// rasteriser pays for on every pixel of a full-screen panel even when the quad has no shape.
constexpr const char* uiPlainFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
in float vKind;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    vec4 c = vColor * (vKind > 0.5 ? vec4(1.0, 1.0, 1.0, t.r) : t);
    if (c.a <= 0.003) discard;
    fragColor = c;
}
)";

// Quads of the white texture with square corners (colour fills, gradients): the colour of the
// corners alone. A software rasteriser's texture lookup costs more than the rest of such a pixel.
constexpr const char* uiFlatFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    if (vColor.a <= 0.003) discard;
    fragColor = vColor;
}
)";

// The order matters at the front: named() falls back to the first entry. The array's size must be
// raised along with a new program.
const std::array<ShaderSource, 6> sources{{{"mesh", meshVertex, meshFragment},
                                           {"sky", skyVertex, skyFragment},
                                           {"fx", fxVertex, fxFragment},
                                           {"ui", uiVertex, uiFragment},
                                           {"uiPlain", uiVertex, uiPlainFragment},
                                           {"uiFlat", uiVertex, uiFlatFragment}}};

}  // namespace

std::span<const ShaderSource> Shaders::all() {
    return sources;
}

const ShaderSource& Shaders::named(std::string_view name) {
    for (const ShaderSource& s : sources)
        if (s.name == name) return s;
    return sources.front();
}

}  // namespace frontend
