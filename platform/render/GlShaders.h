#pragma once
// Internal to the GL renderer: GLSL sources of the built-in shaders and the compiled programs with their
// uniform tables. Sources are written once for GLSL 330 core and GLSL ES 3.00; the version line is added here.

#include "platform/render/Material.h"

#include <epoxy/gl.h>

#include <string>
#include <vector>

namespace engine::gl {

enum class ProgramKind { Mesh, FullScreen, Internal };

// One uniform that a material may set (its name starts with '_').
struct MaterialUniform {
    std::string name;
    GLint location = -1;
    GLenum type = 0;
    int unit = -1;  // samplers: the texture unit fixed at link time
};

struct Program {
    GLuint id = 0;
    ProgramKind kind = ProgramKind::Mesh;
    bool blended = false;
    bool fadeable = false;  // drawn blended when its "_Color" alpha is below one
    Material defaults;      // values of properties a material does not set
    std::vector<MaterialUniform> materialUniforms;
    // Engine uniforms (-1 when the program does not use them).
    GLint model = -1, viewProj = -1, normalMatrix = -1, cameraPos = -1, lightDir = -1, lightColor = -1,
          ambient = -1, shadowMatrix = -1, shadowMode = -1, shadowStrength = -1, shadowTexel = -1,
          shadowMap = -1, background = -1, texelSize = -1, projection = -1, hasTexture = -1, texture = -1;
};

// The line(s) every shader starts with for the current context ("#version 330 core" or "#version 300 es" with
// precision statements).
std::string VersionHeader(bool desktop);

// Compiles and links; on failure returns false with the compiler's log in one line.
bool BuildProgram(const std::string& header, const std::string& vertex, const std::string& fragment,
                  Program& out, std::string* error);
void DestroyProgram(Program& program);

// The texture unit the shadow map is bound to in every program.
inline constexpr int kShadowUnit = 7;

struct BuiltInSource {
    const char* name;
    ProgramKind kind;
    std::string vertex;
    std::string fragment;
};
// Lit, Ground, Blinking, Unlit, and the internal "@Sprite", "@Overlay", "@ShadowDepth", "@Copy".
const std::vector<BuiltInSource>& BuiltInSources();
// The vertex shader of every full-screen pass (a triangle covering the target, v_uv 0..1).
const char* FullScreenVertexSource();

}  // namespace engine::gl
