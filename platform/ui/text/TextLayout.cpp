#include "platform/ui/text/TextLayout.h"

#include "platform/ui/text/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Width comparisons allow this much, so a line measured exactly at the width is not wrapped by rounding.
constexpr float kSlack = 0.01f;

enum class ItemKind { Glyph, Space, LineBreak, Control };

struct Item {
    char32_t codePoint;
    ItemKind kind;
    GlyphRef ref;
    const GlyphRun* run = nullptr;   // drawn from this run of face ref.font instead of ref.glyph
    std::size_t begin = 0, end = 0;  // the code points of the text that the item draws
};

struct Line {
    int begin = 0, end = 0;  // items [begin, end), trailing spaces excluded
    float width = 0;
};

struct Pass {
    std::vector<Line> lines;
    float width = 0;
    float height = 0;
    float ascender = 0;
    float lineHeight = 0;
    float lineAdvance = 0;
    int brokenWords = 0;
};

std::vector<Item> Itemize(const FontSet& fonts, std::string_view text) {
    const std::u32string codePoints = DecodeUtf8(text);
    std::vector<Item> items;
    items.reserve(codePoints.size());
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        char32_t c = codePoints[i];
        if (c == '\r') {
            if (i + 1 < codePoints.size() && codePoints[i + 1] == '\n') ++i;
            c = '\n';
        }
        if (c == '\n') {
            items.push_back({c, ItemKind::LineBreak, {}, nullptr, i, i + 1});
        } else if (c == ' ' || c == '\t') {
            items.push_back({' ', ItemKind::Space, fonts.Lookup(' '), nullptr, i, i + 1});
        } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            items.push_back({c, ItemKind::Control, {}, nullptr, i, i + 1});
        } else {
            Item item{c, ItemKind::Glyph, fonts.Lookup(c), nullptr, i, i + 1};
            if (!item.ref.missing) {
                // The glyph run that draws it here, if any; it may draw neighbours in their place (the items
                // that drew them go, even one that began further back: a run is taken in whole).
                item.run = fonts.FindRun(codePoints, i, item.ref);
                if (item.run) {
                    const std::size_t first = i - std::size_t(item.run->absorbBefore);
                    while (item.run->absorbBefore > 0 && !items.empty() && items.back().end > first) {
                        item.begin = std::min(item.begin, items.back().begin);
                        items.pop_back();
                    }
                    i += std::size_t(item.run->absorbAfter);
                    item.end = i + 1;
                } else if (item.ref.glyph == 0) {
                    item.ref = {};  // only runs draw it and none fits: a missing-glyph box
                }
            }
            items.push_back(item);
        }
    }
    return items;
}

// Font units to pixels at a size, rounded as glyph positions are.
float UnitsToPixels(const Font& font, int units, int size) {
    return std::round(float(units) * float(size) / float(font.unitsPerEm()));
}

// A run glyph's advance in pixels. When the run keeps the face's own advance: the hinted one, so the run
// steps as the glyph drawn from the character map would. Otherwise the face's advance and the run's change to
// it (a half form set closer to its consonant) are scaled apart to 1/64 pixel, as the shaping that made the
// run adds them, and the sum is rounded.
float RunGlyphAdvance(Font& font, const RunGlyph& g, int size) {
    const int design = font.DesignAdvance(g.glyph);
    if (g.advance == design) return font.Advance(g.glyph, size);
    const double scale = 64.0 * double(size) / double(font.unitsPerEm());
    const double fixed = std::round(double(design) * scale) + std::round(double(g.advance - design) * scale);
    return float(std::round(fixed / 64.0));
}

float RunAdvance(Font& font, const GlyphRun& run, int size) {
    float advance = UnitsToPixels(font, run.lead, size);
    for (const RunGlyph& g : run.glyphs) advance += RunGlyphAdvance(font, g, size);
    return advance;
}

class Measurer {
public:
    Measurer(const FontSet& fonts, int size, bool kerning) : mFonts(fonts), mSize(size), mKerning(kerning) {}

    // Advance of item i when item prev (or -1) precedes it on the line.
    float Advance(const std::vector<Item>& items, int prev, int i) const {
        const Item& item = items[std::size_t(i)];
        Font& font = mFonts.font(item.ref.font);
        if (item.run) return RunAdvance(font, *item.run, mSize);
        float advance = font.Advance(item.ref.glyph, mSize);
        // A run's glyphs were placed against their neighbours when it was made: no kerning around it.
        if (mKerning && prev >= 0) {
            const Item& before = items[std::size_t(prev)];
            if (before.ref.font == item.ref.font && !before.ref.missing && !item.ref.missing && !before.run)
                advance += font.Kerning(before.ref.glyph, item.ref.glyph, mSize);
        }
        return advance;
    }

    float RangeWidth(const std::vector<Item>& items, int begin, int end) const {
        float pen = 0;
        int prev = -1;
        for (int i = begin; i < end; ++i) {
            if (items[std::size_t(i)].kind == ItemKind::Control) continue;
            pen += Advance(items, prev, i);
            prev = i;
        }
        return pen;
    }

private:
    const FontSet& mFonts;
    int mSize;
    bool mKerning;
};

