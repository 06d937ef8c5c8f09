#pragma once
// Internal to the GL renderer: GLSL sources of the built-in shaders and the compiled programs with their
// uniform tables. Sources are written once for GLSL 330 core and GLSL ES 3.00; the version line is added
// here.

#include <epoxy/gl.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/Material.h"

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
          shadowMap = -1, background = -1, texelSize = -1, projection = -1, hasTexture = -1, texture = -1,
          transforms = -1, distanceSpread = -1;
    // The built-in program's twin that draws merged runs of pieces in one call (GlBatches.h); null when the
    // program has none.
    const Program* batched = nullptr;
};

// The line(s) every shader starts with for the current context ("#version 330 core" or "#version 300 es" with
// precision statements).
std::string VersionHeader(bool desktop);

// Compiles and links; on failure returns false with the compiler's log in one line. Retrievable: the
// driver is asked to keep the program's binary for GetProgramBinary.
bool BuildProgram(const std::string& header, const std::string& vertex, const std::string& fragment,
                  Program& out, std::string* error, bool retrievable = false);

// A linked program as the driver stores it (GL_ARB_get_program_binary), valid for the same driver only.
struct ProgramBinary {
    GLenum format = 0;
    std::vector<uint8_t> bytes;
};
// Whether the driver hands out program binaries (and takes them back).
bool ProgramBinariesOffered();
bool GetProgramBinary(const Program& program, ProgramBinary& out);
// Links a program from a binary; false (and nothing made) when the driver refuses it.
bool LoadProgramBinary(const ProgramBinary& binary, Program& out);
// Fills the program's uniform tables and fixes its sampler units (after a link or a binary load).
void SetUpProgram(GLuint program, Program& out);
void DestroyProgram(Program& program);

// The texture unit the shadow map is bound to in every program.
inline constexpr int kShadowUnit = 7;
// The texture unit of the transforms texture of a merged run.
inline constexpr int kTransformsUnit = 6;

struct BuiltInSource {
    const char* name;
    ProgramKind kind;
    std::string vertex;
    std::string fragment;
    bool batched = false;  // the twin of the program of that name for merged runs
};
// Lit, Ground, Blinking, Unlit, and the internal "@Sprite", "@Overlay", "@ShadowDepth", "@Copy"; then the
// batched twins of Lit, Ground, Blinking and "@ShadowDepth".
const std::vector<BuiltInSource>& BuiltInSources();
// The program cache of the built-in shaders, a file in the data folder. The key names the driver (vendor,
// renderer, version) and every built-in source, so another driver or a changed shader finds nothing.
uint64_t ProgramCacheKey(const std::string& header);
// A hash of shader sources, for naming a registered shader's entry in the cache by what it is built from.
uint64_t SourceHash(std::initializer_list<std::string_view> parts);
// Entries of the program cache: at most this many, with names at most this long.
inline constexpr size_t kMaxCachedPrograms = 64;
inline constexpr size_t kMaxCachedName = 64;
// Empty when the file is missing, of another key, or cut short.
std::map<std::string, ProgramBinary> ReadProgramCache(const std::string& path, uint64_t key);
// Written whole under a temporary name, then renamed over the old one.
bool WriteProgramCache(const std::string& path, uint64_t key,
                       const std::vector<std::pair<std::string, ProgramBinary>>& programs);
// The vertex shader of every full-screen pass (a triangle covering the target, v_uv 0..1).
const char* FullScreenVertexSource();

}  // namespace engine::gl
