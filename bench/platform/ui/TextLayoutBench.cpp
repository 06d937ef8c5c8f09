// Laying out interface texts: a window's paragraph shaped and laid out at a fixed size with a warm atlas
// (what a text element pays when its text changes), the same text with best fit, a first layout into an
// empty atlas (rendering every glyph's distance field), a corrected Hindi paragraph (restored, then shaped by
// HarfBuzz), and a label whose text stays the same while its scale animates (the countdown's): it keeps its
// shaping, so a frame lays it out at the new size and shapes nothing (the "shaped" counter stays 0).
// Target: a warm layout well under 0.1 ms, so relabelling a whole window in a frame costs nothing noticeable.

#include <benchmark/benchmark.h>

#include <string>

#include "game/localization/HindiCorrector.h"
#include "platform/ui/text/TextLayout.h"

namespace {

constexpr const char* kParagraph =
    "Break every piece of the piggy bank before the time runs out. Tap quickly, and watch for the gem "
    "inside!";

engine::FontSet& Fonts() {
    static engine::FontSet fonts = [] {
        engine::FontSet set =
            *engine::FontSet::LoadGame(BRITTLE_CONTENT_DIR "/fonts", engine::FontStyle::Regular);
        set.SetDecoder([](std::u32string text) { return brittle::HindiCorrector::Restore(std::move(text)); });
        return set;
    }();
    return fonts;
}

engine::TextStyle Style(bool bestFit) {
    engine::TextStyle style;
    style.width = 800;
    style.height = 300;
    style.fontSize = 48;
    style.alignment = engine::TextAlignment::MiddleCenter;
    style.bestFit = bestFit;
    style.minSize = 20;
    style.maxSize = 72;
    return style;
}

void BM_TextLayoutWarm(benchmark::State& state) {
    engine::GlyphAtlas atlas;
    const engine::TextStyle style = Style(state.range(0) != 0);
    engine::TextLayout::Layout(Fonts(), atlas, kParagraph, style);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::TextLayout::Layout(Fonts(), atlas, kParagraph, style));
}
BENCHMARK(BM_TextLayoutWarm)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TextLayoutColdAtlas(benchmark::State& state) {
    const engine::TextStyle style = Style(false);
    for (auto _ : state) {
        engine::GlyphAtlas atlas;
        benchmark::DoNotOptimize(engine::TextLayout::Layout(Fonts(), atlas, kParagraph, style));
    }
}
BENCHMARK(BM_TextLayoutColdAtlas)->Unit(benchmark::kMicrosecond);

void BM_TextLayoutWarmHindi(benchmark::State& state) {
    const std::string text = brittle::HindiCorrector::Correct(
        "खेल को बेहतर बनाने के "
        "लिए यह खेल से जुड़ी "
        "गुमनाम जानकारी भेजता "
        "है। पूरी जानकारी हमारी "
        "गोपनीयता नीति में "
        "पढ़ें। स्तर पूरा हुआ!");
    engine::GlyphAtlas atlas;
    const engine::TextStyle style = Style(false);
    engine::TextLayout::Layout(Fonts(), atlas, text, style);
    for (auto _ : state) benchmark::DoNotOptimize(engine::TextLayout::Layout(Fonts(), atlas, text, style));
}
BENCHMARK(BM_TextLayoutWarmHindi)->Unit(benchmark::kMicrosecond);

// The countdown's word growing frame by frame: a new size every iteration, the shaping kept.
void BM_TextLayoutScaledLabel(benchmark::State& state) {
    engine::GlyphAtlas atlas;
    const engine::ShapedText shaped = engine::TextLayout::Shape(Fonts(), "Partez !");
    engine::TextStyle style = Style(false);
    style.wrap = false;
    int size = 122;
    const uint64_t shapedBefore = engine::TextLayout::shapeCount();
    for (auto _ : state) {
        style.fontSize = size;
        benchmark::DoNotOptimize(engine::TextLayout::Layout(Fonts(), atlas, shaped, style));
        size = size >= 449 ? 122 : size + 1;
    }
    state.counters["shaped"] = double(engine::TextLayout::shapeCount() - shapedBefore);
    state.counters["atlas_pages"] = atlas.pageCount();
}
BENCHMARK(BM_TextLayoutScaledLabel)->Unit(benchmark::kMicrosecond);

}  // namespace
