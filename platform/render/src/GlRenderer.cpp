// The OpenGL renderer: OpenGL 3.3 core, keeping to what OpenGL ES 3.0 also has (no polygon modes, no border
// clamping, no fixed function), so the same code serves a phone's ES 3.0 context.
//
// State contract: every pass sets the state it relies on (framebuffer, viewport, scissor, depth, blending,
// culling); nothing is assumed from an earlier pass or from outside the renderer.

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <deque>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <set>
#include <span>

#include "GlBatches.h"
#include "GlResources.h"
#include "GlShaders.h"
#include "platform/core/Log.h"
#include "platform/render/CameraMath.h"
#include "platform/render/Renderer.h"

namespace engine {
namespace {

using namespace gl;

constexpr int kMinShadowMap = 64;
// Frames the GPU may still be working on when the next one is drawn: beyond them, the renderer waits.
constexpr size_t kFramesInFlight = 2;

// The shadow map's side for a screen: the light's size, but no more texels across than the screen has
// pixels across (to a power of two: 1024 for a 1080-wide portrait screen, 512 for a 540-wide window).
int ShadowMapSizeFor(int requested, int screenWidth, int screenHeight) {
    int fit = 256;
    while (fit * 2 <= std::min(screenWidth, screenHeight)) fit *= 2;
    return std::min(requested, fit);
}

// The six planes of a view-projection's frustum (inside: dot(plane.xyz, p) + plane.w >= 0).
std::array<Vector4, 6> FrustumPlanes(const Matrix4& m) {
    const Vector4 row0(m[0][0], m[1][0], m[2][0], m[3][0]), row1(m[0][1], m[1][1], m[2][1], m[3][1]),
        row2(m[0][2], m[1][2], m[2][2], m[3][2]), row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    return {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
}

// Whether any part of a world box may be inside the frustum (conservative: boxes near a corner pass).
bool BoxInFrustum(const std::array<Vector4, 6>& planes, const Bounds& box) {
    for (const Vector4& plane : planes) {
        const Vector3 n(plane);
        const Vector3 farthest(n.x >= 0 ? box.max.x : box.min.x, n.y >= 0 ? box.max.y : box.min.y,
                               n.z >= 0 ? box.max.z : box.min.z);
        if (glm::dot(n, farthest) + plane.w < 0.0f) return false;
    }
    return true;
}

// Whether two materials draw alike (the same object, or equal copies: a renderer's own material).
bool SameMaterial(const Material& a, const Material& b) {
    return &a == &b || a == b;
}

// Whether two items may share a merged run: their materials are alike but for "_Color", which a merged run
// takes per piece (the pieces of an object are shaded apart).
bool Batchable(const Material& a, const Material& b) {
    if (&a == &b) return true;
    if (a.Shader() != b.Shader() || a.doubleSided != b.doubleSided || a.Floats() != b.Floats() ||
        a.Vectors() != b.Vectors() || a.Textures() != b.Textures())
        return false;
    auto next = [](auto it, auto end) { return it != end && it->first == "_Color" ? std::next(it) : it; };
    auto i = next(a.Colors().begin(), a.Colors().end()), j = next(b.Colors().begin(), b.Colors().end());
    while (i != a.Colors().end() && j != b.Colors().end()) {
        if (*i != *j) return false;
        i = next(std::next(i), a.Colors().end());
        j = next(std::next(j), b.Colors().end());
    }
    return i == a.Colors().end() && j == b.Colors().end();
}

// The "_Color" a piece of a merged run is drawn with.
Color SlotColor(const Program& p, const Material& m) {
    return m.HasColor("_Color") ? m.GetColor("_Color") : p.defaults.GetColor("_Color");
}

// What a candidate run of items is asked for with: their meshes, transforms and colours, in order. Kept from
// run to run, so the lists keep their storage.
struct RunLists {
    std::vector<const GlMesh*> meshes;
    std::vector<const Matrix4*> models;
    std::vector<Color> colors;
};

// The merged run of these items (each with a `mesh` and the `item` it draws), drawn with colorOf(material)
// each; null when it is not merged (yet): see GlBatches::Find.
template <class Item, class ColorOf>
const MergedRun* FindMergedRun(GlBatches& batches, RunLists& lists, std::span<const Item> items, ColorOf colorOf,
                               long long frame) {
    lists.meshes.clear();
    lists.models.clear();
    lists.colors.clear();
    for (const Item& item : items) {
        lists.meshes.push_back(item.mesh);
        lists.models.push_back(&item.item->model);
        lists.colors.push_back(colorOf(*item.item->material));
    }
    return batches.Find(lists.meshes, lists.models, lists.colors, frame);
}

struct SpriteVertex {
    float position[3];
    float uv[2];
    Color32 color;
};

// Attributes 0 (position, of `positionSize` floats), 2 (uv) and 3 (colour) of the bound vertex array read
// from Vertex records (SpriteVertex, OverlayVertex) in the bound array buffer.
template <class Vertex>
void SetStreamAttributes(GLint positionSize) {
    SetVertexAttribute(0, positionSize, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, position));
    SetVertexAttribute(2, 2, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, uv));
    SetVertexAttribute(3, 4, GL_UNSIGNED_BYTE, sizeof(Vertex), offsetof(Vertex, color));
}

struct Temporary {
    std::shared_ptr<GlRenderTexture> texture;
    bool depth = false;
    bool inUse = false;
    long long lastUsed = 0;
};

// Where the camera being drawn ends up.
struct CameraOutput {
    GLuint framebuffer = 0;
    PixelRect rect;
};

enum class Blend { Off, Alpha, Additive };

Color32 ToColor32(const Color& c) {
    auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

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

class GlRenderer;

class EffectContext final : public ImageEffectContext {
public:
    EffectContext(GlRenderer& renderer, const CameraOutput& output) : mRenderer(renderer), mOutput(output) {}
    std::shared_ptr<RenderTexture> GetTemporary(int width, int height, TextureFilter filter) override;
    void Blit(const Texture& source, const RenderTexture* destination, const Material* material) override;
    PixelRect Output() const override { return mOutput.rect; }

private:
    GlRenderer& mRenderer;
    CameraOutput mOutput;
};

class GlRenderer final : public Renderer {
public:
    bool Init(std::string* error, const GlRendererOptions& options);
    ~GlRenderer() override;

    std::shared_ptr<Mesh> CreateMesh(const MeshData& data) override;
    std::shared_ptr<Texture> CreateTexture(const TextureDesc& desc, const void* pixels) override;
    std::shared_ptr<RenderTexture> CreateRenderTexture(int width, int height, bool depth,
                                                       TextureFilter filter) override;
    bool RegisterShader(const ShaderSource& source, std::string* error) override;
    bool HasShader(const std::string& name) const override {
        return !name.empty() && name[0] != '@' && mPrograms.count(name) != 0;
    }
    void Render(const FrameDesc& frame) override;
    bool ReadPixels(Image& out, std::string* error) override;
    bool ReadPixels(const RenderTexture& texture, Image& out, std::string* error) override;
    bool IsNull() const override { return false; }

    std::shared_ptr<GlRenderTexture> AcquireTemporary(int width, int height, bool depth, TextureFilter filter);
    void Blit(const Texture& source, const RenderTexture* destination, const Material* material,
              const CameraOutput& output);

private:
    using Renderer::CreateTexture;

    const Program* FindProgram(const std::string& name);
    void WarnOnce(const std::string& key, const std::string& message);
    void SetState(Blend blend, bool depthTest, bool depthWrite, bool cull);
    void SetFrameUniforms(const Program& p, const Matrix4& viewProj, const Vector3& cameraPos);
    void SetMaterialUniforms(const Program& p, const Material& m, const Color* colorFactor,
                             const Texture* mainTex);
    void DrawMesh(const Program& p, const Material& m, const GlMesh& mesh, const Matrix4& model,
                  const Color* colorFactor);
    void DrawWithTransform(const Program& p, const GlMesh& mesh, const Matrix4& model);
    void DrawRun(const MergedRun& run);
    bool IsBlended(const Program& p, const Material& m) const;
    void RenderShadowMap(const FrameDesc& frame);
    void RenderCamera(const FrameDesc& frame, const CameraDesc& camera);
    void DrawScene(const FrameDesc& frame, const CameraDesc& camera, const Matrix4& viewProj);
    void DrawSprites(const ParticleBatch& batch, const CameraDesc& camera, const Matrix4& viewProj);
    void DrawOverlays(const FrameDesc& frame);
    void EnsureShadowMap(int size);

    std::shared_ptr<const int> mToken = std::make_shared<const int>(0);
    std::string mHeader;
    std::map<std::string, Program> mPrograms;
    std::map<std::string, Program> mBatchedPrograms;  // the built-ins' twins for merged runs
    GlBatches mBatches;
    std::set<std::string> mWarned;
    std::unique_ptr<GlTexture> mWhite;
    GLuint mShadowTexture = 0, mShadowFramebuffer = 0;
    int mShadowSize = 0;
    GLuint mEmptyVao = 0, mSpriteVao = 0, mSpriteVbo = 0, mSpriteIbo = 0, mOverlayVao = 0, mOverlayVbo = 0,
           mOverlayIbo = 0;
    std::vector<Temporary> mTemporaries;
    Material mParticleMeshMaterial{"Lit"};
    std::deque<GLsync> mInFlight;  // one fence per frame drawn, oldest first
    // The interface triangles of every overlay batch, in one vertex and one index buffer, as last uploaded.
    std::vector<OverlayVertex> mOverlayVertices, mUploadedOverlayVertices;
    std::vector<uint32_t> mOverlayIndices, mUploadedOverlayIndices;

    // This frame's light and screen.
    Vector3 mLightDir{0.0f, -1.0f, 0.0f};
    Vector3 mLightColor{1.0f};
    Vector3 mAmbient{0.3f};
    Matrix4 mShadowMatrix{1.0f};
    int mShadowMode = 0;
    float mShadowStrength = 0.0f;
    Color mBackground;
    int mScreenWidth = 0, mScreenHeight = 0;
};

std::shared_ptr<RenderTexture> EffectContext::GetTemporary(int width, int height, TextureFilter filter) {
    return mRenderer.AcquireTemporary(std::max(width, 1), std::max(height, 1), false, filter);
}

void EffectContext::Blit(const Texture& source, const RenderTexture* destination, const Material* material) {
    mRenderer.Blit(source, destination, material, mOutput);
}

bool GlRenderer::Init(std::string* error, const GlRendererOptions& options) {
    bool desktop = epoxy_is_desktop_gl();
    int version = epoxy_gl_version();
    if ((desktop && version < 33) || (!desktop && version < 30)) {
        if (error)
            *error = fmt::format("OpenGL {}.{} is too old: the game needs OpenGL 3.3 core or OpenGL ES 3.0",
                                 version / 10, version % 10);
        return false;
    }
    mHeader = VersionHeader(desktop);
    // The built-in programs come from the cache when this driver made them before; what is compiled
    // afresh is written back for the next start.
    const bool useCache = !options.cacheFolder.empty() && ProgramBinariesOffered();
    const std::string cachePath =
        useCache ? (std::filesystem::path(options.cacheFolder) / "shaders.cache").string() : std::string();
    const uint64_t cacheKey = useCache ? ProgramCacheKey(mHeader) : 0;
    std::map<std::string, ProgramBinary> cached;
    if (useCache) cached = ReadProgramCache(cachePath, cacheKey);
    bool compiled = false;
    auto cacheName = [](const BuiltInSource& source) {
        return std::string(source.name) + (source.batched ? "#batched" : "");
    };
    for (const BuiltInSource& source : BuiltInSources()) {
        Program program;
        program.kind = source.kind;
        auto binary = cached.find(cacheName(source));
        if (binary == cached.end() || !LoadProgramBinary(binary->second, program)) {
            std::string reason;
            if (!BuildProgram(mHeader, source.vertex, source.fragment, program, &reason, useCache)) {
                if (error) *error = fmt::format("built-in shader {} does not build: {}", source.name, reason);
                return false;
            }
            compiled = true;
        }
        std::string name = source.name;
        program.defaults.SetColor("_Color", Color(1, 1, 1, 1));
        program.defaults.SetColor("_RimColor", Color(0, 0, 0, 1));
        program.defaults.SetFloat("_RimPower", 2.5f);
        program.defaults.SetFloat("_FadeStart", 0.55f);
        program.defaults.SetFloat("_Emission", 1.0f);
        program.fadeable = name == "Lit" || name == "Blinking";
        program.blended = name == "Unlit";
        (source.batched ? mBatchedPrograms : mPrograms)[name] = std::move(program);
    }
    for (auto& [name, batched] : mBatchedPrograms) mPrograms.at(name).batched = &batched;
    if (useCache && compiled) {
        std::vector<std::pair<std::string, ProgramBinary>> binaries;
        for (const BuiltInSource& source : BuiltInSources()) {
            ProgramBinary binary;
            const Program& program = (source.batched ? mBatchedPrograms : mPrograms).at(source.name);
            if (GetProgramBinary(program, binary))
                binaries.emplace_back(cacheName(source), std::move(binary));
        }
        if (binaries.size() != BuiltInSources().size() || !WriteProgramCache(cachePath, cacheKey, binaries))
            Log::Debug("Renderer: cannot keep the compiled shaders in {}; they are compiled at every start",
                       cachePath);
    }
    Log::Debug("Renderer: built-in shaders {}", compiled ? "compiled" : "loaded from the program cache");
    uint8_t white[4] = {255, 255, 255, 255};
    mWhite = std::make_unique<GlTexture>(TextureDesc{}, white, mToken);

    glGenVertexArrays(1, &mEmptyVao);
    auto makeStream = [](GLuint& vao, GLuint& vbo, GLuint& ibo) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    };
    makeStream(mSpriteVao, mSpriteVbo, mSpriteIbo);
    SetStreamAttributes<SpriteVertex>(3);
    makeStream(mOverlayVao, mOverlayVbo, mOverlayIbo);
    SetStreamAttributes<OverlayVertex>(2);
    glBindVertexArray(0);
    EnsureShadowMap(kMinShadowMap);  // bound while shadows are off; grown when they are drawn
    GLenum glError = glGetError();
    if (glError != GL_NO_ERROR) {
        if (error) *error = fmt::format("OpenGL error 0x{:x} while setting up the renderer", glError);
        return false;
    }
    return true;
}

GlRenderer::~GlRenderer() {
    for (GLsync fence : mInFlight) glDeleteSync(fence);
    mTemporaries.clear();
    mWhite.reset();
    for (auto& [name, program] : mPrograms) DestroyProgram(program);
    for (auto& [name, program] : mBatchedPrograms) DestroyProgram(program);
    glDeleteVertexArrays(1, &mEmptyVao);
    glDeleteVertexArrays(1, &mSpriteVao);
    glDeleteVertexArrays(1, &mOverlayVao);
    GLuint buffers[] = {mSpriteVbo, mSpriteIbo, mOverlayVbo, mOverlayIbo};
    glDeleteBuffers(4, buffers);
    if (mShadowFramebuffer) glDeleteFramebuffers(1, &mShadowFramebuffer);
    if (mShadowTexture) glDeleteTextures(1, &mShadowTexture);
    // Resources still held elsewhere become inert from here on.
    mToken.reset();
}

void GlRenderer::EnsureShadowMap(int size) {
    size = std::clamp(size, kMinShadowMap, 4096);
    if (size == mShadowSize) return;
    if (mShadowFramebuffer) glDeleteFramebuffers(1, &mShadowFramebuffer);
    if (mShadowTexture) glDeleteTextures(1, &mShadowTexture);
    glGenTextures(1, &mShadowTexture);
    glBindTexture(GL_TEXTURE_2D, mShadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    ApplySampling(TextureFilter::Point, TextureWrap::Clamp);
    glGenFramebuffers(1, &mShadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mShadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, mShadowTexture, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    mShadowSize = size;
}

std::shared_ptr<Mesh> GlRenderer::CreateMesh(const MeshData& data) {
    std::string error;
    if (!CheckMeshData(data, &error)) {
        Log::Error("Renderer: {}", error);
        return nullptr;
    }
    return std::make_shared<GlMesh>(data, MeshBounds(data), mToken);
}

std::shared_ptr<Texture> GlRenderer::CreateTexture(const TextureDesc& desc, const void* pixels) {
    if (desc.width <= 0 || desc.height <= 0 || desc.width > 8192 || desc.height > 8192) {
        Log::Error("Renderer: texture size {}x{} is not drawable", desc.width, desc.height);
        return nullptr;
    }
    return std::make_shared<GlTexture>(desc, pixels, mToken);
}

std::shared_ptr<RenderTexture> GlRenderer::CreateRenderTexture(int width, int height, bool depth,
                                                               TextureFilter filter) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        Log::Error("Renderer: render texture size {}x{} is not drawable", width, height);
        return nullptr;
    }
    TextureDesc desc{width, height, TextureFormat::Rgba8, filter, TextureWrap::Clamp};
    auto texture = std::make_shared<GlRenderTexture>(desc, depth, mToken);
    if (!texture->Complete()) {
        Log::Error("Renderer: render texture {}x{} is not complete on this GPU", width, height);
        return nullptr;
    }
    return texture;
}

bool GlRenderer::RegisterShader(const ShaderSource& source, std::string* error) {
    if (source.name.empty() || source.name[0] == '@') {
        if (error) *error = "a shader needs a name that does not start with '@'";
        return false;
    }
    bool fullScreen = source.kind == ShaderKind::FullScreen;
    if (source.fragment.empty() || (!fullScreen && source.vertex.empty())) {
        if (error) *error = "shader " + source.name + " lacks a source";
        return false;
    }
    Program program;
    program.kind = fullScreen ? ProgramKind::FullScreen : ProgramKind::Mesh;
    program.blended = !fullScreen && source.blended;
    std::string reason;
    if (!BuildProgram(mHeader, fullScreen ? FullScreenVertexSource() : source.vertex, source.fragment,
                      program, &reason)) {
        if (error) *error = "shader " + source.name + ": " + reason;
        return false;
    }
    program.defaults.SetColor("_Color", Color(1, 1, 1, 1));
    auto it = mPrograms.find(source.name);
    if (it != mPrograms.end()) DestroyProgram(it->second);
    mPrograms[source.name] = std::move(program);
    return true;
}

void GlRenderer::WarnOnce(const std::string& key, const std::string& message) {
    if (mWarned.insert(key).second) Log::Warning("Renderer: {}", message);
}

const Program* GlRenderer::FindProgram(const std::string& name) {
    auto it = mPrograms.find(name);
    if (it == mPrograms.end()) {
        WarnOnce("shader:" + name, "no shader named \"" + name + "\"; what uses it is not drawn");
        return nullptr;
    }
    return &it->second;
}

void GlRenderer::SetState(Blend blend, bool depthTest, bool depthWrite, bool cull) {
    if (blend == Blend::Off) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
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
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    if (cull)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view matrix's z flip mirrors winding: counter-clockwise-from-outside mesh triangles reach the screen
    // clockwise.
    glFrontFace(GL_CW);
}

void GlRenderer::SetFrameUniforms(const Program& p, const Matrix4& viewProj, const Vector3& cameraPos) {
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(p.cameraPos, 1, glm::value_ptr(cameraPos));
    glUniform3fv(p.lightDir, 1, glm::value_ptr(mLightDir));
    glUniform3fv(p.lightColor, 1, glm::value_ptr(mLightColor));
    glUniform3fv(p.ambient, 1, glm::value_ptr(mAmbient));
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(mShadowMatrix));
    glUniform1i(p.shadowMode, mShadowMode);
    glUniform1f(p.shadowStrength, mShadowStrength);
    glUniform2f(p.shadowTexel, 1.0f / static_cast<float>(mShadowSize),
                1.0f / static_cast<float>(mShadowSize));
    glUniform4f(p.background, mBackground.r, mBackground.g, mBackground.b, mBackground.a);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, mShadowTexture);
}

