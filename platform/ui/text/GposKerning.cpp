/*
 * Finds pair kerning in the raw bytes of a GPOS table. The constructor walks the feature and
 * lookup lists once and keeps the offsets of the pair subtables it can use; Adjustment then visits
 * those offsets for each pair and adds up what PairAdjustment finds. Values are decoded from
 * mTable at every call, so the bytes have to stay unchanged for as long as the offsets are held.
 * All reads go through U16, whose bounds check lets the walk follow offsets from the font without
 * testing each one.
 */
#include "platform/ui/text/GposKerning.h"

#include <algorithm>
#include <bit>

namespace engine {

namespace {
// Packs the letters in the order U32 reads them, so 'kern' is 0x6B65726E. The uint8_t casts stop a
// negative char from spreading its sign bit over the other letters.
constexpr uint32_t Tag(char a, char b, char c, char d) {
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
           uint32_t(uint8_t(d));
}
}  // namespace

// Reads past the end of the table give 0, so a damaged font yields zero-sized lists instead of a fault.
uint16_t GposKerning::U16(std::size_t at) const {
    if (at + 2 > mTable.size()) return 0;
    // OpenType stores numbers high byte first: 0x01 0x2C is 300.
    return uint16_t((mTable[at] << 8) | mTable[at + 1]);
}

uint32_t GposKerning::U32(std::size_t at) const { return (uint32_t(U16(at)) << 16) | U16(at + 2); }

GposKerning::GposKerning(std::vector<uint8_t> table) : mTable(std::move(table)) {
    // Returning here leaves mSubtables empty, so every adjustment is 0. The script list, whose
    // offset is at byte 4, is not consulted: kern features count whatever script or language they
    // serve.
    if (mTable.size() < 10 || U16(0) != 1) return;
    const std::size_t featureList = U16(6);
    const std::size_t lookupList = U16(8);

    std::vector<uint16_t> lookups;
    const uint16_t featureCount = U16(featureList);
    for (uint16_t f = 0; f < featureCount; ++f) {
        // The list starts with a 2-byte count, followed by records of a 4-byte tag and a 2-byte
        // offset, so record 2 lies 14 bytes in.
        const std::size_t record = featureList + 2 + std::size_t(f) * 6;
        if (U32(record) != Tag('k', 'e', 'r', 'n')) continue;
        const std::size_t feature = featureList + U16(record + 4);
        const uint16_t indexCount = U16(feature + 2);
        for (uint16_t k = 0; k < indexCount; ++k) lookups.push_back(U16(feature + 4 + std::size_t(k) * 2));
    }
    // Several kern features can name the same lookup, and without removing duplicates its
    // adjustment would be added more than once. The sort brings equal indices together for unique
    // and puts the lookups in list order.
    std::sort(lookups.begin(), lookups.end());
    lookups.erase(std::unique(lookups.begin(), lookups.end()), lookups.end());

    const uint16_t lookupCount = U16(lookupList);
    for (uint16_t index : lookups) {
        if (index >= lookupCount) continue;
        const std::size_t lookup = lookupList + U16(lookupList + 2 + std::size_t(index) * 2);
        const uint16_t type = U16(lookup);
        const uint16_t subtableCount = U16(lookup + 4);
        std::vector<std::size_t> subtables;
        for (uint16_t s = 0; s < subtableCount; ++s) {
            std::size_t subtable = lookup + U16(lookup + 6 + std::size_t(s) * 2);
            if (type == 9) {  // extension: format, the real type, a 32-bit offset from the extension subtable
                // An extension can wrap any lookup type, so only those that wrap pair adjustment
                // (2) go on.
                if (U16(subtable) != 1 || U16(subtable + 2) != 2) continue;
                subtable += U32(subtable + 4);
            } else if (type != 2) {
                continue;
            }
            if (subtable < mTable.size()) subtables.push_back(subtable);
        }
        if (!subtables.empty()) mSubtables.push_back(std::move(subtables));
    }
}

// Gives the glyph's position among the covered glyphs, or -1 when it is not covered or the format
// is unknown. Both searches need the font's sorted order. hi is signed so that a count of 0 makes
// it -1 and skips the loop.
int GposKerning::CoverageIndex(std::size_t coverage, uint16_t glyph) const {
    const uint16_t format = U16(coverage);
    const uint16_t count = U16(coverage + 2);
    if (format == 1) {  // sorted glyph array
        int lo = 0, hi = int(count) - 1;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            const uint16_t g = U16(coverage + 4 + std::size_t(mid) * 2);
            if (g == glyph) return mid;
            if (g < glyph) lo = mid + 1; else hi = mid - 1;
        }
    } else if (format == 2) {  // sorted ranges: start, end, coverage index of start
        int lo = 0, hi = int(count) - 1;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            const std::size_t range = coverage + 4 + std::size_t(mid) * 6;
            // A range from 40 to 50 whose first index is 7 gives glyph 43 the index 7 + 3 = 10.
            const uint16_t start = U16(range), end = U16(range + 2);
            if (glyph < start) hi = mid - 1;
            else if (glyph > end) lo = mid + 1;
            else return U16(range + 4) + (glyph - start);
        }
    }
    return -1;
}

