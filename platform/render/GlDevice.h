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

#include "platform/render/GlBatches.h"
#include "platform/render/GlResources.h"
#include "platform/render/GlShaders.h"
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

    // Checks the context's version, makes the built-in programs (from the program cache in
    // options.cacheFolder when this driver made them before) and the white texture.
    bool Init(std::string* error, const GlRendererOptions& options);

    // The weak token every resource of this context keeps (GlResources.h).
    ContextToken Token() const { return mToken; }

    bool RegisterShader(const ShaderSource& source, std::string* error);
    bool HasShader(const std::string& name) const {
        return !name.empty() && name[0] != '@' && mPrograms.count(name) != 0;
    }
    // The program of that name; null, with one warning per name, when there is none.
    const Program* FindProgram(const std::string& name);
    // A built-in program ("@Overlay", "@Copy", ...), which Init made.
    const Program& BuiltIn(const std::string& name) const { return mPrograms.at(name); }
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
    bool MakeBuiltInPrograms(std::string* error, const GlRendererOptions& options);

    RenderStats& mStats;
    std::shared_ptr<const int> mToken = std::make_shared<const int>(0);
    std::string mHeader;
    std::map<std::string, Program> mPrograms;
    std::map<std::string, Program> mBatchedPrograms;  // the built-ins' twins for merged runs
    std::set<std::string> mWarned;
    std::unique_ptr<GlTexture> mWhite;
    GLuint mEmptyVao = 0;
    std::deque<GLsync> mInFlight;  // one fence per frame drawn, oldest first
    FrameLighting mLighting;
};

}  // namespace engine::gl