void GlRenderer::SetMaterialUniforms(const Program& p, const Material& m, const Color* colorFactor,
                                     const Texture* mainTex) {
    for (const MaterialUniform& u : p.materialUniforms) {
        if (u.type == GL_SAMPLER_2D) {
            const Texture* t = nullptr;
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
            if (u.type == GL_FLOAT)
                glUniform1f(u.location, v);
            else
                glUniform1i(u.location, static_cast<int>(std::lround(v)));
            continue;
        }
        Vector4 v(0.0f);
        if (m.HasColor(u.name))
            v = m.GetColor(u.name).ToVector();
        else if (m.HasVector(u.name))
            v = m.GetVector(u.name);
        else if (u.name == "_MaskColor")
            v = mBackground.ToVector();  // the ground fades into the background
        else if (p.defaults.HasColor(u.name))
            v = p.defaults.GetColor(u.name).ToVector();
        else
            v = p.defaults.GetVector(u.name);
        if (colorFactor && u.name == "_Color") v *= colorFactor->ToVector();
        if (u.type == GL_FLOAT_VEC4)
            glUniform4fv(u.location, 1, glm::value_ptr(v));
        else if (u.type == GL_FLOAT_VEC3)
            glUniform3fv(u.location, 1, glm::value_ptr(v));
        else if (u.type == GL_FLOAT_VEC2)
            glUniform2fv(u.location, 1, glm::value_ptr(v));
    }
}