int GposKerning::GlyphClass(std::size_t classDef, uint16_t glyph) const {
    const uint16_t format = U16(classDef);
    if (format == 1) {
        // Format 1 is a plain array of classes for consecutive glyphs: with start 100 and count 3
        // it covers glyphs 100 to 102.
        const uint16_t start = U16(classDef + 2), count = U16(classDef + 4);
        if (glyph >= start && glyph - start < count) return U16(classDef + 6 + std::size_t(glyph - start) * 2);
    } else if (format == 2) {
        int lo = 0, hi = int(U16(classDef + 2)) - 1;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            const std::size_t range = classDef + 4 + std::size_t(mid) * 6;
            const uint16_t start = U16(range), end = U16(range + 2);
            if (glyph < start) hi = mid - 1;
            else if (glyph > end) lo = mid + 1;
            else return U16(range + 4);
        }
    }
    return 0;  // glyphs not listed are in class 0
}

// Each bit set in the low byte means one 16-bit field, so format 0x0005 takes 4 bytes. Fields that
// are never used still count, because they set the distance to the next record.
int GposKerning::ValueSize(uint16_t format) { return std::popcount(unsigned(format & 0xFF)) * 2; }

int16_t GposKerning::XAdvance(std::size_t record, uint16_t format) const {
    if (!(format & 0x0004)) return 0;
    // Fields come in bit order: x placement (1), y placement (2), then x advance (4).
    const std::size_t at = record + ((format & 0x0001) ? 2 : 0) + ((format & 0x0002) ? 2 : 0);
    // With format 0x0005 the advance is 2 bytes in, with 0x0004 it comes first. The cast restores
    // the sign: 0xFFEC is -20.
    return int16_t(U16(at));
}

bool GposKerning::PairAdjustment(std::size_t subtable, uint16_t left, uint16_t right, int* value) const {
    const uint16_t format = U16(subtable);
    // Coverage lists first glyphs only; the right glyph is looked up by each format in its own
    // way.
    const int coverage = CoverageIndex(subtable + U16(subtable + 2), left);
    if (coverage < 0) return false;
    const uint16_t format1 = U16(subtable + 4), format2 = U16(subtable + 6);
    const std::size_t size1 = ValueSize(format1), size2 = ValueSize(format2);
    if (format == 1) {  // explicit pairs: one sorted set of second glyphs per covered first glyph
        if (coverage >= U16(subtable + 8)) return false;
        const std::size_t pairSet = subtable + U16(subtable + 10 + std::size_t(coverage) * 2);
        // The second glyph's values are never read but are part of the stride. With format1 0x0004
        // and format2 0, a record is 2 + 2 + 0 = 4 bytes.
        const std::size_t recordSize = 2 + size1 + size2;
        int lo = 0, hi = int(U16(pairSet)) - 1;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            const std::size_t record = pairSet + 2 + std::size_t(mid) * recordSize;
            const uint16_t second = U16(record);
            if (second == right) {
                *value = XAdvance(record + 2, format1);
                return true;
            }
            if (second < right) lo = mid + 1; else hi = mid - 1;
        }
        // A covered first glyph without this pair is not a match, so Adjustment goes on to the
        // lookup's next subtable, which may hold a class pair for it.
        return false;
    }
    if (format == 2) {  // class pairs: a matrix of first-glyph class by second-glyph class
        const int class1 = GlyphClass(subtable + U16(subtable + 8), left);
        const int class2 = GlyphClass(subtable + U16(subtable + 10), right);
        const uint16_t class1Count = U16(subtable + 12), class2Count = U16(subtable + 14);
        // Without the check on class2, a class that is too large would read from the next row of
        // the matrix.
        if (class1 >= class1Count || class2 >= class2Count) return false;
        // Rows belong to first-glyph classes. Classes 2 and 3 with 10 columns and 2-byte records
        // give 16 + (2 * 10 + 3) * 2 = 62 bytes from the subtable.
        const std::size_t record =
            subtable + 16 + (std::size_t(class1) * class2Count + std::size_t(class2)) * (size1 + size2);
        *value = XAdvance(record, format1);
        // A match even when the value is 0, which ends the search in this lookup.
        return true;
    }
    return false;
}

// If one lookup finds -20 in its second subtable and another finds -5 in its first, the total is
// -25. A pair found nowhere gives 0.
int GposKerning::Adjustment(uint16_t left, uint16_t right) const {
    int total = 0;
    for (const auto& lookup : mSubtables) {
        for (std::size_t subtable : lookup) {
            int value = 0;
            if (PairAdjustment(subtable, left, right, &value)) {
                total += value;
                break;
            }
        }
    }
    return total;
}

}  // namespace engine

