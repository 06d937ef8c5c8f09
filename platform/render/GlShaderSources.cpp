/*
 * Holds the GLSL text of the built-in shaders and assembles it into the table that BuiltInSources
 * returns. Shared chunks declare inputs, uniforms and helper functions, and a short main is
 * appended to them, so a chunk must come before the code that calls it. The chunks carry no
 * version line, as VersionHeader supplies that separately for desktop GL or GLES. Batched variants
 * read each piece's transform and colour from a texture instead of uniforms, and their fragment
 * shaders are derived from the single ones by text replacement.
 */
#include <string>

#include "platform/render/GlShaders.h"

namespace engine::gl {
namespace {

// The attributes of a mesh (MeshVertex) and the outputs of every mesh vertex shader, with the step that sets
// them from the vertex's model matrix and normal matrix.
const char* kMeshVertexChunk = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_viewProj;
uniform mat4 u_shadowMatrix;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shadowPos;
void EmitMeshVertex(mat4 model, mat3 normalMatrix) {
    vec4 world = model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = normalMatrix * a_normal;
    v_uv = a_uv;
    v_color = a_color;
    v_shadowPos = u_shadowMatrix * world;
    gl_Position = u_viewProj * world;
}
)";

// The main for a piece drawn alone, with its transform in uniforms. It is appended to
// kMeshVertexChunk, which declares EmitMeshVertex.
const char* kMeshVertexMain = R"(
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
void main() {
    EmitMeshVertex(u_model, u_normalMatrix);
}
)";

// A vertex of a merged run of pieces (GlBatches.h) names its piece, whose transform is a row of the
// transforms texture: the model matrix's four columns, the normal matrix's three, then the piece's "_Color".
const char* kSlotChunk = R"(
layout(location = 4) in float a_slot;
uniform highp sampler2D u_transforms;
vec4 SlotTexel(int column) {
    return texelFetch(u_transforms, ivec2(column, int(a_slot + 0.5)), 0);
}
mat4 SlotModel() {
    return mat4(SlotTexel(0), SlotTexel(1), SlotTexel(2), SlotTexel(3));
}
)";

// The mesh vertex shader for a merged run: the piece's "_Color", which the fragment shader takes in place of
// the uniform, passed on unchanged.
const char* kMeshVertexBatchedMain = R"(
flat out vec4 v_slotColor;
void main() {
    v_slotColor = SlotTexel(7);
    EmitMeshVertex(SlotModel(), mat3(SlotTexel(4).xyz, SlotTexel(5).xyz, SlotTexel(6).xyz));
}
)";

// Appended to kSlotChunk for SlotModel. Position and slot keep the locations of the batched mesh
// shader, 0 and 4, so the same vertex layout serves both passes.
const char* kShadowVertexBatchedMain = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_viewProj;
void main() {
    gl_Position = u_viewProj * SlotModel() * vec4(a_position, 1.0);
}
)";

// Shared by the lit shaders: directional light, shadow lookup (0 off, 1 hard: one comparison, 2 soft: four
// filtered comparisons), rim term.
const char* kLightingChunk = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shadowPos;
uniform vec3 u_cameraPos;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform int u_shadowMode;
uniform float u_shadowStrength;
uniform vec2 u_shadowTexel;
uniform highp sampler2DShadow u_shadowMap;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _RimColor;
uniform float _RimPower;
out vec4 fragColor;

float ShadowFactor(float ndl) {
    if (u_shadowMode == 0) return 1.0;
    vec3 p = v_shadowPos.xyz / v_shadowPos.w;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float bias = 0.0008 + 0.0025 * (1.0 - ndl);
    float lit;
    if (u_shadowMode == 1) {
        lit = texture(u_shadowMap, vec3(p.xy, p.z - bias));
    } else {
        // Four filtered comparisons half a texel apart: each already blends a 2 x 2 block, so together
        // they soften the edge over a 3 x 3 tent.
        vec2 d = u_shadowTexel * 0.5;
        lit = texture(u_shadowMap, vec3(p.xy + vec2(-d.x, -d.y), p.z - bias));
        lit += texture(u_shadowMap, vec3(p.xy + vec2(d.x, -d.y), p.z - bias));
        lit += texture(u_shadowMap, vec3(p.xy + vec2(-d.x, d.y), p.z - bias));
        lit += texture(u_shadowMap, vec3(p.xy + vec2(d.x, d.y), p.z - bias));
        lit *= 0.25;
    }
    return mix(1.0, lit, u_shadowStrength);
}

vec3 SurfaceNormal() {
    vec3 n = normalize(v_normal);
    return gl_FrontFacing ? n : -n;
}

