// Corrected Hindi on screen. Each text is drawn twice from the game's fonts at the same size: once as the
// game draws it (the correction, then our text layout, which draws the private-use codes from the glyph runs
// the build resolved), once as a shaping engine would (the uncorrected text shaped by HarfBuzz, run by run of
// the face that draws it, each advance rounded to whole pixels as our layout rounds FreeType's). Both are
// composited on the CPU from the same FreeType bitmaps and compared by structural similarity over the box
// that either inks.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <hb-ft.h>
#include <hb.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/localization/HindiCorrector.h"
#include "game/localization/HindiGsubTable.h"
#include "platform/render/Image.h"
#include "platform/ui/text/FontSet.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/ui/text/Utf8.h"
#include "tests/TempFolder.h"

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
        if (set) mFonts.emplace(std::move(*set));
        FT_Init_FreeType(&mLibrary);
        const char* suffix = style == FontStyle::Bold ? "-Bold.ttf" : "-Regular.ttf";
        for (const char* family : {"NotoSans", "NotoSansDevanagari"}) {
            FT_Face face = nullptr;
            const std::string path = FontsDir() + "/" + family + suffix;
            EXPECT_EQ(FT_New_Face(mLibrary, path.c_str(), 0, &face), 0) << path;
            FT_Set_Pixel_Sizes(face, 0, kSize);
            hb_font_t* font = hb_ft_font_create_referenced(face);
            hb_ft_font_set_load_flags(font, FT_LOAD_TARGET_LIGHT);
            FT_Done_Face(face);  // the HarfBuzz font holds its own reference
            mShapers.push_back(font);
        }
    }
    ~Renderer() {
        for (hb_font_t* font : mShapers) hb_font_destroy(font);
        FT_Done_FreeType(mLibrary);
    }
    bool ok() const { return mFonts.has_value(); }

    // The game's drawing of a text: correction, layout, glyphs from the atlas. Sets the baseline the
    // reference is drawn on, and counts missing glyphs.
    Bitmap Ours(const std::string& text, float* baseline, int* missing) {
        TextStyle style;
        style.fontSize = kSize;
        style.wrap = false;
        const TextLayoutResult r =
            TextLayout::Layout(*mFonts, mAtlas, brittle::HindiCorrector::Correct(text), style);
        *baseline = r.lines.empty() ? float(kSize) : r.lines[0].baseline;
        *missing = r.missingGlyphs;
        Bitmap out(Width(r.width), int(std::ceil(r.lineHeight)) + 2 * kMargin);
        for (const GlyphQuad& q : r.quads) {
            const AtlasPage& page = mAtlas.page(q.page);
            const int sx = int(std::lround(q.u0 * float(page.width))),
                      sy = int(std::lround(q.v0 * float(page.height)));
            for (int y = 0; y < int(q.height); ++y)
                for (int x = 0; x < int(q.width); ++x)
                    out.Blend(int(q.x) + x + kMargin, int(q.y) + y + kMargin,
                              float(page.pixels[std::size_t(sy + y) * std::size_t(page.width) +
                                                std::size_t(sx + x)]) /
                                  255.f);
        }
        return out;
    }

    // The same text shaped by HarfBuzz, uncorrected: runs of the face that draws each code point.
    Bitmap Shaped(const std::string& text, float baseline, int width, int height) {
        Bitmap out(width, height);
        const std::u32string codes = DecodeUtf8(text);
        // Whole pixels: each advance is rounded as our layout rounds it (FreeType's hinted advances), so the
        // two pictures share one pixel grid and differ only where the shaping differs.
        int pen = 0;
        for (std::size_t begin = 0; begin < codes.size();) {
            const int face = mFonts->Lookup(codes[begin]).font;
            std::size_t end = begin + 1;
            while (end < codes.size() && mFonts->Lookup(codes[end]).font == face) ++end;
            hb_buffer_t* buffer = hb_buffer_create();
            hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(codes.data() + begin),
                                int(end - begin), 0, -1);
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(mShapers[std::size_t(face)], buffer, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
            for (unsigned i = 0; i < count; ++i) {
                const GlyphBitmap g = mFonts->font(face).Rasterize(info[i].codepoint, kSize);
                const int x0 = pen + int(std::lround(double(pos[i].x_offset) / 64.0)) + g.left + kMargin;
                const int y0 =
                    int(baseline) - int(std::lround(double(pos[i].y_offset) / 64.0)) - g.top + kMargin;
                for (int y = 0; y < g.height; ++y)
                    for (int x = 0; x < g.width; ++x)
                        out.Blend(x0 + x, y0 + y, float(g.pixels[std::size_t(y * g.width + x)]) / 255.f);
                pen += int(std::lround(double(pos[i].x_advance) / 64.0));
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

Compared Compare(Renderer& r, const std::string& name, const std::string& text) {
    float baseline = 0;
    int missing = 0;
    const Bitmap ours = r.Ours(text, &baseline, &missing);
    const Bitmap shaped = r.Shaped(text, baseline, ours.width, ours.height);
    Compared c{name, text, Similarity(ours, shaped), missing};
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

TEST(HindiDisplay, TheShippedGlyphRunsDrawEveryCodeOfTheCorrection) {
    for (const char* face : {"NotoSansDevanagari-Regular", "NotoSansDevanagari-Bold"}) {
        std::string error;
        const auto table = GlyphRunTable::Load(FontsDir() + "/" + face + ".glyphruns.json", &error);
        ASSERT_TRUE(table) << error;
        for (const brittle::HindiGlyph& glyph : brittle::HindiGlyphs())
            EXPECT_TRUE(table->Covers(glyph.code)) << face << " " << std::hex << uint32_t(glyph.code);
        for (const brittle::GSUB& pair : brittle::HindiGsubTable()) {
            for (char32_t c : pair.dest) {
                if (c >= 0xE000 && c <= 0xF8FF) {
                    EXPECT_TRUE(table->Covers(c)) << face << " " << std::hex << uint32_t(c);
                }
            }
        }
    }
}

TEST(HindiDisplay, TheGlyphRunToolStopsOnAFontThatCannotDrawTheCorrection) {
    // Noto Sans has no Devanagari: the tool must fail, with one line naming the first code it cannot resolve.
    const brittle::test::TempFolder folder("brittle-glyphruns-");
    const std::filesystem::path& dir = folder.path();
    const auto out = dir / "latin.glyphruns.json";
    const std::string command = std::string(BRITTLE_GLYPHRUNS_PATH) + " " + BRITTLE_NOTO_DIR +
                                "/NotoSans-Regular.ttf " + out.string() + " 2>" +
                                (dir / "stderr.txt").string();
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    std::ifstream in(dir / "stderr.txt");
    std::stringstream err;
    err << in.rdbuf();
    EXPECT_EQ(err.str(),
              "brittle_glyphruns: U+F5A2 (pair 1) cannot be resolved: the font has no glyph for part of "
              "U+091F U+094D "
              "U+091F\n");
    EXPECT_FALSE(std::filesystem::exists(out));
}
