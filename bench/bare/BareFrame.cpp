// The floor of a rendered frame: the triangles the viewer shows for one object (every mesh renderer of the
// viewer scene, in world space, taken from the real scene built headless), drawn by bare OpenGL with one
// directional light and the ambient light (one draw call for the one-sided triangles, back faces culled as
// the game culls them, and one for the double-sided ones), under the viewer camera's matrices, into the
// window the game opens (same size and context attributes), one clear and one swap a frame. The frames in
// flight are bounded as the game bounds them (a fence a frame, at most two pending). The rendered-frame
// benchmark (scripts/bench.sh) puts the game's `--offscreen --view OBJECT` frame beside this program's.
//
// Usage: bare_frame OBJECT_ID FRAMES [--offscreen]

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <vector>

#include "RenderRegistry.h"
#include "bench/bare/BareGlWindow.h"
#include "content/layouts/Scenes.h"
#include "content/layouts/Viewer.h"
#include "platform/audio/AudioDevices.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsSimulation.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraMath.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneRenderSystem.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/screen/Screen.h"
#include "platform/store/KeyValueStore.h"

namespace {

// The pretended screen, the camera's matrix, the window and the viewport all take this one size; a
// different size in any of them would stretch the picture.
constexpr int kWidth = 540, kHeight = 960;

// Uploaded to the GPU byte for byte: six packed floats, 24 bytes, with the normal at byte 12. The
// attribute pointers in main depend on this layout.
struct Vertex {
    float position[3];
    float normal[3];
};

// A plain copy that outlives the engine it was read from. Its light defaults stay in force when
// the scene has no main light.
struct Scene {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // the one-sided triangles first, then the double-sided ones
    // Counts indices, not triangles, and so is also the position in the index list where the
    // double-sided part begins.
    size_t oneSided = 0;            // indices of one-sided triangles
    glm::mat4 viewProj{1.0f};
    glm::vec3 lightDir{0, -1, 0}, lightColor{1}, ambient{0.35f};
    engine::Color background;
};

// The viewer's scene, built as the program builds it (headless), read back as world-space triangles.
bool TakeScene(const std::string& objectId, Scene& out) {
    // SDL's base path ends with a separator, so "content" is appended directly; when SDL returns
    // null, the path is relative to the working directory.
    engine::Resources::SetContentRoot(std::string(SDL_GetBasePath() ? SDL_GetBasePath() : "") + "content");
    engine::Screen::Reset();
    engine::Screen::PretendSize(kWidth, kHeight);
    engine::SetStore(std::make_unique<engine::MemoryStore>());
    bool ok = false;
    {
        // This block ends the engine's life before the store is taken away below. Everything kept
        // has been copied into out by then.
        engine::Engine e;
        engine::AudioDevices::InstallForRun(true);
        e.SetPhysics(std::make_unique<engine::PhysicsSimulation>());
        // The null renderer lets the scene run before main has opened a window or made a GL
        // context.
        e.SetRenderer(std::make_unique<engine::SceneRenderSystem>(engine::CreateNullRenderer()));
        brittle::RegisterContent();
        if (std::string error = brittle::PrepareViewer(objectId); !error.empty()) {
            std::fprintf(stderr, "bare_frame: %s\n", error.c_str());
        } else if (engine::SceneManager::LoadFirstScene(brittle::kViewerScene)) {
            // The frames run before anything is read, so transforms, camera and light are taken as
            // the scene's own updates leave them.
            e.RunFrames(2, engine::Engine::kDefaultFrameTime);
            std::vector<uint32_t> doubleSided;
            for (const auto& renderer : engine::detail::RenderRegistry::Get().renderers.Live()) {
                auto filter = renderer->GetComponent<engine::MeshFilter>();
                if (!filter || !filter->sharedMesh) continue;
                const engine::MeshData& data = filter->sharedMesh->data();
                const glm::mat4 model = renderer->transform().localToWorldMatrix();
                // The inverse transpose keeps normals perpendicular to their surface under uneven
                // scale: with a scale of (2, 1, 1), the normal (1, 1, 0) turns to (0.5, 1, 0),
                // which is then normalised.
                const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
                // Taken before this mesh's vertices are added, because mesh indices count from
                // zero: after a first mesh of 24 vertices, index 3 of the second becomes 27.
                const auto base = uint32_t(out.vertices.size());
                for (size_t i = 0; i < data.positions.size(); ++i) {
                    const glm::vec3 p = glm::vec3(model * glm::vec4(data.positions[i], 1.0f));
                    const glm::vec3 n = glm::normalize(normalMatrix * data.normals[i]);
                    out.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}});
                }
                const auto& material = renderer->sharedMaterial();
                // A renderer without a material counts as one-sided. Double-sided indices wait in
                // their own list so that each kind ends up as one contiguous range.
                std::vector<uint32_t>& to = material && material->doubleSided ? doubleSided : out.indices;
                for (uint32_t index : data.indices) to.push_back(base + index);
            }
            // Must be read before the double-sided indices are appended, while the list holds
            // one-sided ones alone.
            out.oneSided = out.indices.size();
            out.indices.insert(out.indices.end(), doubleSided.begin(), doubleSided.end());
            // The camera is required, since ok is set only here; a missing light is tolerated.
            if (engine::Ref<engine::Camera> camera = engine::Camera::main()) {
                const engine::CameraDesc desc = camera->Describe();
                out.viewProj = engine::CameraViewProjection(desc, kWidth, kHeight);
                out.background = desc.background;
                ok = true;
            }
            if (engine::Ref<engine::Light> light = engine::Light::main()) {
                const engine::LightDesc desc = light->Describe();
                // This is the way the light travels, so the fragment shader negates it to point
                // towards the light.
                out.lightDir = engine::ForwardOf(desc.rotation);
                out.lightColor = glm::vec3(desc.color.r, desc.color.g, desc.color.b) * desc.intensity;
            }
            const engine::Color a = engine::RenderSettings::ambientLight;
            out.ambient = glm::vec3(a.r, a.g, a.b);
        }
    }
    engine::SetStore(nullptr);
    return ok && !out.indices.empty();
}

