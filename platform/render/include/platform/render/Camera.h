#pragma once
// Camera: draws the layers of its culling mask from its object's position, looking along the object's
// forward (+z) axis, into the screen or a render texture. Every enabled camera draws each frame, in
// increasing depth (cameras of equal depth in the order they were enabled).
//
// Image effects: after the camera has drawn, every enabled component on the camera's object that also
// derives from ImageEffectPass runs its OnRenderImage (in component order), then each material of
// imageEffects runs over the whole picture; the last pass writes the camera's output.

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Math.h"
#include "platform/render/CameraMath.h"
#include "platform/render/Frame.h"
#include "platform/render/Material.h"
#include "platform/render/RenderResources.h"

namespace engine {

// A full-screen pass of a camera, written as a component on the camera's object:
//   class Glow : public engine::Behaviour<Glow>, public engine::ImageEffectPass { ... };
class ImageEffectPass {
public:
    virtual ~ImageEffectPass() = default;
    // Called while the camera is composed: read `source` (the picture so far), write `destination` (null: the
    // camera's output) through context.Blit. Valid for this call only.
    virtual void OnRenderImage(ImageEffectContext& context, const Texture& source,
                               const RenderTexture* destination) = 0;
    // False when the pass would give back its picture unchanged this frame: it is then left out of the
    // camera's passes, and costs nothing.
    virtual bool HasWorkThisFrame() const { return true; }
};

class Camera : public Behaviour<Camera> {
public:
    float fieldOfView = 60.0f;   // vertical, degrees
    float nearClipPlane = 0.3f;  // world units
    float farClipPlane = 1000.0f;
    NormalizedRect rect;  // the part of the screen (or texture) drawn into
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    uint32_t cullingMask = LayerMask::kEverything;  // bit n: layer n is drawn
    float depth = 0.0f;
    // Set: the camera draws into this texture instead of the screen.
    std::shared_ptr<RenderTexture> targetTexture;
    // Full-screen materials run after the component passes ("_MainTex" is the picture so far).
    std::vector<std::shared_ptr<Material>> imageEffects;

    // The first enabled camera tagged "MainCamera" (in enabling order), or none.
    static Ref<Camera> main();
    // Every enabled camera in drawing order.
    static std::vector<Ref<Camera>> allCameras();

    // Size of what the camera draws into (its target texture, or the screen), in pixels.
    int targetWidth() const;
    int targetHeight() const;
    PixelRect pixelRect() const;
    int pixelWidth() const { return pixelRect().width; }
    int pixelHeight() const { return pixelRect().height; }
    float aspect() const;

    // A ray from the near plane through a point of the target (pixels from its bottom-left; z is ignored),
    // exactly along what is drawn under that pixel.
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    // A world point's place on the target in pixels from the bottom-left; z is its depth along the view.
    Vector3 WorldToScreenPoint(const Vector3& world) const;

    // The camera as the renderer takes it now, without image effects.
    CameraDesc Describe() const;
    CameraView View() const { return {Describe(), targetWidth(), targetHeight()}; }
    // The camera as it drew the last frame: the picture on screen while the next frame runs, which a touch
    // that starts now was aimed at. Before its first frame is drawn (or with no render system), as it is now.
    CameraView drawnView() const { return mDrawn ? *mDrawn : View(); }
    // The render system, as it describes the frame.
    void RememberDrawn(const CameraView& view) {
        mDrawn = view;
        mDrawn->camera.target = nullptr;  // only its size is kept
        mDrawn->camera.imageEffects.clear();
    }
    // Appends this frame's image effects (the component passes, then the materials). The callbacks reach
    // their components through handles and do nothing once a component is gone.
    void AppendImageEffects(CameraDesc& desc) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<CameraView> mDrawn;
};

}  // namespace engine
