#include "platform/ui/text/Font.h"

#include <ft2build.h>

#include "platform/core/Log.h"
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <unordered_map>

namespace engine {

namespace {

std::atomic<uint32_t> gNextFontId{1};

// Light hinting: vertical snapping only, which keeps the shapes of the Noto faces and sharp baselines.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT;

uint64_t SizeKey(uint32_t glyph, int pixelSize) {
    return (uint64_t(pixelSize) << 32) | glyph;
}

}  // namespace

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The file's bytes: FreeType reads the face from this memory for as long as the face lives.
    std::vector<uint8_t> data;
    // HarfBuzz's view of the same bytes, unscaled: positions come out in font units.
    hb_font_t* shaper = nullptr;
    hb_buffer_t* buffer = nullptr;
    int currentSize = 0;
    std::unordered_map<uint64_t, float> advances;

    ~Impl() {
        if (buffer) hb_buffer_destroy(buffer);
        if (shaper) hb_font_destroy(shaper);
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

Font::Font(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)), mId(gNextFontId++) {
    FT_Face face = mImpl->face;
    mName = face->family_name ? face->family_name : "";
    if (face->style_name && std::strcmp(face->style_name, "Regular") != 0) {
        mName += " ";
        mName += face->style_name;
    }
}

Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Font> {
        if (error) *error = "font " + path + ": " + why;
        return nullptr;
    };
    std::ifstream file(path, std::ios::binary);
    if (!file) return fail("cannot be opened");
    auto impl = std::make_unique<Impl>();
    impl->data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (impl->data.empty()) return fail("is empty");
    if (FT_Init_FreeType(&impl->library) != 0) return fail("FreeType could not start");
    if (FT_New_Memory_Face(impl->library, impl->data.data(), FT_Long(impl->data.size()), 0, &impl->face) != 0)
        return fail("is not a font FreeType can read");
    if (!FT_IS_SCALABLE(impl->face)) return fail("has no scalable outlines");
    if (FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE) != 0) return fail("has no Unicode character map");

    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(impl->data.data()),
                                     unsigned(impl->data.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* hbFace = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    impl->shaper = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    hb_ot_font_set_funcs(impl->shaper);
    impl->buffer = hb_buffer_create();
    if (!hb_buffer_allocation_successful(impl->buffer)) return fail("HarfBuzz could not start");
    return std::unique_ptr<Font>(new Font(std::move(impl)));
}

int Font::ClampPixelSize(int pixelSize) {
    return std::clamp(pixelSize, 1, kMaxPixelSize);
}

bool Font::SetSize(int pixelSize) {
    if (mImpl->currentSize == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(mImpl->face, 0, FT_UInt(pixelSize)) != 0) return false;
    mImpl->currentSize = pixelSize;
    return true;
}

uint32_t Font::GlyphIndex(char32_t codePoint) const {
    return FT_Get_Char_Index(mImpl->face, FT_ULong(codePoint));
}

int Font::glyphCount() const {
    return int(mImpl->face->num_glyphs);
}

int Font::unitsPerEm() const {
    return int(mImpl->face->units_per_EM);
}

FontMetrics Font::Metrics(int pixelSize) const {
    // From the design units, so the line box does not depend on hinting and scales smoothly for best fit.
    const FT_Face face = mImpl->face;
    const float scale = float(ClampPixelSize(pixelSize)) / float(face->units_per_EM);
    return {std::ceil(face->ascender * scale), std::floor(face->descender * scale)};
}

float Font::Advance(uint32_t glyph, int pixelSize) {
    pixelSize = ClampPixelSize(pixelSize);
    const uint64_t key = SizeKey(glyph, pixelSize);
    if (auto it = mImpl->advances.find(key); it != mImpl->advances.end()) return it->second;
    float advance = 0;
    if (SetSize(pixelSize) && FT_Load_Glyph(mImpl->face, glyph, kLoadFlags) == 0)
        advance = float(mImpl->face->glyph->advance.x) / 64.f;
    mImpl->advances.emplace(key, advance);
    return advance;
}

void Font::Shape(std::u32string_view text, std::size_t begin, std::size_t end, bool kerning,
                 std::vector<ShapedGlyph>& out) const {
    if (begin >= end || end > text.size()) return;
    hb_buffer_t* buffer = mImpl->buffer;
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), int(text.size()),
                        unsigned(begin), int(end - begin));
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer);
    // Marks without a base are drawn on the dotted circle, as every shaper shows them.
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_GRAPHEMES);
    const hb_feature_t noKerning{HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START,
                                 HB_FEATURE_GLOBAL_END};
    hb_shape(mImpl->shaper, buffer, kerning ? nullptr : &noKerning, kerning ? 0 : 1);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    for (unsigned i = 0; i < count; ++i)
        out.push_back(
            {info[i].codepoint, pos[i].x_advance, pos[i].x_offset, pos[i].y_offset, info[i].cluster, 0});
}