// Positions are already in world space, so there is no model matrix and normals pass through
// unchanged.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_viewProj;
out vec3 v_normal;
void main() {
    v_normal = a_normal;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// Interpolation shortens normals, hence the normalising. Back faces, which only the double-sided
// draw lets through, are lit with the normal flipped. With light (0, -1, 0) and normal (0, 1, 0)
// the dot product is 1, giving the full light colour plus ambient.
const char* kFragment = R"(#version 330 core
in vec3 v_normal;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
out vec4 fragColor;
void main() {
    vec3 n = normalize(v_normal);
    n = gl_FrontFacing ? n : -n;
    fragColor = vec4(u_ambient + u_lightColor * max(dot(n, -u_lightDir), 0.0), 1.0);
}
)";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bare_frame OBJECT_ID FRAMES [--offscreen]\n");
        return 2;
    }
    const std::string objectId = argv[1];
    // Text that is not a number gives 0: the loop is skipped and the result line is still printed.
    const long frames = std::strtol(argv[2], nullptr, 10);
    bool offscreen = false;
    for (int i = 3; i < argc; ++i) offscreen |= std::strcmp(argv[i], "--offscreen") == 0;
    engine::Log::SetStderrLevel(engine::LogLevel::Error);

    Scene scene;
    if (!TakeScene(objectId, scene)) {
        std::fprintf(stderr, "bare_frame: the viewer shows no triangles for %s\n", objectId.c_str());
        return 2;
    }

    const bare::GlWindow opened = bare::OpenGlWindow("bare_frame", kWidth, kHeight, offscreen);
    if (!opened.context) return 2;
    SDL_Window* window = opened.window;

    const GLuint program = bare::LinkProgram("bare_frame", kVertex, kFragment);
    if (!program) return 2;
    GLuint vao = 0, buffers[2] = {0, 0};
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, buffers);
    // The core profile needs a vertex array bound to draw. It records the index buffer and
    // attributes set below, and stays bound for every frame.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scene.vertices.size() * sizeof(Vertex)), scene.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(scene.indices.size() * sizeof(uint32_t)),
                 scene.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glUseProgram(program);
    // Uniforms go to the program in use, so glUseProgram comes first. They keep their values, so
    // the unchanging scene sets them once.
    glUniformMatrix4fv(glGetUniformLocation(program, "u_viewProj"), 1, GL_FALSE,
                       glm::value_ptr(scene.viewProj));
    glUniform3fv(glGetUniformLocation(program, "u_lightDir"), 1, glm::value_ptr(scene.lightDir));
    glUniform3fv(glGetUniformLocation(program, "u_lightColor"), 1, glm::value_ptr(scene.lightColor));
    glUniform3fv(glGetUniformLocation(program, "u_ambient"), 1, glm::value_ptr(scene.ambient));
    glEnable(GL_DEPTH_TEST);
    // The game's view matrix mirrors winding (platform/render/CameraMath.h): front faces reach the screen
    // clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(scene.background.r, scene.background.g, scene.background.b, 1.0f);

    std::deque<GLsync> inFlight;
    for (long frame = 0; frame < frames; ++frame) {
        SDL_Event event;
        // Events are drained and ignored, so the run always lasts the requested number of frames.
        while (SDL_PollEvent(&event)) {
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Switched on again each frame because the double-sided draw leaves culling off.
        glEnable(GL_CULL_FACE);
        glDrawElements(GL_TRIANGLES, GLsizei(scene.oneSided), GL_UNSIGNED_INT, nullptr);
        glDisable(GL_CULL_FACE);
        // The last argument is a byte offset into the index buffer: with 300 one-sided indices the
        // second draw starts at byte 1200.
        if (scene.indices.size() > scene.oneSided)
            glDrawElements(GL_TRIANGLES, GLsizei(scene.indices.size() - scene.oneSided), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(scene.oneSided * sizeof(uint32_t)));
        SDL_GL_SwapWindow(window);
        inFlight.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
        // From the third frame on, this waits for the oldest fence, for at most 1e9 ns, one
        // second. The flush bit makes sure the fence has been submitted, or the wait could run to
        // its limit.
        while (inFlight.size() > 2) {
            glClientWaitSync(inFlight.front(), GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(1e9));
            glDeleteSync(inFlight.front());
            inFlight.pop_front();
        }
    }
    // At most two fences are left here; they are deleted without waiting.
    for (GLsync fence : inFlight) glDeleteSync(fence);
    std::printf("{\"object\":\"%s\",\"triangles\":%zu}\n", objectId.c_str(), scene.indices.size() / 3);
    SDL_GL_DeleteContext(opened.context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