bool GlRenderer::IsBlended(const Program& p, const Material& m) const {
    if (p.blended) return true;
    if (!p.fadeable) return false;
    float alpha = m.HasColor("_Color") ? m.GetColor("_Color").a : 1.0f;
    return alpha < 0.999f;
}

void GlRenderer::DrawMesh(const Program& p, const Material& m, const GlMesh& mesh, const Matrix4& model,
                          const Color* colorFactor) {
    SetMaterialUniforms(p, m, colorFactor, nullptr);
    DrawWithTransform(p, mesh, model);
}

void GlRenderer::DrawWithTransform(const Program& p, const GlMesh& mesh, const Matrix4& model) {
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glBindVertexArray(mesh.Vao());
    glDrawElements(GL_TRIANGLES, mesh.IndexCount(), GL_UNSIGNED_INT, nullptr);
    ++mStats.drawCalls;
}

void GlRenderer::DrawRun(const MergedRun& run) {
    glActiveTexture(GL_TEXTURE0 + kTransformsUnit);
    glBindTexture(GL_TEXTURE_2D, run.transforms);
    glBindVertexArray(run.vao);
    glDrawElements(GL_TRIANGLES, run.indexCount, GL_UNSIGNED_INT, nullptr);
    ++mStats.drawCalls;
}