// Breaks one paragraph [begin, end) (no line breaks inside) into lines of at most maxWidth (<= 0: none).
void BreakParagraph(const std::vector<Item>& items, int begin, int end, const Measurer& m, float maxWidth,
                    Pass& pass) {
    int start = begin;
    if (start == end) {
        pass.lines.push_back({start, start, 0});
        return;
    }
    while (start < end) {
        float pen = 0;
        int prev = -1;
        int contentEnd = start;  // after the last glyph placed on this line
        int spaceBreak = -1;     // content end before the latest run of spaces that followed a glyph
        int next = end;          // where the following line starts
        int lineEnd = -1;
        for (int i = start; i < end; ++i) {
            const Item& item = items[std::size_t(i)];
            if (item.kind == ItemKind::Control) continue;
            const float advance = m.Advance(items, prev, i);
            if (item.kind == ItemKind::Space) {
                if (contentEnd > start && (spaceBreak < 0 || spaceBreak < contentEnd)) spaceBreak = contentEnd;
                pen += advance;
                prev = i;
                continue;
            }
            if (maxWidth > 0 && contentEnd > start && pen + advance > maxWidth + kSlack) {
                if (spaceBreak > start) {
                    lineEnd = spaceBreak;
                    next = spaceBreak;
                    while (next < end && (items[std::size_t(next)].kind == ItemKind::Space ||
                                          items[std::size_t(next)].kind == ItemKind::Control))
                        ++next;
                } else {
                    lineEnd = i;  // a word wider than the line: break it here
                    next = i;
                    ++pass.brokenWords;
                }
                break;
            }
            pen += advance;
            prev = i;
            contentEnd = i + 1;
        }
        if (lineEnd < 0) {
            // The rest fits. A paragraph of spaces only keeps them (they may be meant as indentation).
            lineEnd = contentEnd > start ? contentEnd : start;
            next = end;
        }
        pass.lines.push_back({start, lineEnd, m.RangeWidth(items, start, lineEnd)});
        start = next;
    }
}

Pass BreakLines(const FontSet& fonts, const std::vector<Item>& items, int size, const TextStyle& style) {
    Pass pass;
    const Measurer m(fonts, size, style.kerning);
    const float maxWidth = style.wrap ? style.width : 0;
    const int count = int(items.size());
    if (count > 0) {
        int begin = 0;
        for (int i = 0; i <= count; ++i) {
            if (i == count || items[std::size_t(i)].kind == ItemKind::LineBreak) {
                BreakParagraph(items, begin, i, m, maxWidth, pass);
                begin = i + 1;
            }
        }
    }
    // The line box: the tallest face in use, face 0 always (empty lines have its height).
    FontMetrics box = fonts.font(0).Metrics(size);
    std::vector<bool> seen(std::size_t(fonts.fontCount()), false);
    for (const Item& item : items) {
        if (item.kind != ItemKind::Glyph || seen[std::size_t(item.ref.font)]) continue;
        seen[std::size_t(item.ref.font)] = true;
        const FontMetrics f = fonts.font(item.ref.font).Metrics(size);
        box.ascender = std::max(box.ascender, f.ascender);
        box.descender = std::min(box.descender, f.descender);
    }
    pass.ascender = box.ascender;
    pass.lineHeight = box.lineHeight();
    pass.lineAdvance = std::round(pass.lineHeight * style.lineSpacing);
    for (const Line& line : pass.lines) pass.width = std::max(pass.width, line.width);
    if (!pass.lines.empty())
        pass.height = pass.lineHeight + pass.lineAdvance * float(pass.lines.size() - 1);
    return pass;
}

bool Fits(const Pass& pass, const TextStyle& style) {
    return pass.brokenWords == 0 && (style.width <= 0 || pass.width <= style.width + kSlack) &&
           (style.height <= 0 || pass.height <= style.height + kSlack);
}

// The font size used: the style's own, or the best fit (largest fitting size, by bisection).
int ChooseSize(const FontSet& fonts, const std::vector<Item>& items, const TextStyle& style) {
    if (!style.bestFit) return Font::ClampPixelSize(style.fontSize);
    int lo = Font::ClampPixelSize(std::min(style.minSize, style.maxSize));
    int hi = Font::ClampPixelSize(std::max(style.minSize, style.maxSize));
    if (Fits(BreakLines(fonts, items, hi, style), style)) return hi;
    if (!Fits(BreakLines(fonts, items, lo, style), style)) return lo;
    while (hi - lo > 1) {  // lo fits, hi does not
        const int mid = lo + (hi - lo) / 2;
        if (Fits(BreakLines(fonts, items, mid, style), style)) lo = mid; else hi = mid;
    }
    return lo;
}

