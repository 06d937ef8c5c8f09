// Hindi on screen. Each text is drawn twice from the game's fonts at the same size: once as the game draws
// it (the correction, as the labels hold it; then the label's drawing, which restores the source text and
// shapes it with HarfBuzz, glyphs from the distance fields as the text shader draws them), once as HarfBuzz
// renders the source text itself (hb-ft on the same font files and size, FreeType's coverage bitmaps at
// HarfBuzz's positions). The pictures are aligned (a shift of up to two pixels either way) and compared by
// structural similarity over the box that either inks.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <gtest/gtest.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/localization/HindiCorrector.h"
#include "platform/render/Image.h"
#include "platform/ui/text/FontSet.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/ui/text/Utf8.h"

using namespace engine;

namespace {

// The size of the interface's labels on a phone, em pixels.
constexpr int kSize = 40;
constexpr double kMinSimilarity = 0.95;

// Coverage 0..1, rows top to bottom.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<float> pixels;
    Bitmap(int w, int h) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h), 0.f) {}
    float at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    // Draws coverage over what is there, as the interface blends text.
    void Blend(int x, int y, float a) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        float& p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
        p = a + p * (1.f - a);
    }
};

const char* StyleName(FontStyle style) {
    return style == FontStyle::Bold ? "bold" : "regular";
}

std::string FontsDir() {
    return std::string(BRITTLE_CONTENT_DIR) + "/fonts";
}

class Renderer {
public:
    explicit Renderer(FontStyle style) : mStyle(style) {
        std::string error;
        auto set = FontSet::LoadGame(FontsDir(), style, &error);
        EXPECT_TRUE(set) << error;
        if (set) {
            mFonts.emplace(std::move(*set));
            mFonts->SetDecoder(
                [](std::u32string text) { return brittle::HindiCorrector::Restore(std::move(text)); });
        }
        FT_Init_FreeType(&mLibrary);
        const char* suffix = style == FontStyle::Bold ? "-Bold.ttf" : "-Regular.ttf";
        for (const char* family : {"NotoSans", "NotoSansDevanagari"}) {
            FT_Face face = nullptr;
            const std::string path = FontsDir() + "/" + family + suffix;
            EXPECT_EQ(FT_New_Face(mLibrary, path.c_str(), 0, &face), 0) << path;
            FT_Set_Pixel_Sizes(face, 0, kSize);
            hb_font_t* font = hb_ft_font_create_referenced(face);
            hb_ft_font_set_load_flags(font, FT_LOAD_NO_HINTING);
            mFaces.push_back(face);
            FT_Reference_Face(face);
            FT_Done_Face(face);  // the HarfBuzz font holds its own reference
            mShapers.push_back(font);
        }
    }
    ~Renderer() {
        for (hb_font_t* font : mShapers) hb_font_destroy(font);
        for (FT_Face face : mFaces) FT_Done_Face(face);
        FT_Done_FreeType(mLibrary);
    }
    bool ok() const { return mFonts.has_value(); }

    // The game's drawing of a label's (corrected) text: restored, shaped, laid out, glyphs from the atlas.
    // Sets the baseline the reference is drawn on, and counts missing glyphs.
    Bitmap Ours(const std::string& text, float* baseline, int* missing) {
        TextStyle style;
        style.fontSize = kSize;
        style.wrap = false;
        const TextLayoutResult r = TextLayout::Layout(*mFonts, mAtlas, text, style);
        *baseline = r.lines.empty() ? float(kSize) : r.lines[0].baseline;
        *missing = r.missingGlyphs;
        Bitmap out(Width(r.width), int(std::ceil(r.lineHeight)) + 2 * kMargin);
        const float texelsPerPixel = float(Font::kDistanceFieldSize) / float(kSize);
        for (const GlyphQuad& q : r.quads) {
            const AtlasPage& page = mAtlas.page(q.page);
            for (int y = int(std::floor(q.y)); y < int(std::ceil(q.y + q.height)); ++y)
                for (int x = int(std::floor(q.x)); x < int(std::ceil(q.x + q.width)); ++x)
                    out.Blend(x + kMargin, y + kMargin,
                              DistanceFieldCoverage(
                                  page, q.u0 * float(page.width) + (float(x) + 0.5f - q.x) * texelsPerPixel,
                                  q.v0 * float(page.height) + (float(y) + 0.5f - q.y) * texelsPerPixel,
                                  texelsPerPixel));
        }
        return out;
    }

