#pragma once
// Small builders for the interface layouts (windows, dialogs, overlays, the level screen's buttons), so a
// layout reads like the element tree it makes. Every size and position is in canvas units of the game's
// 1080 x 1920 portrait reference.

#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace brittle::layout {

// The game's interface colours.
inline constexpr engine::Color kWhite{1, 1, 1, 1};
inline constexpr engine::Color kInk{0.35f, 0.22f, 0.12f, 1};  // text on the cream panels
inline constexpr engine::Color kDim{0, 0, 0, 0.6f};           // behind a dialog's box

// Anchors and pivots the layouts name, as fractions of the parent's (or the element's) rect from its
// bottom-left corner.
inline constexpr engine::Vector2 kCenter{0.5f, 0.5f};
inline constexpr engine::Vector2 kTop{0.5f, 1.0f};
inline constexpr engine::Vector2 kBottom{0.5f, 0.0f};
inline constexpr engine::Vector2 kTopLeft{0.0f, 1.0f};

// Where an element sits in its parent: anchors, pivot, anchored position and size delta (RectTransform.h).
struct Place {
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 position{0, 0};
    engine::Vector2 size{100, 100};
};

// A point anchor: a fixed-size element at (ax, ay) of the parent, its pivot there too unless given.
Place At(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
Place At(engine::Vector2 anchor, engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size);
// Filling the parent, less an inset on each side.
Place Fill(float inset = 0);

// An interface object under parent (none: a root of what is being built).
engine::Ref<engine::GameObject> Element(std::string name, const engine::Ref<engine::Transform>& parent,
                                        const Place& place);
engine::Ref<engine::ui::RectTransform> RectOf(const engine::Ref<engine::GameObject>& object);

// An image of a sprite of the interface art ("" for a plain rectangle); sliced for sprites with borders.
engine::Ref<engine::ui::Image> AddImage(const engine::Ref<engine::GameObject>& object,
                                        std::string_view sprite, engine::Color color = kWhite,
                                        bool sliced = false);
// A label showing a key of the string table in the current language (LocalizedText).
engine::Ref<engine::ui::Text> AddLabel(const engine::Ref<engine::GameObject>& object, std::string_view key,
                                       int fontSize, engine::FontStyle style, engine::TextAlignment alignment,
                                       engine::Color color);
// A plain label whose text the game sets.
engine::Ref<engine::ui::Text> AddText(const engine::Ref<engine::GameObject>& object, int fontSize,
                                      engine::FontStyle style, engine::TextAlignment alignment,
                                      engine::Color color);
// The localized label of a button of the art: one line wherever it fits at 60% of its size, over a soft
// dark copy a little below it, so that it keeps its contrast where it crosses the button's light gloss.
engine::Ref<engine::ui::Text> AddButtonLabel(const engine::Ref<engine::GameObject>& button,
                                             std::string_view key);
// A button on an element with an image: presses darken the image.
engine::Ref<engine::ui::Button> AddButton(const engine::Ref<engine::GameObject>& object);

// A root canvas object of the game's reference resolution, fitted to the screen (CanvasAdjuster).
engine::Ref<engine::GameObject> ScreenCanvas(std::string name, const engine::Ref<engine::Transform>& parent,
                                             int sortingOrder);

}  // namespace brittle::layout
