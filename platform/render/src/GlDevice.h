#pragma once
// Internal to the GL renderer: what every pass draws with. The programs (the built-ins, kept compiled in the
// program cache, and the shaders content registers), the draw state, the uniforms a frame and a material
// set, the frames in flight, and reading pixels back. The passes (GlShadowPass, GlScenePass, GlParticles,
// GlImageEffects, GlOverlays) each set the state they rely on through it.

#include <epoxy/gl.h>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GlBatches.h"
#include "GlResources.h"
#include "GlShaders.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"

namespace engine::gl {

enum class Blend { Off, Alpha, Additive };

// The frame's light, its shadow map and the background of the camera being drawn: what the lit programs
// read besides their material.
struct FrameLighting {
    Vector3 lightDir{0.0f, -1.0f, 0.0f};
    Vector3 lightColor{1.0f};
    Vector3 ambient{0.3f};
    Matrix4 shadowMatrix{1.0f};
    int shadowMode = 0;  // 0 off, 1 hard, 2 soft
    float shadowStrength = 0.0f;
    int shadowSize = 0;
    GLuint shadowTexture = 0;
    Color background;
};

class GlDevice {
public:
    // Counts its draw calls into `stats` (the renderer's).
    explicit GlDevice(RenderStats& stats) : mStats(stats) {}
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    // Checks the context's version, names the built-in programs (linked when first drawn, from the program
    // cache in options.cacheFolder when this driver made them before) and makes the white texture.
    bool Init(std::string* error, const GlRendererOptions& options);

    // The weak token every resource of this context keeps (GlResources.h).
    ContextToken Token() const { return mToken; }

    // Compiles the built-in programs a first start left to be compiled when first drawn, and writes the
    // program cache; false with the compiler's message when one does not build.
    bool BuildDeferred(std::string* error);

    bool RegisterShader(const ShaderSource& source, std::string* error);
    bool HasShader(const std::string& name) const {
        return !name.empty() && name[0] != '@' && mPrograms.count(name) != 0;
    }
    // The program of that name; null, with one warning per name, when there is none.
    const Program* FindProgram(const std::string& name);
    // A built-in program ("@Overlay", "@Copy", ...).
    const Program& BuiltIn(const std::string& name);
    // The names of the programs of a kind, built-in and registered.
    std::vector<std::string> ProgramNames(ProgramKind kind) const;
    void WarnOnce(const std::string& key, const std::string& message);

    void SetState(Blend blend, bool depthTest, bool depthWrite, bool cull);
    FrameLighting& Lighting() { return mLighting; }
    void SetFrameUniforms(const Program& p, const Matrix4& viewProj, const Vector3& cameraPos);
    // Every material uniform of the program, from the material or the program's defaults; colorFactor
    // multiplies "_Color", mainTex stands in for "_MainTex".
    void SetMaterialUniforms(const Program& p, const Material& m, const Color* colorFactor,
                             const Texture* mainTex);
    bool IsBlended(const Program& p, const Material& m) const;
    // Draws a mesh with its model matrix (and the normal matrix from it).
    void DrawWithTransform(const Program& p, const GlMesh& mesh, const Matrix4& model);
    void DrawMesh(const Program& p, const Material& m, const GlMesh& mesh, const Matrix4& model,
                  const Color* colorFactor);
    // Draws a merged run of pieces with the bound program (its batched twin).
    void DrawRun(const MergedRun& run);

    const GlTexture& White() const { return *mWhite; }
    GLuint EmptyVao() const { return mEmptyVao; }

    // Ends a frame: waits while more than kFramesInFlight frames are queued.
    void EndFrame();

    bool ReadScreen(int width, int height, Image& out, std::string* error);
    bool ReadTexture(const RenderTexture& texture, Image& out, std::string* error);

private:
    // What a program is built from, until it is linked.
    struct Recipe {
        std::string name;
        std::string cacheName;  // its entry in the program cache
        std::string vertex, fragment;
    };

    void MakeBuiltInPrograms(const GlRendererOptions& options);
    // The program linked (with its merged-run twin), from the cache or compiled; null when it does not build.
    const Program* Made(Program& program);
    // Links a program not linked yet: from its cached binary, else compiled (and kept in the cache).
    bool Make(Program& program, std::string* error);
    // Keeps a compiled program's binary in the cache file.
    void Keep(const std::string& cacheName, const Program& program);
    void WriteCache();

    RenderStats& mStats;
    std::shared_ptr<const int> mToken = std::make_shared<const int>(0);
    std::string mHeader;
    std::map<std::string, Program> mPrograms;
    std::map<std::string, Program> mBatchedPrograms;  // the built-ins' twins for merged runs
    // Programs are linked when a frame (or a warm-up) first needs them: these are not yet.
    std::map<const Program*, Recipe> mUnmade;
    // The program cache: the driver's binaries by cache name, as the file holds them.
    bool mUseCache = false;
    std::string mCachePath;
    uint64_t mCacheKey = 0;
    std::map<std::string, ProgramBinary> mBinaries;
    bool mWriteHeld = false;  // until a first start compiled every built-in: written once at the end
    bool mDeferred = false;   // built-ins wait for BuildDeferred
    std::set<std::string> mWarned;
    std::unique_ptr<GlTexture> mWhite;
    GLuint mEmptyVao = 0;
    std::deque<GLsync> mInFlight;  // one fence per frame drawn, oldest first
    FrameLighting mLighting;
};

}  // namespace engine::gl