    // The source text as HarfBuzz renders it: runs of the face that draws each code point, shaped at the
    // size, each glyph's outline moved to its exact position (1/64 pixel) and rasterized there.
    Bitmap Shaped(const std::string& text, float baseline, int width, int height) {
        Bitmap out(width, height);
        const std::u32string codes = DecodeUtf8(text);
        long pen = 0;  // 1/64 pixel
        for (std::size_t begin = 0; begin < codes.size();) {
            const int face = mFonts->Lookup(codes[begin]).font;
            std::size_t end = begin + 1;
            while (end < codes.size() && mFonts->Lookup(codes[end]).font == face) ++end;
            hb_buffer_t* buffer = hb_buffer_create();
            hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(codes.data()), int(codes.size()),
                                unsigned(begin), int(end - begin));
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(mShapers[std::size_t(face)], buffer, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
            FT_Face ft = mFaces[std::size_t(face)];
            for (unsigned i = 0; i < count; ++i) {
                const long x = pen + pos[i].x_offset + kMargin * 64;
                const long y = long(std::lround(double(baseline) * 64)) - pos[i].y_offset + kMargin * 64;
                if (FT_Load_Glyph(ft, info[i].codepoint, FT_LOAD_NO_HINTING) == 0 &&
                    ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
                    // The fraction of a pixel goes into the outline; the whole pixels place the bitmap.
                    const long fx = ((x % 64) + 64) % 64, fy = ((y % 64) + 64) % 64;
                    FT_Outline_Translate(&ft->glyph->outline, fx, -fy);
                    if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) == 0) {
                        const FT_Bitmap& b = ft->glyph->bitmap;
                        const int x0 = int((x - fx) / 64) + ft->glyph->bitmap_left;
                        const int y0 = int((y - fy) / 64) - ft->glyph->bitmap_top;
                        for (int row = 0; row < int(b.rows); ++row)
                            for (int col = 0; col < int(b.width); ++col)
                                out.Blend(x0 + col, y0 + row, float(b.buffer[row * b.pitch + col]) / 255.f);
                    }
                }
                pen += pos[i].x_advance;
            }
            hb_buffer_destroy(buffer);
            begin = end;
        }
        return out;
    }

    FontStyle style() const { return mStyle; }

    static constexpr int kMargin = 8;
    static int Width(float layoutWidth) { return int(std::ceil(layoutWidth)) + 2 * kMargin + 2 * kSize; }

private:
    FontStyle mStyle;
    std::optional<FontSet> mFonts;
    GlyphAtlas mAtlas{1024, 4096, 1};
    FT_Library mLibrary = nullptr;
    std::vector<hb_font_t*> mShapers;
    std::vector<FT_Face> mFaces;
};

// Mean structural similarity (Gaussian window of 11 pixels, sigma 1.5, the usual constants for 8-bit
// pictures) over the box either picture inks, grown by the window's radius.
double Similarity(const Bitmap& a, const Bitmap& b) {
    int x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) > 0.f || b.at(x, y) > 0.f) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 < 0) return 1.0;
    constexpr int kRadius = 5;
    x0 = std::max(0, x0 - kRadius), y0 = std::max(0, y0 - kRadius);
    x1 = std::min(a.width - 1, x1 + kRadius), y1 = std::min(a.height - 1, y1 + kRadius);
    double weights[2 * kRadius + 1];
    double total = 0;
    for (int i = -kRadius; i <= kRadius; ++i)
        total += weights[i + kRadius] = std::exp(-(i * i) / (2 * 1.5 * 1.5));
    for (double& w : weights) w /= total;
    const double c1 = std::pow(0.01 * 255, 2), c2 = std::pow(0.03 * 255, 2);
    double sum = 0;
    int windows = 0;
    for (int cy = y0; cy <= y1; ++cy) {
        for (int cx = x0; cx <= x1; ++cx) {
            double ma = 0, mb = 0, aa = 0, bb = 0, ab = 0;
            for (int dy = -kRadius; dy <= kRadius; ++dy) {
                for (int dx = -kRadius; dx <= kRadius; ++dx) {
                    const int x = std::clamp(cx + dx, 0, a.width - 1),
                              y = std::clamp(cy + dy, 0, a.height - 1);
                    const double w = weights[dx + kRadius] * weights[dy + kRadius];
                    const double pa = a.at(x, y) * 255.0, pb = b.at(x, y) * 255.0;
                    ma += w * pa, mb += w * pb, aa += w * pa * pa, bb += w * pb * pb, ab += w * pa * pb;
                }
            }
            const double va = aa - ma * ma, vb = bb - mb * mb, cov = ab - ma * mb;
            sum += ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
            ++windows;
        }
    }
    return sum / windows;
}

