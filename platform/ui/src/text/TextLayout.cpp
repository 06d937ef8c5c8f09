#include "platform/ui/text/TextLayout.h"

#include <hb.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "TextBreaks.h"
#include "platform/core/Log.h"
#include "platform/ui/text/Utf8.h"

namespace engine {

namespace {

// Width comparisons allow this much, so a line measured exactly at the width is not wrapped by rounding.
constexpr float kSlack = 0.01f;

std::atomic<uint64_t> gShapeCount{0};

// A grapheme cluster as drawn: its code points and glyphs, and its advance at the layout's size.
struct Cluster {
    std::size_t cpBegin, cpEnd;
    std::size_t glyphBegin, glyphEnd;
    float advance;
    bool space;
    bool breakAfter;  // a line may end after it
};

struct Line {
    std::size_t begin = 0, end = 0;  // clusters [begin, end), trailing spaces excluded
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
    int orphans = 0;
    int paragraphs = 0;
};

float Scale(const FontSet& fonts, int font, int size) {
    return float(size) / float(fonts.font(font).unitsPerEm());
}

// The clusters of the text at a size, and where paragraphs end (the cluster index after each).
void MakeClusters(const FontSet& fonts, const ShapedText& shaped, int size, std::vector<Cluster>& clusters,
                  std::vector<std::size_t>& paragraphEnds) {
    const std::vector<ShapedGlyph>& glyphs = shaped.glyphs;
    std::size_t g = 0;
    std::size_t cp = 0;
    const std::size_t n = shaped.text.size();
    while (cp < n) {
        if (shaped.text[cp] == '\n') {
            paragraphEnds.push_back(clusters.size());
            ++cp;
            continue;
        }
        Cluster c{cp, cp + 1, g, g, 0, shaped.text[cp] == ' ', false};
        while (g < glyphs.size() && glyphs[g].cluster <= cp) {
            c.advance += float(glyphs[g].advance) * Scale(fonts, glyphs[g].font, size);
            ++g;
        }
        c.glyphEnd = g;
        // The cluster runs to the next glyph's cluster (or a line break, or the end).
        std::size_t next = g < glyphs.size() ? glyphs[g].cluster : n;
        for (std::size_t k = cp + 1; k < next && k < n; ++k) {
            if (shaped.text[k] == '\n') {
                next = k;
                break;
            }
        }
        c.cpEnd = std::max(cp + 1, next);
        c.breakAfter = shaped.breaks[c.cpEnd - 1] == LINEBREAK_ALLOWBREAK;
        clusters.push_back(c);
        cp = c.cpEnd;
    }
    paragraphEnds.push_back(clusters.size());
}

float Width(const std::vector<Cluster>& clusters, std::size_t begin, std::size_t end) {
    float w = 0;
    for (std::size_t i = begin; i < end; ++i) w += clusters[i].advance;
    return w;
}

// Breaks one paragraph [begin, end) into lines of at most maxWidth (<= 0: none).
void BreakParagraph(const std::vector<Cluster>& clusters, std::size_t begin, std::size_t end, float maxWidth,
                    Pass& pass) {
    ++pass.paragraphs;
    if (begin == end) {
        pass.lines.push_back({begin, begin, 0});
        return;
    }
    std::size_t start = begin;
    const std::size_t firstLine = pass.lines.size();
    while (start < end) {
        float pen = 0;
        std::size_t contentEnd = start;  // after the last non-space cluster placed on this line
        std::size_t lastBreak = start;   // after the last cluster a line may end with, on this line
        std::size_t i = start;
        bool full = false;
        for (; i < end; ++i) {
            const Cluster& c = clusters[i];
            if (!c.space && maxWidth > 0 && contentEnd > start && pen + c.advance > maxWidth + kSlack) {
                full = true;
                break;
            }
            pen += c.advance;
            if (!c.space) contentEnd = i + 1;
            if (c.breakAfter && i + 1 < end) lastBreak = i + 1;
        }
        std::size_t next = end;
        std::size_t lineEnd = contentEnd;
        if (full) {
            if (lastBreak > start) {
                next = lastBreak;
                lineEnd = lastBreak;
            } else {
                next = i;  // a word wider than the line: broken before this cluster
                lineEnd = i;
                ++pass.brokenWords;
            }
            while (lineEnd > start && clusters[lineEnd - 1].space) --lineEnd;
            while (next < end && clusters[next].space) ++next;
        } else if (contentEnd == start) {
            lineEnd = end;  // a paragraph of spaces only keeps them (they may be meant as indentation)
        }
        pass.lines.push_back({start, lineEnd, Width(clusters, start, lineEnd)});
        start = next;
    }
    // An orphan: the last of two or more lines holds one word narrower than a third of the width.
    if (maxWidth > 0 && pass.lines.size() - firstLine >= 2) {
        const Line& last = pass.lines.back();
        bool oneWord = true;
        for (std::size_t k = last.begin; k < last.end; ++k)
            if (clusters[k].space) oneWord = false;
        if (oneWord && last.width < maxWidth / 3) ++pass.orphans;
    }
}

Pass BreakLines(const FontSet& fonts, const ShapedText& shaped, int size, const TextStyle& style, bool wrap,
                std::vector<Cluster>* keep = nullptr) {
    Pass pass;
    std::vector<Cluster> clusters;
    std::vector<std::size_t> paragraphEnds;
    MakeClusters(fonts, shaped, size, clusters, paragraphEnds);
    const float maxWidth = wrap ? style.width : 0;
    if (!shaped.text.empty()) {
        std::size_t begin = 0;
        for (std::size_t end : paragraphEnds) {
            BreakParagraph(clusters, begin, end, maxWidth, pass);
            begin = end;
        }
    }
    // The line box: the tallest face in use, face 0 always (empty lines have its height).
    FontMetrics box = fonts.font(0).Metrics(size);
    std::vector<bool> seen(std::size_t(fonts.fontCount()), false);
    for (const ShapedGlyph& g : shaped.glyphs) {
        if (seen[std::size_t(g.font)]) continue;
        seen[std::size_t(g.font)] = true;
        const FontMetrics f = fonts.font(g.font).Metrics(size);
        box.ascender = std::max(box.ascender, f.ascender);
        box.descender = std::min(box.descender, f.descender);
    }
    pass.ascender = box.ascender;
    pass.lineHeight = box.lineHeight();
    pass.lineAdvance = std::round(pass.lineHeight * style.lineSpacing);
    for (const Line& line : pass.lines) pass.width = std::max(pass.width, line.width);
    if (!pass.lines.empty()) pass.height = pass.lineHeight + pass.lineAdvance * float(pass.lines.size() - 1);
    if (keep) *keep = std::move(clusters);
    return pass;
}

bool Fits(const Pass& pass, const TextStyle& style) {
    return pass.brokenWords == 0 && (style.width <= 0 || pass.width <= style.width + kSlack) &&
           (style.height <= 0 || pass.height <= style.height + kSlack);
}

// The largest size in [lo, hi] for which `good` holds, given that it is monotone (holds below some size);
// 0 when it holds for none.
template <class Good>
int LargestSize(int lo, int hi, Good good) {
    if (lo > hi) return 0;
    if (good(hi)) return hi;
    if (!good(lo)) return 0;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (good(mid))
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

// The font size used (see the header's rules).
int ChooseSize(const FontSet& fonts, const ShapedText& shaped, const TextStyle& style) {
    const bool wrap = style.wrap && style.width > 0;
    auto pass = [&](int size) { return BreakLines(fonts, shaped, size, style, wrap); };
    auto oneLine = [&](int size) {
        const Pass p = pass(size);
        return Fits(p, style) && int(p.lines.size()) == p.paragraphs;
    };
    int size = Font::ClampPixelSize(style.fontSize);
    if (style.bestFit) {
        const int lo = Font::ClampPixelSize(std::min(style.minSize, style.maxSize));
        const int hi = Font::ClampPixelSize(std::max(style.minSize, style.maxSize));
        const int fitting = LargestSize(lo, hi, [&](int s) { return Fits(pass(s), style); });
        size = fitting > 0 ? fitting : lo;
        if (wrap && fitting > 0 && !oneLine(size)) {
            const float share = style.oneLineShare > 0 ? style.oneLineShare : TextLayout::kOneLineShare;
            const int single = LargestSize(std::max(lo, int(std::ceil(float(hi) * share))), size, oneLine);
            if (single > 0) size = single;
        }
    } else if (wrap && style.oneLineShare > 0 && !oneLine(size)) {
        const int single = LargestSize(int(std::ceil(float(size) * style.oneLineShare)), size, oneLine);
        if (single > 0) size = single;
    }
    if (wrap && style.orphanShare > 0 && style.orphanShare < 1) {
        const Pass at = pass(size);
        if (at.orphans > 0) {
            // Smaller sizes are not monotone here (a smaller size may wrap elsewhere): walk down to the
            // share.
            const int floor = std::max(1, int(std::ceil(float(size) * style.orphanShare)));
            for (int s = size - 1; s >= floor; --s) {
                const Pass p = pass(s);
                if (p.orphans < at.orphans && p.brokenWords == 0 &&
                    (style.height <= 0 || p.height <= style.height + kSlack)) {
                    size = s;
                    break;
                }
            }
        }
    }
    return size;
}

TextLayoutResult Run(const FontSet& fonts, GlyphAtlas* atlas, const ShapedText& shaped,
                     const TextStyle& style) {
    TextLayoutResult result;
    if (fonts.fontCount() == 0) return result;
    const int size = ChooseSize(fonts, shaped, style);
    std::vector<Cluster> clusters;
    const Pass pass = BreakLines(fonts, shaped, size, style, style.wrap && style.width > 0, &clusters);

    result.fontSize = size;
    result.width = pass.width;
    result.height = pass.height;
    result.lineHeight = pass.lineHeight;
    result.brokenWords = pass.brokenWords;
    result.orphans = pass.orphans;
    result.missingGlyphs = shaped.missingGlyphs;

    const int column = int(style.alignment) % 3;  // left, center, right
    const int row = int(style.alignment) / 3;     // upper, middle, lower
    const float boxWidth = style.width > 0 ? style.width : pass.width;
    const float boxHeight = style.height > 0 ? style.height : pass.height;
    const float top =
        std::round(row == 0 ? 0 : (row == 1 ? (boxHeight - pass.height) / 2 : boxHeight - pass.height));

    std::vector<const AtlasGlyph*> pending;
    const float fieldScale = float(size) / float(Font::kDistanceFieldSize);
    for (std::size_t l = 0; l < pass.lines.size(); ++l) {
        const Line& line = pass.lines[l];
        TextLine out;
        out.width = line.width;
        out.x =
            std::round(column == 0 ? 0 : (column == 1 ? (boxWidth - line.width) / 2 : boxWidth - line.width));
        out.baseline = top + pass.ascender + pass.lineAdvance * float(l);
        out.firstQuad = int(result.quads.size());
        if (atlas) {
            float pen = out.x;
            for (std::size_t c = line.begin; c < line.end; ++c) {
                const Cluster& cluster = clusters[c];
                for (std::size_t gi = cluster.glyphBegin; gi < cluster.glyphEnd; ++gi) {
                    const ShapedGlyph& sg = shaped.glyphs[gi];
                    const float scale = Scale(fonts, sg.font, size);
                    // The distance field was made at its own size: its rectangle and offsets scale to this
                    // one.
                    const AtlasGlyph& g = atlas->Get(fonts.font(sg.font), sg.glyph);
                    if (!g.rect.empty()) {
                        GlyphQuad q;
                        q.x = pen + float(sg.dx) * scale + float(g.left) * fieldScale;
                        q.y = out.baseline - float(sg.dy) * scale - float(g.top) * fieldScale;
                        q.width = float(g.rect.width) * fieldScale;
                        q.height = float(g.rect.height) * fieldScale;
                        q.page = g.page;
                        q.codePoint = shaped.text[cluster.cpBegin];
                        q.line = int(l);
                        if (g.page < 64) result.pageMask |= uint64_t(1) << g.page;
                        result.quads.push_back(q);
                        pending.push_back(&g);
                    }
                    pen += float(sg.advance) * scale;
                }
            }
        }
        out.quadCount = int(result.quads.size()) - out.firstQuad;
        result.lines.push_back(out);
    }
    // The uv rects last: packing later glyphs may have grown a page, which moves every normalized uv.
    if (atlas) {
        for (std::size_t i = 0; i < result.quads.size(); ++i) {
            GlyphQuad& q = result.quads[i];
            const AtlasGlyph& g = *pending[i];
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

ShapedText TextLayout::Shape(const FontSet& fonts, std::string_view utf8, bool kerning) {
    ++gShapeCount;
    ShapedText out;
    out.text = textbreaks::Clean(fonts.Decode(DecodeUtf8(utf8)));
    out.breaks = textbreaks::Breaks(out.text);
    if (fonts.fontCount() == 0) return out;
    const std::u32string& text = out.text;
    // Runs of one face: a code point's own face, a mark's that of what it sits on.
    std::vector<int> face(text.size(), 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const GlyphRef ref = fonts.Lookup(text[i]);
        if (ref.missing && text[i] != '\n') ++out.missingGlyphs;
        face[i] = ref.missing ? 0 : ref.font;
        if (i > 0 && text[i - 1] != '\n' && textbreaks::IsMark(text[i]) &&
            (ref.missing || fonts.font(face[i - 1]).GlyphIndex(text[i]) != 0))
            face[i] = face[i - 1];
    }
    for (std::size_t begin = 0; begin < text.size();) {
        if (text[begin] == '\n') {
            ++begin;
            continue;
        }
        std::size_t end = begin + 1;
        while (end < text.size() && text[end] != '\n' && face[end] == face[begin]) ++end;
        const std::size_t first = out.glyphs.size();
        // Each paragraph shaped apart: context never crosses a line break.
        std::size_t paragraphBegin = begin, paragraphEnd = end;
        while (paragraphBegin > 0 && text[paragraphBegin - 1] != '\n') --paragraphBegin;
        while (paragraphEnd < text.size() && text[paragraphEnd] != '\n') ++paragraphEnd;
        fonts.font(face[begin])
            .Shape(std::u32string_view(text).substr(paragraphBegin, paragraphEnd - paragraphBegin),
                   begin - paragraphBegin, end - paragraphBegin, kerning, out.glyphs);
        for (std::size_t g = first; g < out.glyphs.size(); ++g) {
            out.glyphs[g].font = face[begin];
            out.glyphs[g].cluster += uint32_t(paragraphBegin);
        }
        begin = end;
    }
    return out;
}

TextLayoutResult TextLayout::Layout(const FontSet& fonts, GlyphAtlas& atlas, const ShapedText& shaped,
                                    const TextStyle& style) {
    return Run(fonts, &atlas, shaped, style);
}

TextLayoutResult TextLayout::Measure(const FontSet& fonts, const ShapedText& shaped, const TextStyle& style) {
    return Run(fonts, nullptr, shaped, style);
}

TextLayoutResult TextLayout::Layout(const FontSet& fonts, GlyphAtlas& atlas, std::string_view text,
                                    const TextStyle& style) {
    return Run(fonts, &atlas, Shape(fonts, text, style.kerning), style);
}

TextLayoutResult TextLayout::Measure(const FontSet& fonts, std::string_view text, const TextStyle& style) {
    return Run(fonts, nullptr, Shape(fonts, text, style.kerning), style);
}

uint64_t TextLayout::shapeCount() {
    return gShapeCount;
}

}  // namespace engine
