#pragma once
// Image: a sprite (or, without one, a plain coloured rectangle) drawn in its RectTransform's rectangle.
//
// Sprites are loaded by resource path through the resource module (Resources::Load<Sprite>): a path names a
// picture of the interface art by its last part, so "Windows/Icons/window_warning_icon" and
// "window_warning_icon" both name art/window_warning_icon.png with its borders from art/sprites.json; a name
// the manifest does not list is looked for as art/<path>.png, drawn without borders. A path that names no
// picture leaves the image without one, with error lines saying why. Code that makes pictures itself can
// register them under a path (Resources::Add<Sprite>) or hand them to SetSprite directly.
//
// Types:
//   Simple   the whole sprite stretched over the rectangle (preserveAspect: fitted inside it, centred)
//   Sliced   nine-slice: the sprite's borders keep their size in pixels of the sprite (one sprite pixel
//            is one canvas unit), the middle stretches; fillCenter off leaves the middle out. A sprite
//            without borders draws as Simple.
//   Filled   only fillAmount (0..1) of the sprite is shown:
//              Horizontal  from the left (fillOrigin 0) or from the right (1)
//              Vertical    from the bottom (0) or from the top (1)
//              Radial360   a pie around the centre, starting at the bottom (fillOrigin 0), right (1), top (2)
//                          or left (3), turning clockwise or not
//            the picture is not squeezed: the part shown is cut out of it.

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Behaviour<Image, Graphic> {
public:
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  // see the table above; other values count as 0
    bool fillClockwise = true;
    bool fillCenter = true;       // Sliced
    bool preserveAspect = false;  // Simple and Filled

    float fillAmount() const { return mFillAmount; }
    void SetFillAmount(float value);  // limited to [0, 1]

    // The resource path given last ("" for none or for a sprite handed over directly).
    const std::string& spritePath() const { return mSpritePath; }
    // Loads the sprite at a resource path; "" clears it.
    void SetSprite(std::string_view resourcePath);
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    const std::shared_ptr<const Sprite>& sprite() const { return mSprite; }

    // Sizes the rectangle to the sprite's pixel size (one pixel per canvas unit); nothing without a sprite.
    void SetNativeSize();

    void PopulateMesh(UiDrawContext& context, std::vector<UiMesh>& out) override;

private:
    float mFillAmount = 1.0f;
    std::string mSpritePath;
    std::shared_ptr<const Sprite> mSprite;
};

// Makes Resources::Load<Sprite> find the interface art (see above), under the content root's art/ folder.
// The program calls it once its engine exists (the loader lives as long as that engine); calling it again
// only registers the same loader again.
void RegisterSpriteLoader();

}  // namespace engine::ui