namespace {

// Copies a rendered 8-bit bitmap out of the glyph slot, rows top to bottom.
GlyphBitmap CopyBitmap(FT_GlyphSlot slot) {
    GlyphBitmap out;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return out;
    out.width = int(bitmap.width);
    out.height = int(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.pixels.resize(std::size_t(out.width) * std::size_t(out.height));
    for (int y = 0; y < out.height; ++y) {
        const uint8_t* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
        if (bitmap.pitch < 0) row = bitmap.buffer + std::ptrdiff_t(out.height - 1 - y) * -bitmap.pitch;
        std::memcpy(out.pixels.data() + std::size_t(y) * std::size_t(out.width), row, std::size_t(out.width));
    }
    return out;
}

}  // namespace

GlyphBitmap Font::Rasterize(uint32_t glyph, int pixelSize) {
    pixelSize = ClampPixelSize(pixelSize);
    if (!SetSize(pixelSize) || FT_Load_Glyph(mImpl->face, glyph, kLoadFlags) != 0) return {};
    FT_GlyphSlot slot = mImpl->face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) {
        Log::Warning("Font {}: glyph {} could not be rendered at {} px", mName, glyph, pixelSize);
        return {};
    }
    return CopyBitmap(slot);
}

namespace {

// One dimension of the exact squared Euclidean distance transform (Felzenszwalb and Huttenlocher): f holds
// squared distances along a line of n samples `stride` apart, replaced in place by the lower envelope of
// the parabolas rooted at each sample. v, z and d are scratch of n, n + 1 and n entries.
void DistanceTransform1D(float* f, int n, int stride, std::vector<int>& v, std::vector<float>& z,
                         std::vector<float>& d) {
    constexpr float kInf = 1e20f;
    v[0] = 0;
    z[0] = -kInf;
    z[1] = kInf;
    int k = 0;
    for (int q = 1; q < n; ++q) {
        const float fq = f[q * stride];
        float s;
        while (true) {
            const int r = v[std::size_t(k)];
            s = ((fq + float(q) * float(q)) - (f[r * stride] + float(r) * float(r))) / float(2 * (q - r));
            if (s > z[std::size_t(k)] || k == 0) break;
            --k;
        }
        if (s <= z[std::size_t(k)]) {  // k == 0 and the new parabola is lower everywhere
            v[0] = q;
            z[0] = -kInf;
            z[1] = kInf;
            continue;
        }
        ++k;
        v[std::size_t(k)] = q;
        z[std::size_t(k)] = s;
        z[std::size_t(k) + 1] = kInf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[std::size_t(k) + 1] < float(q)) ++k;
        const int r = v[std::size_t(k)];
        d[std::size_t(q)] = float(q - r) * float(q - r) + f[r * stride];
    }
    for (int q = 0; q < n; ++q) f[q * stride] = d[std::size_t(q)];
}

void DistanceTransform2D(std::vector<float>& grid, int width, int height) {
    const int n = std::max(width, height);
    std::vector<int> v(std::size_t(n) + 1);
    std::vector<float> z(std::size_t(n) + 2), d(std::size_t(n) + 1);
    for (int x = 0; x < width; ++x) DistanceTransform1D(grid.data() + x, height, width, v, z, d);
    for (int y = 0; y < height; ++y)
        DistanceTransform1D(grid.data() + std::size_t(y) * std::size_t(width), width, 1, v, z, d);
}

}  // namespace

// The field from FreeType's anti-aliased bitmap of the unhinted outline at kDistanceFieldSize: each pixel's
// coverage places the outline within it (half covered: on the outline), and exact distance transforms of the
// outside and the inside give the distance to it. FreeType's own "sdf" renderer gives the same field from
// the outline itself, but at 3-4 ms a glyph against well under a millisecond here: a window's first frame
// would wait for it.
GlyphBitmap Font::RasterizeDistanceField(uint32_t glyph) {
    if (!SetSize(kDistanceFieldSize) || FT_Load_Glyph(mImpl->face, glyph, FT_LOAD_NO_HINTING) != 0) return {};
    FT_GlyphSlot slot = mImpl->face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points == 0) return {};  // a space
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        Log::Warning("Font {}: glyph {} has no distance field", mName, glyph);
        return {};
    }
    const GlyphBitmap coverage = CopyBitmap(slot);
    if (coverage.pixels.empty()) return {};
    constexpr int s = kDistanceFieldSpread;
    GlyphBitmap out;
    out.width = coverage.width + 2 * s;
    out.height = coverage.height + 2 * s;
    out.left = coverage.left - s;
    out.top = coverage.top + s;
    const std::size_t count = std::size_t(out.width) * std::size_t(out.height);
    constexpr float kInf = 1e20f;
    std::vector<float> outside(count, kInf), inside(count, 0.0f);
    for (int y = 0; y < coverage.height; ++y) {
        for (int x = 0; x < coverage.width; ++x) {
            const float a = float(coverage.pixels[std::size_t(y * coverage.width + x)]) / 255.0f;
            const std::size_t i = std::size_t(y + s) * std::size_t(out.width) + std::size_t(x + s);
            if (a >= 1.0f) {
                outside[i] = 0;
                inside[i] = kInf;
            } else if (a > 0.0f) {
                const float d = 0.5f - a;
                outside[i] = d > 0 ? d * d : 0;
                inside[i] = d < 0 ? d * d : 0;
            }
        }
    }
    DistanceTransform2D(outside, out.width, out.height);
    DistanceTransform2D(inside, out.width, out.height);
    out.pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const float distance = std::sqrt(outside[i]) - std::sqrt(inside[i]);  // pixels, positive outside
        out.pixels[i] = uint8_t(std::clamp(std::lround(128.0f - distance * 128.0f / float(s)), 0L, 255L));
    }
    return out;
}

}  // namespace engine
