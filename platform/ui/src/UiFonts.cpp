/*
 * Keeps a font set for each of two styles, plus one glyph atlas and one text decoder, in a
 * function-local static. Get loads a style on first request and remembers the attempt, so a failed
 * load is not repeated until Reset; Install can still fill the slot. The decoder is handed over
 * whenever a set or a new decoder arrives, so either may come first.
 */
#include "platform/ui/UiFonts.h"

#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

namespace engine::ui {

namespace {

struct FontState {
    std::optional<FontSet> sets[2];
    bool tried[2] = {false, false};
    GlyphAtlas atlas{512, 2048, 1};
    TextDecoder decoder;
};

FontState& State() {
    static FontState state;
    return state;
}

}  // namespace

const FontSet* UiFonts::Get(FontStyle style) {
    FontState& s = State();
    const int i = style == FontStyle::Bold ? 1 : 0;
    if (!s.tried[i]) {
        s.tried[i] = true;
        std::string error;
        const std::string dir = (Resources::contentRoot() / "fonts").string();
        s.sets[i] = FontSet::LoadGame(dir, style, &error);
        if (!s.sets[i])
            Log::Error("Interface fonts: {}; texts in this style draw nothing", error);
        else
            s.sets[i]->SetDecoder(s.decoder);
    }
    return s.sets[i] ? &*s.sets[i] : nullptr;
}

void UiFonts::Install(FontStyle style, FontSet set) {
    FontState& s = State();
    const int i = style == FontStyle::Bold ? 1 : 0;
    s.tried[i] = true;
    s.sets[i] = std::move(set);
    s.sets[i]->SetDecoder(s.decoder);
}

GlyphAtlas& UiFonts::Atlas() {
    return State().atlas;
}

void UiFonts::SetDecoder(TextDecoder decoder) {
    FontState& s = State();
    s.decoder = std::move(decoder);
    for (auto& set : s.sets)
        if (set) set->SetDecoder(s.decoder);
}

// Pointers handed out by Get dangle after this. The decoder stays and goes to the sets loaded
// next.
void UiFonts::Reset() {
    FontState& s = State();
    s.atlas.Clear();
    for (int i = 0; i < 2; ++i) {
        s.sets[i].reset();
        s.tried[i] = false;
    }
}

}  // namespace engine::ui
