#pragma once
// Text: a label drawn in its RectTransform's rectangle. UTF-8 text in the game's fonts (Noto Sans with Noto
// Sans Devanagari after it, regular or bold; FontSet.h), laid out by TextLayout (text/TextLayout.h) into the
// shared glyph atlas.
//
// The text is laid out at its size on screen: the font size and the rectangle are multiplied by the canvas's
// pixels per unit, the glyphs are drawn from their distance fields at that pixel size and the block's
// top-left corner is put on a whole pixel. A label animated through many scales costs no more atlas room
// than at one. The layout is kept and
// done again only when the text (revision), the rectangle's size, the pixel scale, a style field or the atlas
// (its generation) changed.
//
// Game code and tests may set and read texts on objects without a canvas or RectTransform: such a label holds
// its text and simply draws nothing.
//
// raycastTarget is off by default, unlike other graphics: a label is seldom something to tap, and a title
// over the playing field must not swallow the taps meant for the field. A label on a button is still part of
// the button: its hits (when on) go up to the button.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"
#include "platform/ui/text/FontSet.h"
#include "platform/ui/text/TextLayout.h"

namespace engine::ui {

enum class HorizontalWrap { Wrap, Overflow };

class Text : public Behaviour<Text, Graphic> {
public:
    Text() { raycastTarget = false; }
    Text(const Text& other) = default;

    FontStyle fontStyle = FontStyle::Regular;
    int fontSize = 40;  // canvas units (em size)
    TextAlignment alignment = TextAlignment::UpperLeft;
    HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
    float lineSpacing = 1.0f;  // multiple of the line height
    // Best fit: the largest size in [resizeTextMinSize, resizeTextMaxSize] whose text fits the rectangle.
    bool resizeTextForBestFit = false;
    // > 0: wrapped on more lines than it needs, the label shrinks to as little as this share of its size to
    // stay on one line (button labels: 0.7).
    float oneLineShare = 0;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // UTF-8.
    const std::string& text() const { return mText; }
    void SetText(std::string_view value) {
        if (mText == value) return;
        mText.assign(value);
        ++mRevision;
    }
    // Grows by one at every change of the text, so a renderer can tell when to lay it out again.
    uint64_t revision() const { return mRevision; }

    // The layout as it is drawn at a pixel scale (pixels per canvas unit): quads in pixels from the
    // rectangle's top-left. Nothing laid out (empty result) without fonts or a RectTransform.
    const TextLayoutResult& LayoutAt(float pixelsPerUnit);
    // How many times the text was laid out (tests check that nothing changed means no new layout).
    int layoutCount() const { return mLayoutCount; }
    // The size the text needs in canvas units: its width unwrapped, and its height at the rectangle's width.
    float preferredWidth() const;
    float preferredHeight() const;

    void PopulateMesh(UiDrawContext& context, std::vector<UiMesh>& out) override;

private:
    struct LayoutKey {
        uint64_t revision = ~uint64_t(0);
        float width = -1, height = -1, pixelsPerUnit = -1;
        int fontSize = 0, minSize = 0, maxSize = 0;
        FontStyle fontStyle = FontStyle::Regular;
        TextAlignment alignment = TextAlignment::UpperLeft;
        HorizontalWrap wrap = HorizontalWrap::Wrap;
        float lineSpacing = 0;
        bool bestFit = false;
        float oneLineShare = 0;
        uint32_t atlasGeneration = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    TextStyle StyleAt(float pixelsPerUnit, float width, float height) const;
    // The text shaped, kept while the text and the style stay the same (at every size and scale).
    const ShapedText* Shaped() const;
    // Whether the label can be drawn at this scale. A size that is not a number, not positive or larger than
    // a font draws is reported once per label; the first two draw nothing, the last draws at the largest
    // size (the glyphs come from one distance field whatever the size, so no size costs atlas room).
    bool SizeIsDrawable(float pixelsPerUnit);

    std::string mText;
    uint64_t mRevision = 0;
    LayoutKey mKey;
    TextLayoutResult mLayout;
    mutable ShapedText mShaped;
    mutable uint64_t mShapedRevision = ~uint64_t(0);
    int mLayoutCount = 0;
    bool mWarnedSize = false;
};

}  // namespace engine::ui
