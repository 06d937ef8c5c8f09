/*
 * Turns shader sources, or a binary the driver gave earlier, into linked programs and records what
 * draws need to know about them. Both routes end in SetUpProgram, so a restored program gets the
 * same uniform locations, texture units and material uniforms as a freshly linked one.
 * GetProgramBinary yields the bytes LoadProgramBinary takes, and ProgramBinariesOffered tells
 * whether the context supports this at all. A current OpenGL context is needed throughout.
 */
#include "GlShaders.h"

#include <algorithm>
#include <string>

namespace engine::gl {
namespace {

// Makes a driver log fit one line of an error message. The log buffers include the terminating
// zero, so a log of "a", newline, "b", newline and zero comes out as "a b".
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

// Returns 0 on failure, with nothing left to free; otherwise the caller owns the shader and must
// delete it.
GLuint Compile(GLenum stage, const std::string& source, std::string* error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // A driver may report a log length of 0; one byte at least keeps the buffer non-empty.
        std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        if (error)
            *error =
                std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + OneLine(log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// The header goes in front of both stages. On failure out is left untouched, so a program already
// held there stays usable.
bool BuildProgram(const std::string& header, const std::string& vertex, const std::string& fragment,
                  Program& out, std::string* error, bool retrievable) {
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    // The hint takes effect at link time, so it has to be set before glLinkProgram.
    if (retrievable) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion and goes with the program, so this is right
    // whether or not the link succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        if (error) *error = "link: " + OneLine(log);
        glDeleteProgram(program);
        return false;
    }
    SetUpProgram(program, out);
    return true;
}

// False is an ordinary result: a driver may refuse a binary, for example after a driver update,
// and the program then has to be built from source.
bool LoadProgramBinary(const ProgramBinary& binary, Program& out) {
    if (binary.bytes.empty()) return false;
    GLuint program = glCreateProgram();
    glProgramBinary(program, binary.format, binary.bytes.data(), static_cast<GLsizei>(binary.bytes.size()));
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(program);
        // A refused format also raises a GL error. The queue is drained so that a later
        // glGetError, such as the one at the end of a frame, does not report it.
        while (glGetError() != GL_NO_ERROR) {
        }
        return false;
    }
    SetUpProgram(program, out);
    return true;
}

bool GetProgramBinary(const Program& program, ProgramBinary& out) {
    GLint length = 0;
    glGetProgramiv(program.id, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return false;
    out.bytes.resize(static_cast<size_t>(length));
    GLsizei written = 0;
    glGetProgramBinary(program.id, length, &written, &out.format, out.bytes.data());
    // The driver may write fewer bytes than it announced; the rest would be stored as padding.
    out.bytes.resize(static_cast<size_t>(std::max(written, 0)));
    return !out.bytes.empty();
}

bool ProgramBinariesOffered() {
    const bool desktop = epoxy_is_desktop_gl();
    const int version = epoxy_gl_version();
    // Versions are major times ten plus minor. Desktop 3.3 gives 33 and needs the extension, 4.1
    // gives 41 and has it in core, and ES has it from 3.0, which is 30.
    const bool api =
        desktop ? version >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary") : version >= 30;
    if (!api) return false;
    // A driver may have the calls and yet offer no format, in which case nothing could be saved.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

// Takes over a linked program. A uniform the linker dropped gets location -1, which the glUniform
// calls ignore.
void SetUpProgram(GLuint program, Program& out) {
    out.id = program;
    auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    out.model = at("u_model");
    out.viewProj = at("u_viewProj");
    out.normalMatrix = at("u_normalMatrix");
    out.cameraPos = at("u_cameraPos");
    out.lightDir = at("u_lightDir");
    out.lightColor = at("u_lightColor");
    out.ambient = at("u_ambient");
    out.shadowMatrix = at("u_shadowMatrix");
    out.shadowMode = at("u_shadowMode");
    out.shadowStrength = at("u_shadowStrength");
    out.shadowTexel = at("u_shadowTexel");
    out.shadowMap = at("u_shadowMap");
    out.background = at("u_background");
    out.texelSize = at("_MainTex_TexelSize");
    out.projection = at("u_projection");
    out.hasTexture = at("u_hasTexture");
    out.texture = at("u_texture");
    out.distanceSpread = at("u_distanceSpread");

    // A program is linked in the middle of a pass when it is first drawn with: the pass's own program
    // stays bound after it.
    GLint bound = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &bound);
    glUseProgram(program);
    // A sampler's unit is stored in the program, so setting it once here lasts; glUniform1i writes
    // to the current program, hence the glUseProgram above.
    if (out.shadowMap >= 0) glUniform1i(out.shadowMap, kShadowUnit);
    out.transforms = at("u_transforms");
    if (out.transforms >= 0) glUniform1i(out.transforms, kTransformsUnit);
    if (out.texture >= 0) glUniform1i(out.texture, 0);
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    int nextUnit = 0;
    out.materialUniforms.clear();
    for (GLint i = 0; i < count; ++i) {
        char name[128];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
        std::string uniformName(name, static_cast<size_t>(length));
        // A leading underscore marks a material's own uniform. The texel size is left out because
        // Blit sets it from the source texture.
        if (uniformName.empty() || uniformName[0] != '_' || uniformName == "_MainTex_TexelSize") continue;
        // Arrays are listed under their first element, so "_Weights[0]" is stored as "_Weights".
        if (auto bracket = uniformName.find('['); bracket != std::string::npos) uniformName.resize(bracket);
        MaterialUniform u;
        u.name = uniformName;
        u.location = glGetUniformLocation(program, uniformName.c_str());
        u.type = type;
        // Samplers take units in listing order and step over the two reserved ones, so a
        // material's texture cannot displace the shadow map or the transforms.
        if (type == GL_SAMPLER_2D) {
            while (nextUnit == kShadowUnit || nextUnit == kTransformsUnit) ++nextUnit;
            u.unit = nextUnit++;
            glUniform1i(u.location, u.unit);
        }
        out.materialUniforms.push_back(u);
    }
    // (Unless it was already deleted, and went when it stopped being current.)
    const GLuint previous = static_cast<GLuint>(bound);
    // Binding a name that is no longer a program would raise a GL error, so 0 is bound in that
    // case.
    glUseProgram(previous != 0 && glIsProgram(previous) ? previous : 0);
}

// Clearing the id makes a second call do nothing.
void DestroyProgram(Program& program) {
    if (program.id) glDeleteProgram(program.id);
    program.id = 0;
}

}  // namespace engine::gl