void WritePicture(const std::filesystem::path& path, const Bitmap& ours, const Bitmap& shaped) {
    Image image;
    image.width = ours.width;
    image.height = ours.height * 2;
    image.pixels.assign(std::size_t(image.width) * std::size_t(image.height) * 4, 255);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const float a = y < ours.height ? ours.at(x, y) : shaped.at(x, y - ours.height);
            const uint8_t v = uint8_t(std::lround(255.f * (1.f - a)));
            image.Set(x, y, {v, v, v, 255});
        }
    std::string error;
    WritePng(path.string(), image, &error);
}

struct Compared {
    std::string name;
    std::string text;
    double similarity;
    int missing;
};

// The picture moved by whole pixels (what falls off is lost, what comes in is empty).
Bitmap Shifted(const Bitmap& b, int dx, int dy) {
    Bitmap out(b.width, b.height);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const int sx = x - dx, sy = y - dy;
            if (sx >= 0 && sy >= 0 && sx < b.width && sy < b.height)
                out.pixels[std::size_t(y) * std::size_t(b.width) + std::size_t(x)] = b.at(sx, sy);
        }
    return out;
}

Compared Compare(Renderer& r, const std::string& name, const std::string& text) {
    float baseline = 0;
    int missing = 0;
    const Bitmap ours = r.Ours(brittle::HindiCorrector::Correct(text), &baseline, &missing);
    const Bitmap shaped = r.Shaped(text, baseline, ours.width, ours.height);
    // Aligned: the shift that matches best (tried only when the pictures as drawn are not already alike).
    double best = Similarity(ours, shaped);
    for (int dy = -2; dy <= 2 && best < kMinSimilarity; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (dx != 0 || dy != 0) best = std::max(best, Similarity(Shifted(ours, dx, dy), shaped));
    Compared c{name, text, best, missing};
    if (c.similarity < kMinSimilarity || missing > 0) {
        const auto dir = std::filesystem::path(testing::TempDir()) / "hindi";
        std::filesystem::create_directories(dir);
        const auto path = dir / (name + "-" + StyleName(r.style()) + ".png");
        WritePicture(path, ours, shaped);
        std::printf("  ours above, HarfBuzz below: %s\n", path.c_str());
    }
    return c;
}

// Every "hi" text of a string resource, as the resource has it (no-break spaces become spaces, as when the
// game reads it).
std::vector<std::pair<std::string, std::string>> HindiTexts(const char* resource) {
    std::ifstream file(std::string(BRITTLE_SOURCE_DIR) + "/content/resources/" + resource);
    const auto root = nlohmann::ordered_json::parse(file);
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& entry : root["strings"]) {
        if (!entry.contains("hi")) continue;
        std::string text = entry["hi"].get<std::string>();
        for (std::size_t at = text.find("\xC2\xA0"); at != std::string::npos; at = text.find("\xC2\xA0", at))
            text.replace(at, 2, " ");
        texts.emplace_back(entry["key"].get<std::string>(), text);
    }
    return texts;
}

}  // namespace

TEST(HindiDisplay, EveryHindiStringLooksAsShapedText) {
    auto texts = HindiTexts("strings.json");
    const auto gdpr = HindiTexts("strings-gdpr.json");
    texts.insert(texts.end(), gdpr.begin(), gdpr.end());
    ASSERT_GT(texts.size(), 50u);
    std::vector<std::pair<Compared, FontStyle>> all;
    for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) {
        Renderer r(style);
        ASSERT_TRUE(r.ok());
        for (const auto& [key, text] : texts) {
            Compared c = Compare(r, key, text);
            EXPECT_EQ(c.missing, 0) << key << " (" << StyleName(style) << ") shows missing-glyph boxes";
            EXPECT_GE(c.similarity, kMinSimilarity) << key << " (" << StyleName(style) << "): " << text;
            all.emplace_back(std::move(c), style);
        }
    }
    std::sort(all.begin(), all.end(),
              [](const auto& a, const auto& b) { return a.first.similarity < b.first.similarity; });
    std::printf("  The five least similar Hindi strings (structural similarity to HarfBuzz, %d px):\n",
                kSize);
    for (std::size_t i = 0; i < std::min<std::size_t>(5, all.size()); ++i)
        std::printf("    %.4f  %-8s %-40s %s\n", all[i].first.similarity, StyleName(all[i].second),
                    all[i].first.name.c_str(), all[i].first.text.c_str());
}

