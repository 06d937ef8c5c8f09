#pragma once
// Pair kerning read from an OpenType font's GPOS table. The fonts the game ships (Noto Sans, Noto Sans
// Devanagari) carry their kerning only there, not in the old 'kern' table that FreeType reads, so the text
// layout reads it itself: the pair-adjustment lookups (type 2, also behind type 9 extensions) of every
// feature tagged 'kern', in lookup order. Only the horizontal advance of the first glyph is used, which is
// how these fonts express kerning for left-to-right text. Internal to the text code.

#include <cstdint>
#include <vector>

namespace engine {

class GposKerning {
public:
    // Takes a copy of the raw GPOS table; a missing or malformed table gives no kerning, never a fault.
    explicit GposKerning(std::vector<uint8_t> table);

    bool empty() const { return mSubtables.empty(); }
    // Adjustment of the advance of `left` when `right` follows, in font units (negative pulls together).
    int Adjustment(uint16_t left, uint16_t right) const;

private:
    uint16_t U16(std::size_t at) const;
    uint32_t U32(std::size_t at) const;
    int CoverageIndex(std::size_t coverage, uint16_t glyph) const;
    int GlyphClass(std::size_t classDef, uint16_t glyph) const;
    static int ValueSize(uint16_t format);
    int16_t XAdvance(std::size_t record, uint16_t format) const;
    // Returns true when the subtable covers the pair (then *value is its adjustment).
    bool PairAdjustment(std::size_t subtable, uint16_t left, uint16_t right, int* value) const;

    std::vector<uint8_t> mTable;
    // Offsets of the PairPos subtables, grouped by lookup (the first subtable of a lookup that covers the
    // pair decides for that lookup; the adjustments of several lookups add up).
    std::vector<std::vector<std::size_t>> mSubtables;
};

}  // namespace engine
