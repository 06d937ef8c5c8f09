/*
 * Owns the shader programs and the GL state that drawing relies on. Init only records how each
 * built-in program is made; FindProgram and BuiltIn link one when it is first asked for, from a
 * cached driver binary if there is one and from source otherwise. BuildDeferred later compiles
 * what is left and writes the cache in one go. For a draw, the caller binds the program, then sets
 * the state, the frame's uniforms and the material's uniforms, since the uniform calls act on
 * whichever program is bound. EndFrame limits how far the GPU may fall behind, and the read
 * functions return pixels with the top row first.
 */
#include "GlDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/core/Log.h"

namespace engine::gl {
namespace {

// Frames the GPU may still be working on when the next one is drawn: beyond them, the renderer waits.
constexpr size_t kFramesInFlight = 2;

// glReadPixels delivers the bottom row first, so rows are swapped in pairs from the outside in.
// With height 5, rows 0 and 4 and rows 1 and 3 change places, and the middle row stays.
void FlipRows(Image& image) {
    size_t row = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < image.height / 2; ++y) {
        uint8_t* a = &image.pixels[static_cast<size_t>(y) * row];
        uint8_t* b = &image.pixels[static_cast<size_t>(image.height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

}  // namespace

// epoxy gives the version as ten times the major number plus the minor, so 33 means 3.3. The check
// comes before any GL object is made, and the header must be set before the programs, whose cache
// key is derived from it.
bool GlDevice::Init(std::string* error, const GlRendererOptions& options) {
    bool desktop = epoxy_is_desktop_gl();
    int version = epoxy_gl_version();
    if ((desktop && version < 33) || (!desktop && version < 30)) {
        if (error)
            *error = fmt::format("OpenGL {}.{} is too old: the game needs OpenGL 3.3 core or OpenGL ES 3.0",
                                 version / 10, version % 10);
        return false;
    }
    mHeader = VersionHeader(desktop);
    MakeBuiltInPrograms(options);
    uint8_t white[4] = {255, 255, 255, 255};
    // Stands in for a texture that neither the material nor the program's defaults supply;
    // multiplying by white changes nothing.
    mWhite = std::make_unique<GlTexture>(TextureDesc{}, white, mToken);
    // A core profile refuses to draw without a vertex array bound, even when the vertex shader
    // reads no attributes.
    glGenVertexArrays(1, &mEmptyVao);
    return true;
}

void GlDevice::MakeBuiltInPrograms(const GlRendererOptions& options) {
    // Programs come from the cache when this driver made them before, linked when a frame first needs them;
    // what is compiled afresh is written back for the next start.
    mUseCache = !options.cacheFolder.empty() && ProgramBinariesOffered();
    if (mUseCache) {
        mCachePath = (std::filesystem::path(options.cacheFolder) / "shaders.cache").string();
        mCacheKey = ProgramCacheKey(mHeader);
        mBinaries = ReadProgramCache(mCachePath, mCacheKey);
    }
    bool complete = true;
    for (const BuiltInSource& source : BuiltInSources()) {
        // A program and its twin for merged runs share a name, so the suffix keeps their binaries
        // apart in the cache: "Lit" and "Lit#batched".
        const std::string cacheName = std::string(source.name) + (source.batched ? "#batched" : "");
        // A single missing binary is enough to take the deferred path below. Without a usable
        // cache mBinaries is empty, so that path is taken at every start.
        complete = complete && mBinaries.count(cacheName) != 0;
        Program program;
        program.kind = source.kind;
        std::string name = source.name;
        program.defaults.SetColor("_Color", Color(1, 1, 1, 1));
        program.defaults.SetColor("_RimColor", Color(0, 0, 0, 1));
        program.defaults.SetFloat("_RimPower", 2.5f);
        program.defaults.SetFloat("_FadeStart", 0.55f);
        program.defaults.SetFloat("_Emission", 1.0f);
        program.fadeable = name == "Lit" || name == "Blinking";
        program.blended = name == "Unlit";
        // The address of the map entry is the key in mUnmade and the target of the `batched`
        // pointers. That works because std::map does not move its entries when others are added.
        Program& slot = (source.batched ? mBatchedPrograms : mPrograms)[name] = std::move(program);
        mUnmade[&slot] = Recipe{name, cacheName, source.vertex, source.fragment};
    }
    // The twins are attached in a pass of their own, once both maps are filled, so the order of
    // the sources does not matter. A twin without a plain program of the same name makes at()
    // throw.
    for (auto& [name, batched] : mBatchedPrograms) mPrograms.at(name).batched = &batched;
    if (complete) {
        Log::Debug("Renderer: built-in shaders in the program cache, linked when first drawn");
        return;
    }
    // A first start, another driver or changed shaders: the first frame compiles what it draws with, and
    // BuildDeferred the rest after it; the cache is written whole then.
    mWriteHeld = true;
    mDeferred = true;
    Log::Debug("Renderer: built-in shaders compiled when first drawn, the rest after the first frame");
}

// Clearing the flag first means that the work is done at most once. Programs already linked by the
// first frame pass through Make at no cost.
bool GlDevice::BuildDeferred(std::string* error) {
    if (!mDeferred) return true;
    mDeferred = false;
    for (const BuiltInSource& source : BuiltInSources()) {
        Program& program = (source.batched ? mBatchedPrograms : mPrograms).at(source.name);
        // Make leaves the reason untouched for a program whose one attempt has already failed, so
        // this text is what the caller then sees.
        std::string reason = "it did not build when first drawn";
        if (!Make(program, &reason)) {
            if (error) *error = fmt::format("built-in shader {} does not build: {}", source.name, reason);
            return false;
        }
    }
    // The hold ends only after every built-in was made. When one fails, the early return keeps the
    // hold, and Keep goes on collecting binaries without writing the file.
    mWriteHeld = false;
    if (mUseCache) WriteCache();
    Log::Debug("Renderer: built-in shaders compiled");
    return true;
}

// Each recipe is used once: it is removed before the attempt, so a program that fails is not
// compiled again every frame. Later calls find no recipe and answer from the program id.
bool GlDevice::Make(Program& program, std::string* error) {
    auto it = mUnmade.find(&program);
    if (it == mUnmade.end()) return program.id != 0;
    // Taken out of the map first, because the erase destroys the entry while its sources are still
    // needed.
    const Recipe recipe = std::move(it->second);
    mUnmade.erase(it);
    // A driver may reject a binary it made earlier. The code then falls through to compiling from
    // source, and Keep replaces the rejected entry.
    if (auto binary = mBinaries.find(recipe.cacheName);
        binary != mBinaries.end() && LoadProgramBinary(binary->second, program))
        return true;
    if (!BuildProgram(mHeader, recipe.vertex, recipe.fragment, program, error, mUseCache)) return false;
    Keep(recipe.cacheName, program);
    return true;
}

void GlDevice::Keep(const std::string& cacheName, const Program& program) {
    if (!mUseCache || cacheName.size() > kMaxCachedName) return;
    // A full cache takes no new names but still lets an existing entry be replaced.
    if (!mBinaries.count(cacheName) && mBinaries.size() >= kMaxCachedPrograms) return;
    ProgramBinary binary;
    if (!GetProgramBinary(program, binary)) return;
    mBinaries[cacheName] = std::move(binary);
    // Each addition rewrites the whole file, which is why writing is held back while the many
    // built-ins are compiled at a first start.
    if (!mWriteHeld) WriteCache();
}

void GlDevice::WriteCache() {
    std::vector<std::pair<std::string, ProgramBinary>> binaries(mBinaries.begin(), mBinaries.end());
    if (!WriteProgramCache(mCachePath, mCacheKey, binaries))
        Log::Debug("Renderer: cannot keep the compiled shaders in {}; they are compiled at every start",
                   mCachePath);
}

GlDevice::~GlDevice() {
    for (GLsync fence : mInFlight) glDeleteSync(fence);
    // The white texture has to go while the token is still alive: once the token is reset,
    // resources count as inert.
    mWhite.reset();
    for (auto& [name, program] : mPrograms) DestroyProgram(program);
    for (auto& [name, program] : mBatchedPrograms) DestroyProgram(program);
    glDeleteVertexArrays(1, &mEmptyVao);
    // Resources still held elsewhere become inert from here on.
    mToken.reset();
}

// A replacement is compiled before the old program is touched, so a source that does not build
// leaves the earlier shader of that name in use. Names starting with '@' are refused, which keeps
// content from replacing built-ins such as "@Copy".
bool GlDevice::RegisterShader(const ShaderSource& source, std::string* error) {
    if (source.name.empty() || source.name[0] == '@') {
        if (error) *error = "a shader needs a name that does not start with '@'";
        return false;
    }
    bool fullScreen = source.kind == ShaderKind::FullScreen;
    // A full-screen shader needs only its fragment source, as its vertex stage is supplied below.
    if (source.fragment.empty() || (!fullScreen && source.vertex.empty())) {
        if (error) *error = "shader " + source.name + " lacks a source";
        return false;
    }
    Program program;
    program.kind = fullScreen ? ProgramKind::FullScreen : ProgramKind::Mesh;
    program.blended = !fullScreen && source.blended;
    program.defaults.SetColor("_Color", Color(1, 1, 1, 1));
    Recipe recipe{source.name, "", fullScreen ? FullScreenVertexSource() : source.vertex, source.fragment};
    // The cache names a registered shader by what it is built from, so a changed source finds nothing.
    const std::string prefix = "~" + source.name + "#";
    // The hash is written as 16 hexadecimal digits, so for a shader "Glow" with hash 255 the name
    // is "~Glow#00000000000000ff". The kind is hashed too, so the same sources registered as
    // another kind get another entry.
    recipe.cacheName = fmt::format(
        "{}{:016x}", prefix, SourceHash({fullScreen ? "full" : "mesh", recipe.vertex, recipe.fragment}));
    // Built by this driver before: it builds, and is linked when first drawn. Otherwise it is compiled now,
    // for the compiler's word.
    const bool cached = mBinaries.count(recipe.cacheName) != 0;
    if (!cached) {
        std::string reason;
        if (!BuildProgram(mHeader, recipe.vertex, recipe.fragment, program, &reason, mUseCache)) {
            if (error) *error = "shader " + source.name + ": " + reason;
            return false;
        }
    }
    // The new program takes over the old one's map entry and so its address. A recipe still
    // waiting under that address must go, or Make would later build the old sources into the new
    // program.
    auto it = mPrograms.find(source.name);
    if (it != mPrograms.end()) {
        mUnmade.erase(&it->second);
        DestroyProgram(it->second);
    }
    Program& slot = mPrograms[source.name] = std::move(program);
    // The program has no id yet. The recipe is filed under its final address, and Made links it on
    // first use.
    if (cached) {
        mUnmade[&slot] = std::move(recipe);
        return true;
    }
    // Drops the binaries of earlier sources of this shader, so that edits do not fill the cache.
    // The '#' that ends the prefix keeps "~Glow#" from matching "~Glow2#".
    std::erase_if(mBinaries, [&](const auto& entry) { return entry.first.starts_with(prefix); });
    Keep(recipe.cacheName, slot);
    return true;
}

// Names come out sorted, as the map keeps them, and the twins for merged runs are not listed.
std::vector<std::string> GlDevice::ProgramNames(ProgramKind kind) const {
    std::vector<std::string> names;
    for (const auto& [name, program] : mPrograms)
        if (program.kind == kind) names.push_back(name);
    return names;
}

void GlDevice::WarnOnce(const std::string& key, const std::string& message) {
    if (mWarned.insert(key).second) Log::Warning("Renderer: {}", message);
}

// The first lookup of a program may link or even compile it, so it can take far longer than later
// ones.
const Program* GlDevice::FindProgram(const std::string& name) {
    auto it = mPrograms.find(name);
    if (it == mPrograms.end()) {
        WarnOnce("shader:" + name, "no shader named \"" + name + "\"; what uses it is not drawn");
        return nullptr;
    }
    return Made(it->second);
}

// The name must be one of the built-ins, as at() throws for an unknown one. The caller gets a
// reference and need not check for null, because a failed build ends the process here.
const Program& GlDevice::BuiltIn(const std::string& name) {
    const Program* program = Made(mPrograms.at(name));
    // A built-in that compiled at the first start and does not now is a broken driver.
    if (!program) {
        Log::Error("Renderer: built-in shader {} does not build", name);
        std::abort();
    }
    return *program;
}

const Program* GlDevice::Made(Program& program) {
    if (program.id != 0) return &program;
    if (!mUnmade.count(&program)) return nullptr;  // did not build: said once
    // A copy, because Make erases the recipe that holds the name.
    const std::string name = mUnmade.at(&program).name;
    std::string reason;
    bool ok = Make(program, &reason);
    if (ok && program.batched) ok = Make(mBatchedPrograms.at(name), &reason);
    if (!ok) {
        WarnOnce("build:" + name,
                 "shader " + name + " does not build: " + reason + "; what uses it is not drawn");
        return nullptr;
    }
    return &program;
}

// Sets every state it covers on each call, so a pass does not depend on what the previous one left
// behind.
void GlDevice::SetState(Blend blend, bool depthTest, bool depthWrite, bool cull) {
    if (blend == Blend::Off) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Alpha is blended apart from colour so that the target's own alpha stays meaningful.
        // Source alpha 0.5 over an opaque target gives 0.5 + 1 * 0.5 = 1, so the target stays
        // opaque. Additive drawing leaves the target's alpha as it was.
        if (blend == Blend::Alpha)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    }
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // GL writes no depth while the depth test is disabled, so depthWrite has an effect only
    // together with depthTest.
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    if (cull)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view matrix's z flip mirrors winding: counter-clockwise-from-outside mesh triangles reach the
    // screen clockwise.
    glFrontFace(GL_CW);
}

// The program must already be bound. GL ignores a uniform location of -1, which it reports for
// uniforms a program does not use, so one function can serve programs that read only some of
// these.
void GlDevice::SetFrameUniforms(const Program& p, const Matrix4& viewProj, const Vector3& cameraPos) {
    const FrameLighting& l = mLighting;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(p.cameraPos, 1, glm::value_ptr(cameraPos));
    glUniform3fv(p.lightDir, 1, glm::value_ptr(l.lightDir));
    glUniform3fv(p.lightColor, 1, glm::value_ptr(l.lightColor));
    glUniform3fv(p.ambient, 1, glm::value_ptr(l.ambient));
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(l.shadowMatrix));
    glUniform1i(p.shadowMode, l.shadowMode);
    glUniform1f(p.shadowStrength, l.shadowStrength);
    // The step from one shadow map texel to the next in texture coordinates: a size of 1024 gives
    // about 0.00098.
    glUniform2f(p.shadowTexel, 1.0f / static_cast<float>(l.shadowSize),
                1.0f / static_cast<float>(l.shadowSize));
    glUniform4f(p.background, l.background.r, l.background.g, l.background.b, l.background.a);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, l.shadowTexture);
}

// Goes through the uniforms the program declares, not the values the material holds, so a uniform
// the material lacks is still set and does not keep the value of the previous draw.
void GlDevice::SetMaterialUniforms(const Program& p, const Material& m, const Color* colorFactor,
                                   const Texture* mainTex) {
    for (const MaterialUniform& u : p.materialUniforms) {
        if (u.type == GL_SAMPLER_2D) {
            const Texture* t = nullptr;
            // The first texture found wins: mainTex, then the material's, then the program's
            // default, then white.
            if (mainTex && u.name == "_MainTex") t = mainTex;
            if (!t) t = m.GetTexture(u.name).get();
            if (!t) t = p.defaults.GetTexture(u.name).get();
            if (!t) t = mWhite.get();
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
            glBindTexture(GL_TEXTURE_2D, t->NativeHandle());
            continue;
        }
        if (u.type == GL_FLOAT || u.type == GL_INT) {
            float v = m.HasFloat(u.name) ? m.GetFloat(u.name) : p.defaults.GetFloat(u.name, 0.0f);
            // Materials store numbers as floats, so an integer uniform gets the nearest whole
            // number: 1.6 becomes 2, where a plain cast would give 1.
            if (u.type == GL_FLOAT)
                glUniform1f(u.location, v);
            else
                glUniform1i(u.location, static_cast<int>(std::lround(v)));
            continue;
        }
        // The material's colour comes first, then its vector, and only then the defaults. A
        // "_MaskColor" set by the material therefore wins over the background, and a name found
        // nowhere ends at the default vector.
        Vector4 v(0.0f);
        if (m.HasColor(u.name))
            v = m.GetColor(u.name).ToVector();
        else if (m.HasVector(u.name))
            v = m.GetVector(u.name);
        else if (u.name == "_MaskColor")
            v = mLighting.background.ToVector();  // the ground fades into the background
        else if (p.defaults.HasColor(u.name))
            v = p.defaults.GetColor(u.name).ToVector();
        else
            v = p.defaults.GetVector(u.name);
        // The factor applies to all four components, alpha included: a material alpha of 0.8 with
        // a factor alpha of 0.5 gives 0.4.
        if (colorFactor && u.name == "_Color") v *= colorFactor->ToVector();
        if (u.type == GL_FLOAT_VEC4)
            glUniform4fv(u.location, 1, glm::value_ptr(v));
        else if (u.type == GL_FLOAT_VEC3)
            glUniform3fv(u.location, 1, glm::value_ptr(v));
        else if (u.type == GL_FLOAT_VEC2)
            glUniform2fv(u.location, 1, glm::value_ptr(v));
    }
}

// Looks at the material's own "_Color" only; a colorFactor passed to DrawMesh does not count. The
// margin below 1 lets rounding pass as opaque: 0.9995 is opaque, 0.99 is blended.
bool GlDevice::IsBlended(const Program& p, const Material& m) const {
    if (p.blended) return true;
    if (!p.fadeable) return false;
    float alpha = m.HasColor("_Color") ? m.GetColor("_Color").a : 1.0f;
    return alpha < 0.999f;
}

void GlDevice::DrawMesh(const Program& p, const Material& m, const GlMesh& mesh, const Matrix4& model,
                        const Color* colorFactor) {
    SetMaterialUniforms(p, m, colorFactor, nullptr);
    DrawWithTransform(p, mesh, model);
}

// Sets only what differs from object to object, so the material's uniforms must be in place
// already. A caller can set them once and draw several meshes with them.
void GlDevice::DrawWithTransform(const Program& p, const GlMesh& mesh, const Matrix4& model) {
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glBindVertexArray(mesh.Vao());
    // The null pointer is an offset of 0 into the index buffer that the mesh's vertex array
    // records.
    glDrawElements(GL_TRIANGLES, mesh.IndexCount(), GL_UNSIGNED_INT, nullptr);
    ++mStats.drawCalls;
}

// Sets no model or normal matrix, as each vertex finds its own in the transforms texture. The run
// must come from this frame's Find, or the texture holds older transforms. It counts as one draw
// call, however many pieces it has.
void GlDevice::DrawRun(const MergedRun& run) {
    glActiveTexture(GL_TEXTURE0 + kTransformsUnit);
    glBindTexture(GL_TEXTURE_2D, run.transforms);
    glBindVertexArray(run.vao);
    glDrawElements(GL_TRIANGLES, run.indexCount, GL_UNSIGNED_INT, nullptr);
    ++mStats.drawCalls;
}

void GlDevice::EndFrame() {
    // Frames are queued no deeper than kFramesInFlight: a software driver that draws slower than frames
    // are sent would otherwise hold every queued frame's commands (an offscreen run's memory would grow).
    // A page never waits: the browser paces its frames itself, and WebGL refuses any wait longer than none.
#if !defined(__EMSCRIPTEN__)
    mInFlight.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    // After the third frame there are three fences, so the loop waits for the first frame and
    // leaves two queued.
    while (mInFlight.size() > kFramesInFlight) {
        // The flush bit sends the fence to the GPU, without which the wait might be for a command
        // never submitted. The limit is 2 seconds, and the result is not checked: after a timeout
        // the fence is dropped and drawing goes on, so a stalled driver slows the program but does
        // not block it for good.
        glClientWaitSync(mInFlight.front(), GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(2'000'000'000));
        glDeleteSync(mInFlight.front());
        mInFlight.pop_front();
    }
#endif
}

// Blocks until the GPU has drawn what is being read. The image takes 4 bytes per pixel, so 800 by
// 600 needs 1,920,000 bytes.
bool GlDevice::ReadScreen(int width, int height, Image& out, std::string* error) {
    if (width <= 0 || height <= 0) {
        if (error) *error = "no frame has been drawn yet";
        return false;
    }
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    FlipRows(out);
    return true;
}

bool GlDevice::ReadTexture(const RenderTexture& texture, Image& out, std::string* error) {
    // The framebuffer is known only for this renderer's own class, so a texture of another kind is
    // refused before `out` is changed.
    auto* target = dynamic_cast<const GlRenderTexture*>(&texture);
    if (!target) {
        if (error) *error = "the texture does not come from this renderer";
        return false;
    }
    out.width = target->Width();
    out.height = target->Height();
    out.pixels.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target->Framebuffer());
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    // Puts the read binding back to the screen, so that later reads do not come from this texture.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    FlipRows(out);
    return true;
}

}  // namespace engine::gl
