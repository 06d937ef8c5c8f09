/*
 * Reads a font file through FreeType and answers for its glyphs: indices, advances, kerning, grey
 * coverage bitmaps and distance fields. Each font owns its own FreeType library and a single face,
 * whose current pixel size and glyph slot are shared by the methods that load glyphs. Such a
 * method sets the size first, then loads, and takes what it needs from the slot before the next
 * load overwrites it. Advances and kerning are cached beside the face, so even a lookup may change
 * state, and calls on one font must not overlap.
 */
#include "platform/ui/text/Font.h"

#include "platform/core/Log.h"
#include "platform/ui/text/GposKerning.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H
#include FT_MODULE_H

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

// The size fills the high 32 bits and the glyph the low ones: glyph 36 at 16 px is (16 << 32) |
// 36, so no two pairs collide.
uint64_t SizeKey(uint32_t glyph, int pixelSize) { return (uint64_t(pixelSize) << 32) | glyph; }

}  // namespace

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The file's bytes: FreeType reads the face from this memory for as long as the face lives.
    std::vector<uint8_t> data;
    std::optional<GposKerning> gpos;
    // 0 until the first SetSize, which no clamped size equals, so the first request does reach
    // FreeType.
    int currentSize = 0;
    std::unordered_map<uint64_t, float> advances;
    std::unordered_map<uint64_t, int> kerning;  // font units, key: left << 32 | right

    // The face goes before the library that owns it, and both before `data`, since members are
    // destroyed after this body. Either handle may still be null when Load gave up early.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// The style is added to the name unless it is "Regular": family "Noto Sans" with style "Bold"
// gives "Noto Sans Bold".
Font::Font(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)), mId(gNextFontId++) {
    FT_Face face = mImpl->face;
    mName = face->family_name ? face->family_name : "";
    if (face->style_name && std::strcmp(face->style_name, "Regular") != 0) {
        mName += " ";
        mName += face->style_name;
    }
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

// On failure returns null and, if asked, the reason; `impl` then releases whatever was already
// opened.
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
    FT_Int spread = kDistanceFieldSpread;
    // The spread belongs to the library, not the face, so it is set once here, ahead of every
    // distance field this font renders.
    if (FT_Property_Set(impl->library, "sdf", "spread", &spread) != 0)
        return fail("this FreeType has no distance-field renderer (2.11 or later is needed)");
    if (FT_New_Memory_Face(impl->library, impl->data.data(), FT_Long(impl->data.size()), 0, &impl->face) != 0)
        return fail("is not a font FreeType can read");
    if (!FT_IS_SCALABLE(impl->face)) return fail("has no scalable outlines");
    // GlyphIndex looks code points up in the selected map, so it has to be the Unicode one.
    if (FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE) != 0) return fail("has no Unicode character map");

    FT_ULong length = 0;
    // With no buffer and length 0 the call only reports the table's size; the second call fills
    // it. A font without the table still loads, and Kerning falls back to FreeType's own.
    if (FT_Load_Sfnt_Table(impl->face, FT_MAKE_TAG('G', 'P', 'O', 'S'), 0, nullptr, &length) == 0 && length > 0) {
        std::vector<uint8_t> table(length);
        if (FT_Load_Sfnt_Table(impl->face, FT_MAKE_TAG('G', 'P', 'O', 'S'), 0, table.data(), &length) == 0)
            impl->gpos.emplace(std::move(table));
    }
    return std::unique_ptr<Font>(new Font(std::move(impl)));
}

int Font::ClampPixelSize(int pixelSize) { return std::clamp(pixelSize, 1, kMaxPixelSize); }

bool Font::SetSize(int pixelSize) {
    if (mImpl->currentSize == pixelSize) return true;
    // Width 0 means the same as the height. The size is recorded only after success, so a failed
    // change is tried again.
    if (FT_Set_Pixel_Sizes(mImpl->face, 0, FT_UInt(pixelSize)) != 0) return false;
    mImpl->currentSize = pixelSize;
    return true;
}

uint32_t Font::GlyphIndex(char32_t codePoint) const { return FT_Get_Char_Index(mImpl->face, FT_ULong(codePoint)); }