void GlRenderer::Render(const FrameDesc& frame) {
    long long frames = mStats.frames + 1;
    mStats = RenderStats{};
    mStats.frames = frames;
    if (frame.screenWidth <= 0 || frame.screenHeight <= 0) {
        WarnOnce("screen", "frame without a screen size; nothing drawn");
        return;
    }
    mScreenWidth = frame.screenWidth;
    mScreenHeight = frame.screenHeight;
    mLightDir = ForwardOf(frame.light.rotation);
    mLightColor =
        Vector3(frame.light.color.r, frame.light.color.g, frame.light.color.b) * frame.light.intensity;
    mAmbient = Vector3(frame.ambient.r, frame.ambient.g, frame.ambient.b);
    RenderShadowMap(frame);
    // The screen starts black, so a frame without a camera shows nothing stale.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const CameraDesc* camera : CamerasInDrawOrder(frame)) RenderCamera(frame, *camera);
    DrawOverlays(frame);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    // Scratch textures nobody asked for in a while are freed (sizes change with the window).
    std::erase_if(mTemporaries, [frames](const Temporary& t) { return frames - t.lastUsed > 60; });
    mBatches.EndFrame(frames);
    // Frames are queued no deeper than kFramesInFlight: a software driver that draws slower than frames
    // are sent would otherwise hold every queued frame's commands (an offscreen run's memory would grow).
    // A page never waits: the browser paces its frames itself, and WebGL refuses any wait longer than none.
#if !defined(__EMSCRIPTEN__)
    mInFlight.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    while (mInFlight.size() > kFramesInFlight) {
        glClientWaitSync(mInFlight.front(), GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(2'000'000'000));
        glDeleteSync(mInFlight.front());
        mInFlight.pop_front();
    }
#endif
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) WarnOnce("glerror", fmt::format("OpenGL error 0x{:x} during a frame", error));
}

void GlRenderer::RenderShadowMap(const FrameDesc& frame) {
    mShadowMode = 0;
    mShadowStrength = 0.0f;
    mShadowMatrix = Matrix4(1.0f);
    if (frame.light.shadows == ShadowMode::Off) return;
    Vector3 center = frame.light.shadowSphereCenter;
    float radius = frame.light.shadowSphereRadius;
    if (radius <= 0.0f) {
        bool any = false;
        Bounds all;
        for (const DrawItem& item : frame.items) {
            if (!item.mesh || !item.material) continue;
            Bounds b = TransformBounds(item.mesh->LocalBounds(), item.model);
            all = any ? Bounds{glm::min(all.min, b.min), glm::max(all.max, b.max)} : b;
            any = true;
        }
        if (!any) return;
        center = all.Center();
        radius = std::max(glm::length(all.Extents()), 0.01f);
    }
    EnsureShadowMap(ShadowMapSizeFor(frame.light.shadowMapSize, mScreenWidth, mScreenHeight));
    Vector3 dir = mLightDir;
    Vector3 up = std::abs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    Matrix4 view = glm::lookAt(center - dir * (2.0f * radius), center, up);
    Matrix4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, 4.0f * radius);
    Matrix4 lightViewProj = proj * view;
    Matrix4 toTexture =
        glm::translate(Matrix4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4(1.0f), Vector3(0.5f));
    mShadowMatrix = toTexture * lightViewProj;
    mShadowMode = frame.light.shadows == ShadowMode::Hard ? 1 : 2;
    mShadowStrength = std::clamp(frame.light.shadowStrength, 0.0f, 1.0f);

    glBindTexture(GL_TEXTURE_2D, mShadowTexture);
    ApplySampling(mShadowMode == 1 ? TextureFilter::Point : TextureFilter::Bilinear, TextureWrap::Clamp);
    glBindFramebuffer(GL_FRAMEBUFFER, mShadowFramebuffer);
    glViewport(0, 0, mShadowSize, mShadowSize);
    glDisable(GL_SCISSOR_TEST);
    SetState(Blend::Off, true, true, false);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    const Program& p = mPrograms.at("@ShadowDepth");
    const Program& batched = *p.batched;
    glUseProgram(batched.id);
    glUniformMatrix4fv(batched.viewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    // Casters of one material in a row are the merged runs the cameras draw too.
    struct Caster {
        const GlMesh* mesh;
        const DrawItem* item;
    };
    std::vector<Caster> casters;
    for (const DrawItem& item : frame.items) {
        if (!item.castShadows || !item.material) continue;
        if (auto* mesh = dynamic_cast<const GlMesh*>(item.mesh)) casters.push_back({mesh, &item});
    }
    RunLists runLists;
    const Program* using_ = &p;
    for (size_t i = 0; i < casters.size();) {
        size_t j = i + 1;
        while (j < casters.size() && j - i < GlBatches::kMaxRun &&
               Batchable(*casters[j].item->material, *casters[i].item->material))
            ++j;
        const MergedRun* run = nullptr;
        if (j - i >= GlBatches::kMinRun) {
            const Program* lit = FindProgram(casters[i].item->material->Shader());
            run = FindMergedRun(
                mBatches, runLists, std::span<const Caster>(casters).subspan(i, j - i),
                [lit](const Material& m) { return lit ? SlotColor(*lit, m) : Color(1, 1, 1, 1); }, mStats.frames);
        }
        if (run) {
            if (using_ != &batched) glUseProgram(batched.id);
            using_ = &batched;
            DrawRun(*run);
            mStats.shadowCasters += static_cast<int>(j - i);
        } else {
            if (using_ != &p) glUseProgram(p.id);
            using_ = &p;
            for (size_t k = i; k < j; ++k) {
                glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(casters[k].item->model));
                glBindVertexArray(casters[k].mesh->Vao());
                glDrawElements(GL_TRIANGLES, casters[k].mesh->IndexCount(), GL_UNSIGNED_INT, nullptr);
                ++mStats.shadowCasters;
                ++mStats.drawCalls;
            }
        }
        i = j;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

std::shared_ptr<GlRenderTexture> GlRenderer::AcquireTemporary(int width, int height, bool depth,
                                                              TextureFilter filter) {
    for (Temporary& t : mTemporaries) {
        if (!t.inUse && t.depth == depth && t.texture->Width() == width && t.texture->Height() == height &&
            t.texture->Desc().filter == filter) {
            t.inUse = true;
            t.lastUsed = mStats.frames;
            return t.texture;
        }
    }
    TextureDesc desc{width, height, TextureFormat::Rgba8, filter, TextureWrap::Clamp};
    Temporary t;
    t.texture = std::make_shared<GlRenderTexture>(desc, depth, mToken);
    t.depth = depth;
    t.inUse = true;
    t.lastUsed = mStats.frames;
    mTemporaries.push_back(std::move(t));
    return mTemporaries.back().texture;
}

void GlRenderer::RenderCamera(const FrameDesc& frame, const CameraDesc& camera) {
    const GlRenderTexture* target = nullptr;
    if (camera.target) {
        target = dynamic_cast<const GlRenderTexture*>(camera.target);
        if (!target || !target->Complete()) {
            WarnOnce("target", "a camera's target texture does not come from this renderer; camera skipped");
            return;
        }
    }
    ++mStats.cameras;
    int outWidth = target ? target->Width() : mScreenWidth;
    int outHeight = target ? target->Height() : mScreenHeight;
    CameraOutput output{target ? target->Framebuffer() : 0u, CameraPixelRect(camera, outWidth, outHeight)};
    std::vector<const ImageEffect*> effects;
    for (const ImageEffect& effect : camera.imageEffects)
        if (effect.material || effect.callback) effects.push_back(&effect);

    GLuint sceneFramebuffer = output.framebuffer;
    PixelRect sceneRect = output.rect;
    std::shared_ptr<GlRenderTexture> sceneTexture;
    if (!effects.empty()) {
        sceneTexture = AcquireTemporary(output.rect.width, output.rect.height, true, TextureFilter::Bilinear);
        sceneFramebuffer = sceneTexture->Framebuffer();
        sceneRect = PixelRect{0, 0, output.rect.width, output.rect.height};
        if (camera.clearFlags != ClearFlags::SolidColor) {
            // The effects run over what is already there too, as a camera without effects would draw over it.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, output.framebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneFramebuffer);
            glDisable(GL_SCISSOR_TEST);
            const PixelRect& r = output.rect;
            glBlitFramebuffer(r.x, r.y, r.x + r.width, r.y + r.height, 0, 0, r.width, r.height,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
    glViewport(sceneRect.x, sceneRect.y, sceneRect.width, sceneRect.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(sceneRect.x, sceneRect.y, sceneRect.width, sceneRect.height);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    mBackground = camera.background;
    if (camera.clearFlags == ClearFlags::SolidColor) {
        glClearColor(camera.background.r, camera.background.g, camera.background.b, camera.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == ClearFlags::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    DrawScene(frame, camera, CameraViewProjection(camera, outWidth, outHeight));

    if (!effects.empty()) {
        EffectContext context(*this, output);
        std::shared_ptr<GlRenderTexture> source = sceneTexture;
        for (size_t i = 0; i < effects.size(); ++i) {
            std::shared_ptr<GlRenderTexture> destination;
            if (i + 1 < effects.size())
                destination =
                    AcquireTemporary(output.rect.width, output.rect.height, false, TextureFilter::Bilinear);
            ++mStats.imageEffectPasses;
            if (effects[i]->material)
                Blit(*source, destination.get(), effects[i]->material, output);
            else
                effects[i]->callback(context, *source, destination.get());
            source = destination;
        }
        for (Temporary& t : mTemporaries) t.inUse = false;
    }
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::DrawScene(const FrameDesc& frame, const CameraDesc& camera, const Matrix4& viewProj) {
    struct Entry {
        const DrawItem* item;
        const Program* program;
        const GlMesh* mesh;
        float distance;
    };
    std::vector<Entry> opaque, blended;
    const std::array<Vector4, 6> frustum = FrustumPlanes(viewProj);
    for (const DrawItem& item : frame.items) {
        if (!item.mesh || !item.material || !CameraSeesLayer(camera, item.layer)) continue;
        auto* mesh = dynamic_cast<const GlMesh*>(item.mesh);
        if (!mesh) {
            WarnOnce("mesh", "a draw item's mesh does not come from this renderer; not drawn");
            continue;
        }
        const Program* p = FindProgram(item.material->Shader());
        if (!p || p->kind != ProgramKind::Mesh) continue;
        const Bounds world = TransformBounds(mesh->LocalBounds(), item.model);
        if (!BoxInFrustum(frustum, world)) {
            ++mStats.itemsCulled;
            continue;
        }
        Vector3 center = world.Center();
        float distance = glm::length(center - camera.position);
        (IsBlended(*p, *item.material) ? blended : opaque).push_back({&item, p, mesh, distance});
    }
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Entry& a, const Entry& b) { return a.distance > b.distance; });
    // Consecutive items of one material, or of equal copies of it, share its state: the program, the
    // frame's and the material's uniforms are set once, then each piece sets its transform. A run of
    // copies that differ in "_Color" alone (the pieces of an object) is one call once it is merged.
    const Program* bound = nullptr;
    const Material* boundMaterial = nullptr;
    int boundState = -1;
    auto draw = [&](const Entry& e, Blend blend) {
        const Material& material = *e.item->material;
        const int state = static_cast<int>(blend) * 2 + (material.doubleSided ? 1 : 0);
        if (state != boundState) {
            SetState(blend, true, blend == Blend::Off, !material.doubleSided);
            boundState = state;
        }
        if (e.program != bound) {
            glUseProgram(e.program->id);
            SetFrameUniforms(*e.program, viewProj, camera.position);
            bound = e.program;
            boundMaterial = nullptr;
        }
        if (!boundMaterial || !SameMaterial(material, *boundMaterial)) {
            SetMaterialUniforms(*e.program, material, nullptr, nullptr);
            boundMaterial = &material;
        }
        DrawWithTransform(*e.program, *e.mesh, e.item->model);
        ++mStats.itemsDrawn;
    };
    RunLists runLists;
    for (size_t i = 0; i < opaque.size();) {
        const Entry& e = opaque[i];
        size_t j = i + 1;
        if (e.program->batched)
            while (j < opaque.size() && j - i < GlBatches::kMaxRun && opaque[j].program == e.program &&
                   Batchable(*opaque[j].item->material, *e.item->material))
                ++j;
        const MergedRun* run = nullptr;
        if (j - i >= GlBatches::kMinRun) {
            run = FindMergedRun(
                mBatches, runLists, std::span<const Entry>(opaque).subspan(i, j - i),
                [&e](const Material& m) { return SlotColor(*e.program, m); }, mStats.frames);
            boundMaterial = nullptr;  // an upload of transforms may have bound another texture
        }
        if (!run) {
            for (size_t k = i; k < j; ++k) draw(opaque[k], Blend::Off);
            i = j;
            continue;
        }
        const Program& p = *e.program->batched;
        const Material& material = *e.item->material;
        const int state = static_cast<int>(Blend::Off) * 2 + (material.doubleSided ? 1 : 0);
        if (state != boundState) {
            SetState(Blend::Off, true, true, !material.doubleSided);
            boundState = state;
        }
        glUseProgram(p.id);
        SetFrameUniforms(p, viewProj, camera.position);
        SetMaterialUniforms(p, material, nullptr, nullptr);
        bound = &p;
        boundMaterial = &material;
        DrawRun(*run);
        mStats.itemsDrawn += static_cast<int>(j - i);
        i = j;
    }
    bound = nullptr;
    boundState = -1;

    for (const ParticleBatch& batch : frame.particles) {
        if (!batch.mesh || batch.particles.empty() || !CameraSeesLayer(camera, batch.layer)) continue;
        auto* mesh = dynamic_cast<const GlMesh*>(batch.mesh);
        const Material& material = batch.material ? *batch.material : mParticleMeshMaterial;
        const Program* p = FindProgram(material.Shader());
        if (!mesh || !p || p->kind != ProgramKind::Mesh) continue;
        SetState(Blend::Alpha, true, true, !material.doubleSided);
        glUseProgram(p->id);
        SetFrameUniforms(*p, viewProj, camera.position);
        for (const ParticleInstance& particle : batch.particles) {
            Matrix4 model = glm::translate(Matrix4(1.0f), particle.position) *
                            glm::mat4_cast(particle.rotation) *
                            glm::scale(Matrix4(1.0f), Vector3(particle.size));
            DrawMesh(*p, material, *mesh, model, &particle.color);
        }
        mStats.particlesDrawn += static_cast<int>(batch.particles.size());
    }

    for (const Entry& e : blended) draw(e, Blend::Alpha);
    for (const ParticleBatch& batch : frame.particles)
        if (!batch.mesh && !batch.particles.empty() && CameraSeesLayer(camera, batch.layer))
            DrawSprites(batch, camera, viewProj);
}

void GlRenderer::DrawSprites(const ParticleBatch& batch, const CameraDesc& camera, const Matrix4& viewProj) {
    Quaternion q = glm::normalize(camera.rotation);
    Vector3 right = q * Vector3(1, 0, 0);
    Vector3 up = q * Vector3(0, 1, 0);
    std::vector<SpriteVertex> vertices;
    std::vector<uint32_t> indices;
    vertices.reserve(batch.particles.size() * 4);
    indices.reserve(batch.particles.size() * 6);
    static const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const ParticleInstance& particle : batch.particles) {
        auto base = static_cast<uint32_t>(vertices.size());
        Color32 color = ToColor32(particle.color);
        float half = particle.size * 0.5f;
        for (const auto& c : corners) {
            Vector3 p = particle.position + (right * c[0] + up * c[1]) * half;
            vertices.push_back({{p.x, p.y, p.z}, {(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f}, color});
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    }
    const Program& p = mPrograms.at("@Sprite");
    SetState(batch.additive ? Blend::Additive : Blend::Alpha, true, false, false);
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(p.hasTexture, batch.texture ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batch.texture ? batch.texture->NativeHandle() : mWhite->NativeHandle());
    glBindVertexArray(mSpriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, mSpriteVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SpriteVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    ++mStats.drawCalls;
    mStats.particlesDrawn += static_cast<int>(batch.particles.size());
}

void GlRenderer::Blit(const Texture& source, const RenderTexture* destination, const Material* material,
                      const CameraOutput& output) {
    GLuint framebuffer = output.framebuffer;
    PixelRect rect = output.rect;
    if (destination) {
        auto* target = dynamic_cast<const GlRenderTexture*>(destination);
        if (!target) {
            WarnOnce("blit", "a full-screen pass targets a texture that does not come from this renderer");
            return;
        }
        framebuffer = target->Framebuffer();
        rect = PixelRect{0, 0, target->Width(), target->Height()};
    }
    const Program* p = &mPrograms.at("@Copy");
    if (material) {
        const Program* found = FindProgram(material->Shader());
        if (found && found->kind == ProgramKind::FullScreen)
            p = found;
        else if (found)
            WarnOnce("pass:" + material->Shader(),
                     "shader " + material->Shader() + " is not a full-screen shader; the pass copies");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(rect.x, rect.y, rect.width, rect.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.width, rect.height);
    SetState(Blend::Off, false, false, false);
    glUseProgram(p->id);
    SetMaterialUniforms(*p, material ? *material : p->defaults, nullptr, &source);
    auto w = static_cast<float>(source.Width()), h = static_cast<float>(source.Height());
    glUniform4f(p->texelSize, 1.0f / w, 1.0f / h, w, h);
    glBindVertexArray(mEmptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++mStats.drawCalls;
}

void GlRenderer::DrawOverlays(const FrameDesc& frame) {
    if (frame.overlays.empty()) return;
    // Every batch goes into one vertex and one index buffer, uploaded only when the interface changed
    // since the last frame (most frames it has not); each batch is then a range of the indices.
    struct Range {
        const OverlayBatch* batch;
        size_t first, count;
    };
    std::vector<Range> ranges;
    mOverlayVertices.clear();
    mOverlayIndices.clear();
    for (const OverlayBatch& batch : frame.overlays) {
        if (batch.vertices.empty()) continue;
        if (batch.scissor && (batch.scissor->width <= 0 || batch.scissor->height <= 0)) continue;
        const auto base = static_cast<uint32_t>(mOverlayVertices.size());
        const size_t first = mOverlayIndices.size();
        if (batch.indices.empty()) {
            for (uint32_t i = 0; i < batch.vertices.size() / 3 * 3; ++i) mOverlayIndices.push_back(base + i);
        } else {
            // Indices past the vertices would read outside the batch: such a batch is dropped whole.
            uint32_t last = *std::max_element(batch.indices.begin(), batch.indices.end());
            if (last >= batch.vertices.size()) {
                WarnOnce("overlay", "an overlay batch has indices past its vertices; not drawn");
                continue;
            }
            for (size_t i = 0; i < batch.indices.size() / 3 * 3; ++i)
                mOverlayIndices.push_back(base + batch.indices[i]);
        }
        mOverlayVertices.insert(mOverlayVertices.end(), batch.vertices.begin(), batch.vertices.end());
        ranges.push_back({&batch, first, mOverlayIndices.size() - first});
    }
    if (ranges.empty()) return;
    glBindVertexArray(mOverlayVao);
    auto same = [](const auto& a, const auto& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
    };
    if (!same(mOverlayVertices, mUploadedOverlayVertices) || !same(mOverlayIndices, mUploadedOverlayIndices)) {
        glBindBuffer(GL_ARRAY_BUFFER, mOverlayVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mOverlayVertices.size() * sizeof(OverlayVertex)),
                     mOverlayVertices.data(), GL_DYNAMIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mOverlayIndices.size() * sizeof(uint32_t)),
                     mOverlayIndices.data(), GL_DYNAMIC_DRAW);
        mUploadedOverlayVertices.swap(mOverlayVertices);
        mUploadedOverlayIndices.swap(mOverlayIndices);
        ++mStats.overlayUploads;
    }

    const Program& p = mPrograms.at("@Overlay");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, mScreenWidth, mScreenHeight);
    SetState(Blend::Alpha, false, false, false);
    glUseProgram(p.id);
    Matrix4 projection =
        glm::ortho(0.0f, static_cast<float>(mScreenWidth), 0.0f, static_cast<float>(mScreenHeight));
    glUniformMatrix4fv(p.projection, 1, GL_FALSE, glm::value_ptr(projection));
    glActiveTexture(GL_TEXTURE0);
    for (const Range& range : ranges) {
        const OverlayBatch& batch = *range.batch;
        if (batch.scissor) {
            const PixelRect& s = *batch.scissor;
            glEnable(GL_SCISSOR_TEST);
            glScissor(s.x, s.y, s.width, s.height);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, batch.texture ? batch.texture->NativeHandle() : mWhite->NativeHandle());
        if (p.distanceSpread >= 0) glUniform1f(p.distanceSpread, batch.texture ? batch.distanceFieldSpread : 0.0f);
        if (range.count > 0)
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(range.first * sizeof(uint32_t)));
        ++mStats.drawCalls;
        ++mStats.overlayBatches;
    }
    glDisable(GL_SCISSOR_TEST);
}

bool GlRenderer::ReadPixels(Image& out, std::string* error) {
    if (mScreenWidth <= 0 || mScreenHeight <= 0) {
        if (error) *error = "no frame has been drawn yet";
        return false;
    }
    out.width = mScreenWidth;
    out.height = mScreenHeight;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    FlipRows(out);
    return true;
}

bool GlRenderer::ReadPixels(const RenderTexture& texture, Image& out, std::string* error) {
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
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    FlipRows(out);
    return true;
}

}  // namespace

std::unique_ptr<Renderer> CreateGlRenderer(std::string* error, const GlRendererOptions& options) {
    if (!SDL_GL_GetCurrentContext()) {
        if (error) *error = "no current OpenGL context";
        return nullptr;
    }
    auto renderer = std::make_unique<GlRenderer>();
    if (!renderer->Init(error, options)) return nullptr;
    return renderer;
}

}  // namespace engine
