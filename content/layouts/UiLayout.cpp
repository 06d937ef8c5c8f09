/*
 * Helpers from which the windows and overlays are put together in code. A Place holds anchors,
 * pivot, position and size; Element turns it into a child object with a RectTransform, and the Add
 * functions then put an image, text, label or button on that object. ScreenCanvas makes the root
 * such a tree hangs from.
 */
#include "content/layouts/UiLayout.h"

#include "game/localization/LocalizedText.h"
#include "game/ui/CanvasAdjuster.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"

namespace brittle::layout {

// The anchor doubles as the pivot: with anchor {1, 1} and position {-20, -20}, the element's top
// right corner lies 20 units in from its parent's.
Place At(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
    return At(anchor, anchor, position, size);
}

Place At(engine::Vector2 anchor, engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size) {
    return Place{anchor, anchor, pivot, position, size};
}

Place Fill(float inset) {
    // With stretched anchors the size is added to the parent's: an inset of 10 gives -20, so a
    // 1080 x 1920 parent holds a 1060 x 1900 element.
    return Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset}};
}

engine::Ref<engine::GameObject> Element(std::string name, const engine::Ref<engine::Transform>& parent,
                                        const Place& place) {
    auto go = engine::GameObject::CreateWith<engine::ui::RectTransform>(std::move(name), parent);
    auto rt = RectOf(go);
    // Size and position are measured from the anchors and pivot, so those come first.
    rt->SetAnchors(place.anchorMin, place.anchorMax);
    rt->SetPivot(place.pivot);
    rt->SetSizeDelta(place.size);
    rt->SetAnchoredPosition(place.position);
    return go;
}

engine::Ref<engine::ui::RectTransform> RectOf(const engine::Ref<engine::GameObject>& object) {
    // The object is dereferenced unchecked, so it must not be null.
    return engine::ui::RectTransformOf(*object);
}

engine::Ref<engine::ui::Image> AddImage(const engine::Ref<engine::GameObject>& object,
                                        std::string_view sprite, engine::Color color, bool sliced) {
    auto image = object->AddComponent<engine::ui::Image>();
    // Without a sprite name the image stays a plain area of its colour, as the black backdrop of
    // the scene fade is.
    if (!sprite.empty()) image->SetSprite(sprite);
    image->color = color;
    if (sliced) image->type = engine::ui::ImageType::Sliced;
    return image;
}

engine::Ref<engine::ui::Text> AddText(const engine::Ref<engine::GameObject>& object, int fontSize,
                                      engine::FontStyle style, engine::TextAlignment alignment,
                                      engine::Color color) {
    auto text = object->AddComponent<engine::ui::Text>();
    text->fontSize = fontSize;
    text->fontStyle = style;
    text->alignment = alignment;
    text->color = color;
    return text;
}

engine::Ref<engine::ui::Text> AddLabel(const engine::Ref<engine::GameObject>& object, std::string_view key,
                                       int fontSize, engine::FontStyle style, engine::TextAlignment alignment,
                                       engine::Color color) {
    auto text = AddText(object, fontSize, style, alignment, color);
    // Translations differ in length: a label shrinks (to 60% at most) rather than break a word.
    text->resizeTextForBestFit = true;
    text->resizeTextMaxSize = fontSize;
    // Multiplying before dividing matters in whole numbers: 56 * 3 / 5 is 33, while 3 / 5 on its
    // own would be 0.
    text->resizeTextMinSize = fontSize * 3 / 5;
    // Only the key is stored here, as a copy, so the caller's view need not outlive the call.
    object->AddComponent<LocalizedText>()->key = std::string(key);
    return text;
}

// Shadow and label each carry their own key, and only the label is returned: giving it another key
// later leaves the shadow with the old words.
engine::Ref<engine::ui::Text> AddButtonLabel(const engine::Ref<engine::GameObject>& button,
                                             std::string_view key) {
    constexpr int kSize = 56;
    // On a 400 x 120 button the label gets 360 x 90, raised by 8: 23 units stay free below it and
    // 7 above.
    const Place place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 8}, {-40, -30}};
    Place below = place;
    below.position.y -= 5;
    // The shadow is made first so that the label, a later sibling, is drawn over it.
    auto shadow = AddLabel(Element("Shadow", button->transform(), below), key, kSize, engine::FontStyle::Bold,
                           engine::TextAlignment::MiddleCenter, engine::Color(0.35f, 0.12f, 0.0f, 0.6f));
    auto label = AddLabel(Element("Label", button->transform(), place), key, kSize, engine::FontStyle::Bold,
                          engine::TextAlignment::MiddleCenter, kWhite);
    // One line down to the label's smallest best-fit size (60%), below the 70% a button label must keep.
    shadow->oneLineShare = label->oneLineShare = 0.6f;
    return label;
}

engine::Ref<engine::ui::Button> AddButton(const engine::Ref<engine::GameObject>& object) {
    return object->AddComponent<engine::ui::Button>();
}

engine::Ref<engine::GameObject> ScreenCanvas(std::string name, const engine::Ref<engine::Transform>& parent,
                                             int sortingOrder) {
    auto go = engine::GameObject::CreateWith<engine::ui::RectTransform>(std::move(name), parent);
    auto canvas = go->AddComponent<engine::ui::Canvas>();
    // Canvases with a higher order are drawn above lower ones: the windows use 100, the scene fade
    // 1000.
    canvas->sortingOrder = sortingOrder;
    auto scaler = go->AddComponent<engine::ui::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    go->AddComponent<CanvasAdjuster>();
    return go;
}

}  // namespace brittle::layout
