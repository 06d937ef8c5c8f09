#pragma once
// The fonts and the glyph atlas every Text shares: the game's two font sets (regular and bold), loaded on
// first use from the content root's fonts/ folder, and one glyph atlas. A set that cannot be loaded is
// reported once (one error line naming the file) and texts of that style draw nothing.
//
// Main thread only. Reset drops everything (tests that change the content root; an engine that ends).

#include "platform/ui/text/FontSet.h"
#include "platform/ui/text/GlyphAtlas.h"

namespace engine::ui {

class UiFonts {
public:
    // The set of a style, or nullptr when it cannot be loaded.
    static const FontSet* Get(FontStyle style);
    // Gives a style the set already loaded (the start-up's check of the content opens them), so that Get
    // loads none of its own; it takes the decoder as a loaded set does.
    static void Install(FontStyle style, FontSet set);
    static GlyphAtlas& Atlas();
    // The decoder every set is given (FontSet.h), now and when loaded again; kept across Reset.
    static void SetDecoder(TextDecoder decoder);
    static void Reset();
};

}  // namespace engine::ui