TextLayoutResult Run(const FontSet& fonts, GlyphAtlas* atlas, std::string_view text, const TextStyle& style) {
    TextLayoutResult result;
    if (fonts.fontCount() == 0) return result;
    const std::vector<Item> items = Itemize(fonts, text);
    const int size = ChooseSize(fonts, items, style);
    const Pass pass = BreakLines(fonts, items, size, style);
    const Measurer m(fonts, size, style.kerning);

    result.fontSize = size;
    result.width = pass.width;
    result.height = pass.height;
    result.lineHeight = pass.lineHeight;
    result.brokenWords = pass.brokenWords;
    for (const Item& item : items)
        if (item.kind == ItemKind::Glyph && item.ref.missing) ++result.missingGlyphs;

    const int column = int(style.alignment) % 3;  // left, center, right
    const int row = int(style.alignment) / 3;     // upper, middle, lower
    const float boxWidth = style.width > 0 ? style.width : pass.width;
    const float boxHeight = style.height > 0 ? style.height : pass.height;
    const float top = std::round(row == 0 ? 0 : (row == 1 ? (boxHeight - pass.height) / 2 : boxHeight - pass.height));

    struct Pending {
        const AtlasGlyph* glyph;
    };
    std::vector<Pending> pending;
    for (std::size_t l = 0; l < pass.lines.size(); ++l) {
        const Line& line = pass.lines[l];
        TextLine out;
        out.width = line.width;
        out.x = std::round(column == 0 ? 0 : (column == 1 ? (boxWidth - line.width) / 2 : boxWidth - line.width));
        out.baseline = top + pass.ascender + pass.lineAdvance * float(l);
        out.firstQuad = int(result.quads.size());
        // The quad of an atlas glyph whose origin is at (x, y) on this line; none for a glyph with no pixels.
        // The distance field was made at its own size: its rectangle and offsets scale to this size.
        const float fieldScale = float(size) / float(Font::kDistanceFieldSize);
        auto addQuad = [&](const AtlasGlyph& g, const Item& item, float x, float y) {
            if (g.rect.empty()) return;
            GlyphQuad q;
            q.x = x + float(g.left) * fieldScale;
            q.y = y - float(g.top) * fieldScale;
            q.width = float(g.rect.width) * fieldScale;
            q.height = float(g.rect.height) * fieldScale;
            q.page = g.page;
            q.codePoint = item.codePoint;
            q.line = int(l);
            if (g.page < 64) result.pageMask |= uint64_t(1) << g.page;
            result.quads.push_back(q);
            pending.push_back({&g});
        };
        if (atlas) {
            float pen = 0;
            int prev = -1;
            for (int i = line.begin; i < line.end; ++i) {
                const Item& item = items[std::size_t(i)];
                if (item.kind == ItemKind::Control) continue;
                const float advance = m.Advance(items, prev, i);
                if (item.run) {
                    Font& font = fonts.font(item.ref.font);
                    float runPen = out.x + pen + UnitsToPixels(font, item.run->lead, size);
                    for (const RunGlyph& rg : item.run->glyphs) {
                        addQuad(atlas->Get(font, rg.glyph), item,
                                std::round(runPen + UnitsToPixels(font, rg.dx, size)),
                                out.baseline - UnitsToPixels(font, rg.dy, size));
                        runPen += RunGlyphAdvance(font, rg, size);
                    }
                    pen += advance;
                    prev = i;
                    continue;
                }
                // Kerning moves this glyph; the advance of the glyph itself comes after it.
                const float kern = advance - fonts.font(item.ref.font).Advance(item.ref.glyph, size);
                if (item.kind == ItemKind::Glyph) {
                    addQuad(atlas->Get(fonts.font(item.ref.font), item.ref.glyph), item,
                            std::round(out.x + pen + kern), out.baseline);
                }
                pen += advance;
                prev = i;
            }
        }
        out.quadCount = int(result.quads.size()) - out.firstQuad;
        result.lines.push_back(out);
    }
    // The uv rects last: packing later glyphs may have grown a page, which moves every normalized uv.
    if (atlas) {
        for (std::size_t i = 0; i < result.quads.size(); ++i) {
            GlyphQuad& q = result.quads[i];
            const AtlasGlyph& g = *pending[i].glyph;
            const AtlasPage& page = atlas->page(g.page);
            q.u0 = float(g.rect.x) / float(page.width);
            q.v0 = float(g.rect.y) / float(page.height);
            q.u1 = float(g.rect.x + g.rect.width) / float(page.width);
            q.v1 = float(g.rect.y + g.rect.height) / float(page.height);
        }
        result.atlasGeneration = atlas->generation();
    }
    return result;
}

}  // namespace

TextLayoutResult TextLayout::Layout(const FontSet& fonts, GlyphAtlas& atlas, std::string_view text,
                                    const TextStyle& style) {
    return Run(fonts, &atlas, text, style);
}

TextLayoutResult TextLayout::Measure(const FontSet& fonts, std::string_view text, const TextStyle& style) {
    return Run(fonts, nullptr, text, style);
}

}  // namespace engine