vec3 LitColor(vec3 albedo, vec3 n) {
    float ndl = max(dot(n, -u_lightDir), 0.0);
    return albedo * (u_ambient + u_lightColor * ndl * ShadowFactor(ndl));
}

vec3 Rim(vec3 n) {
    vec3 v = normalize(u_cameraPos - v_worldPos);
    return _RimColor.rgb * pow(1.0 - max(dot(n, v), 0.0), _RimPower);
}
)";

// Rim light is added after lighting, so neither shadow nor albedo dims it. Alpha is the product of
// the three alphas: 0.5 * 1.0 * 0.5 gives 0.25.
const char* kLitFragment = R"(
void main() {
    vec4 albedo = _Color * texture(_MainTex, v_uv) * v_color;
    vec3 n = SurfaceNormal();
    fragColor = vec4(LitColor(albedo.rgb, n) + Rim(n), albedo.a);
}
)";

// Fades to _MaskColor by distance from the middle of the uv square: 0 at the centre, 1 at the
// middle of a side, and beyond 1 in the corners, where smoothstep holds it at 1. With _FadeStart
// 0.5, uv (0.875, 0.5) gives 0.75, an edge of 0.5, so half of each colour. _FadeStart must stay
// below 1, since smoothstep is undefined when its edges meet or cross. The result is opaque
// whatever the albedo's alpha.
const char* kGroundFragment = R"(
uniform vec4 _MaskColor;
uniform float _FadeStart;
void main() {
    vec4 albedo = _Color * texture(_MainTex, v_uv) * v_color;
    vec3 n = SurfaceNormal();
    vec3 c = LitColor(albedo.rgb, n) + Rim(n);
    float edge = smoothstep(_FadeStart, 1.0, length(v_uv - vec2(0.5)) * 2.0);
    fragColor = vec4(mix(c, _MaskColor.rgb, edge), 1.0);
}
)";

// _Emission blends from the lit colour at 0 to plain _Color at 1, where texture, vertex colour and
// shadow no longer count. Rim light is added at full strength either way, and alpha is fixed at 1.
const char* kBlinkingFragment = R"(
uniform float _Emission;
void main() {
    vec4 albedo = _Color * texture(_MainTex, v_uv) * v_color;
    vec3 n = SurfaceNormal();
    fragColor = vec4(mix(LitColor(albedo.rgb, n), _Color.rgb, _Emission) + Rim(n), 1.0);
}
)";

// Declares its own inputs instead of using kLightingChunk, taking just two of the mesh vertex
// shader's outputs; GLSL allows the rest to go unread. The table below has no batched variant of
// it.
const char* kUnlitFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    fragColor = _Color * texture(_MainTex, v_uv) * v_color;
}
)";

// Positions are already in world space, so there is no model matrix. Locations 0, 2 and 3 keep the
// mesh numbering, leaving out the normal at 1.
const char* kSpriteVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// Without a texture a sprite is a round dot whose alpha falls off towards its rim.
const char* kSpriteFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_hasTexture;
out vec4 fragColor;
void main() {
    vec4 c = v_color;
    if (u_hasTexture == 1) {
        c *= texture(u_texture, v_uv);
    } else {
        float d = length(v_uv * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.45, 1.0, d);
    }
    fragColor = c;
}
)";

// Flat positions at z = 0, taken to clip space by u_projection alone.
const char* kOverlayVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

// In distance field mode the texture's colour is replaced by white, so v_color alone tints the
// shape. Byte 128 is the outline and gives a coverage of 0.5. With a spread of 4, byte 160 lies 32
// / 128 * 4 = 1 texel inside: at 1 texel per pixel the coverage clamps to 1, at 4 texels per pixel
// it is 0.25 + 0.5 = 0.75. The floor of 1e-4 prevents a division by zero where the uv does not
// change between pixels.
const char* kOverlayFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
// > 0: the texture's alpha is a signed distance field (0.5 on the outline) reaching this many texels to
// either side; the coverage of a pixel is that of a pixel-wide box across the outline at the size drawn.
uniform float u_distanceSpread;
out vec4 fragColor;
void main() {
    vec4 t = texture(u_texture, v_uv);
    if (u_distanceSpread > 0.0) {
        vec2 texel = v_uv * vec2(textureSize(u_texture, 0));
        vec2 dx = dFdx(texel), dy = dFdy(texel);
        float texelsPerPixel = max(sqrt(0.5 * (dot(dx, dx) + dot(dy, dy))), 1e-4);
        float distance = (t.a * 255.0 - 128.0) / 128.0 * u_distanceSpread / texelsPerPixel;
        t = vec4(1.0, 1.0, 1.0, clamp(distance + 0.5, 0.0, 1.0));
    }
    fragColor = v_color * t;
}
)";