int Font::glyphCount() const { return int(mImpl->face->num_glyphs); }

int Font::unitsPerEm() const { return int(mImpl->face->units_per_EM); }

// Unscaled, in font units, so it neither needs nor disturbs the current size; 0 on failure.
int Font::DesignAdvance(uint32_t glyph) const {
    FT_Fixed advance = 0;
    if (FT_Get_Advance(mImpl->face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
    return int(advance);
}

FontMetrics Font::Metrics(int pixelSize) const {
    // From the design units, so the line box does not depend on hinting and scales smoothly for best fit.
    const FT_Face face = mImpl->face;
    const float scale = float(ClampPixelSize(pixelSize)) / float(face->units_per_EM);
    // Rounded away from the baseline, so the box never cuts into the face's own extent: 1069 and
    // -293 of 1000 units at 16 px are 17.1 and -4.7, giving 18 and -5.
    return {std::ceil(face->ascender * scale), std::floor(face->descender * scale)};
}

float Font::Advance(uint32_t glyph, int pixelSize) {
    pixelSize = ClampPixelSize(pixelSize);
    const uint64_t key = SizeKey(glyph, pixelSize);
    if (auto it = mImpl->advances.find(key); it != mImpl->advances.end()) return it->second;
    float advance = 0;
    if (SetSize(pixelSize) && FT_Load_Glyph(mImpl->face, glyph, kLoadFlags) == 0)
        advance = float(mImpl->face->glyph->advance.x) / 64.f;
    // A failed load is cached too, as 0, and is not tried again.
    mImpl->advances.emplace(key, advance);
    return advance;
}

bool Font::hasKerning() const { return FT_HAS_KERNING(mImpl->face) || (mImpl->gpos && !mImpl->gpos->empty()); }

float Font::Kerning(uint32_t left, uint32_t right, int pixelSize) {
    // Adjustment takes 16-bit glyph indices; a larger one would be truncated to another glyph.
    if (left > 0xFFFF || right > 0xFFFF) return 0;
    const uint64_t key = (uint64_t(left) << 32) | right;
    int units = 0;
    if (auto it = mImpl->kerning.find(key); it != mImpl->kerning.end()) {
        units = it->second;
    } else {
        if (mImpl->gpos && !mImpl->gpos->empty()) {
            units = mImpl->gpos->Adjustment(uint16_t(left), uint16_t(right));
        } else if (FT_HAS_KERNING(mImpl->face)) {
            FT_Vector delta{};
            if (FT_Get_Kerning(mImpl->face, left, right, FT_KERNING_UNSCALED, &delta) == 0) units = int(delta.x);
        }
        // Kept in font units, so one entry serves every size; pairs without kerning are kept as 0.
        mImpl->kerning.emplace(key, units);
    }
    if (units == 0) return 0;
    // Whole pixels: -80 of 1000 units is -1.6 at 20 px, giving -2, but vanishes at 5 px.
    return std::round(float(units) * float(ClampPixelSize(pixelSize)) / float(mImpl->face->units_per_EM));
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
        // Rows are copied one at a time because the pitch may exceed the width. A negative pitch
        // stores the bottom row first: with 3 rows and pitch -4, the top row starts at byte 8.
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
    // A glyph loaded as a ready bitmap is copied without rendering.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) {
        Log::Warning("Font {}: glyph {} could not be rendered at {} px", mName, glyph, pixelSize);
        return {};
    }
    return CopyBitmap(slot);
}

GlyphBitmap Font::RasterizeDistanceField(uint32_t glyph) {
    // Unhinted, because the field is made at one size and scaled to others, where snapping to this
    // size's pixels would distort it.
    if (!SetSize(kDistanceFieldSize) || FT_Load_Glyph(mImpl->face, glyph, FT_LOAD_NO_HINTING) != 0) return {};
    FT_GlyphSlot slot = mImpl->face->glyph;
    // Returning before the render keeps blank glyphs from being logged as failures.
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points == 0) return {};  // a space
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0) {
        Log::Warning("Font {}: glyph {} has no distance field", mName, glyph);
        return {};
    }
    return CopyBitmap(slot);
}

}  // namespace engine