TEST(HindiDisplay, TheCorrectionsExamplesLookAsShapedText) {
    // The examples of the correction, each as a word would hold it: a half form shows only before a
    // consonant, so half KA stands before YA.
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"tta-tta", "\u091F\u094D\u091F"},
        {"kra", "\u0915\u094D\u0930"},
        {"reph-ka", "\u0930\u094D\u0915"},
        {"kssa", "\u0915\u094D\u0937"},
        {"half-ka", "\u0915\u094D\u092F"},
        {"ddha-nukta", "\u0922\u093C"},
        {"ruu", "\u0930\u0942"},
        {"ki", "\u0915\u093F"},
        {"kii", "\u0915\u0940"},
        {"pi", "\u092A\u093F"},
        {"pi-pi", "\u092A\u093F \u092A\u093F"},
        {"kitaab", "\u0915\u093F\u0924\u093E\u092C"},
        {"print", "\u092A\u094D\u0930\u093F\u0902\u091F"},
        {"tra-ttu-ti", "\u0924\u094D\u0930\u0941\u091F\u093F"},
        {"hindi", "\u0939\u093F\u0928\u094D\u0926\u0940"},
    };
    Renderer r(FontStyle::Regular);
    ASSERT_TRUE(r.ok());
    std::printf("  %-12s %-10s %s\n", "example", "similarity", "text");
    for (const Case& c : cases) {
        const Compared result = Compare(r, c.name, c.text);
        std::printf("  %-12s %-10.4f %s\n", c.name, result.similarity, c.text.c_str());
        EXPECT_EQ(result.missing, 0) << c.name;
        EXPECT_GE(result.similarity, kMinSimilarity) << c.name;
    }
}

// The word list: every word drawn as the game draws it (from its correction) against HarfBuzz's rendering of
// the word itself. Words where the correction's own order is wrong (its sign I swap lands beside a reph or
// half-form glyph: the sign I no longer stands before its whole cluster) are listed: there the drawing
// relies on restoring the source text.
TEST(HindiDisplay, CommonWordsLookAsHarfBuzzShapesThem) {
    std::ifstream file(std::string(BRITTLE_SOURCE_DIR) + "/tests/game/localization/HindiWords.txt");
    std::vector<std::string> words;
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line[0] != '#') words.push_back(line);
    ASSERT_GE(words.size(), 300u);
    Renderer r(FontStyle::Regular);
    ASSERT_TRUE(r.ok());
    std::vector<std::string> misordered;
    double worst = 1;
    std::string worstWord;
    for (const std::string& word : words) {
        const Compared c = Compare(r, "word-" + std::to_string(&word - words.data()), word);
        EXPECT_EQ(c.missing, 0) << word;
        EXPECT_GE(c.similarity, kMinSimilarity) << word;
        if (c.similarity < worst) worst = c.similarity, worstWord = word;
        const std::u32string corrected = brittle::HindiCorrector::Correct(DecodeUtf8(word));
        for (std::size_t i = 0; i + 1 < corrected.size(); ++i) {
            const char32_t next = corrected[i + 1];
            const bool beside = (i > 0 && corrected[i - 1] >= 0xF000 && corrected[i - 1] <= 0xF633) ||
                                (next >= 0xF000 && next <= 0xF633) || next == 0x094D;
            if (corrected[i] == 0x093F && beside) {
                misordered.push_back(word);
                break;
            }
        }
    }
    std::printf("  %zu words; least similar %.4f (%s)\n", words.size(), worst, worstWord.c_str());
    std::printf("  the correction's sign I beside a reph or half form (drawn from the restored source):");
    for (const std::string& w : misordered) std::printf(" %s", w.c_str());
    std::printf("\n");
}