// Positions alone are enough for a depth pass, so no other attribute is read.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_viewProj;
void main() {
    gl_Position = u_viewProj * u_model * vec4(a_position, 1.0);
}
)";

// Empty on purpose: depth is written by the fixed part of the pipeline and there is no colour
// output.
const char* kShadowFragment = R"(
void main() {
}
)";

// Needs no vertex buffer: a draw of three vertices makes one triangle from gl_VertexID. IDs 0, 1
// and 2 give p = (0, 0), (2, 0) and (0, 2), so clip positions (-1, -1), (3, -1) and (-1, 3). The
// triangle covers the whole viewport, and across its visible part v_uv runs from 0 to 1.
const char* kFullScreenVertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Pairs with kFullScreenVertex, whose v_uv maps the whole texture onto the viewport.
const char* kCopyFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, v_uv);
}
)";

// A lit fragment shader for merged runs: "_Color" is the piece's, passed on unchanged by the vertex shader.
std::string BatchedFragment(std::string fragment) {
    // Must match the declaration in kLightingChunk letter for letter, spaces included; a text
    // without it is returned unchanged.
    const std::string uniform = "uniform vec4 _Color;";
    const size_t at = fragment.find(uniform);
    // The macro stands where the uniform was, ahead of every use, so the mains need no edits. The
    // preprocessor replaces whole names, which leaves _RimColor and _MaskColor alone. The input
    // must be flat to agree with the vertex shader's output.
    if (at != std::string::npos)
        fragment.replace(at, uniform.size(), "flat in vec4 v_slotColor;\n#define _Color v_slotColor");
    return fragment;
}

}  // namespace

// Must be put in front of a shader's text, as #version has to precede all other code. GLES
// fragment shaders have no default precision for float or sampler2DShadow, so without these lines
// the lit shaders would not compile there.
std::string VersionHeader(bool desktop) {
    if (desktop) return "#version 330 core\n";
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp "
           "sampler2DShadow;\n";
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. ProgramCacheKey hashes these entries in order, so editing a shader's text or reordering
// the table makes existing cache files count as stale.
const std::vector<BuiltInSource>& BuiltInSources() {
    static const std::vector<BuiltInSource> sources = [] {
        const std::string meshVertex = std::string(kMeshVertexChunk) + kMeshVertexMain;
        const std::string batchedMeshVertex =
            std::string(kMeshVertexChunk) + kSlotChunk + kMeshVertexBatchedMain;
        const std::string batchedShadowVertex = std::string(kSlotChunk) + kShadowVertexBatchedMain;
        const std::string lit = std::string(kLightingChunk) + kLitFragment;
        const std::string ground = std::string(kLightingChunk) + kGroundFragment;
        const std::string blinking = std::string(kLightingChunk) + kBlinkingFragment;
        // A batched entry shares its name with the single one and is told apart by the trailing
        // true, so a lookup by name alone is ambiguous. Its uniforms differ too: u_transforms
        // takes the place of u_model.
        return std::vector<BuiltInSource>{
            {"Lit", ProgramKind::Mesh, meshVertex, lit},
            {"Ground", ProgramKind::Mesh, meshVertex, ground},
            {"Blinking", ProgramKind::Mesh, meshVertex, blinking},
            {"Unlit", ProgramKind::Mesh, meshVertex, kUnlitFragment},
            {"@Sprite", ProgramKind::Internal, kSpriteVertex, kSpriteFragment},
            {"@Overlay", ProgramKind::Internal, kOverlayVertex, kOverlayFragment},
            {"@ShadowDepth", ProgramKind::Internal, kShadowVertex, kShadowFragment},
            {"@Copy", ProgramKind::FullScreen, kFullScreenVertex, kCopyFragment},
            {"Lit", ProgramKind::Mesh, batchedMeshVertex, BatchedFragment(lit), true},
            {"Ground", ProgramKind::Mesh, batchedMeshVertex, BatchedFragment(ground), true},
            {"Blinking", ProgramKind::Mesh, batchedMeshVertex, BatchedFragment(blinking), true},
            {"@ShadowDepth", ProgramKind::Internal, batchedShadowVertex, kShadowFragment, true},
        };
    }();
    return sources;
}

// The vertex shader that "@Copy" uses, for pairing with other full-screen fragment shaders, which
// receive v_uv from it.
const char* FullScreenVertexSource() {
    return kFullScreenVertex;
}

}  // namespace engine::gl
