// brittle_glyphruns FONT OUTPUT: for every private-use code that the Hindi correction writes, which glyphs of
// FONT draw it, found by shaping with HarfBuzz what the code stands for, in each pair of the correction that
// writes it. The answer goes to OUTPUT as a glyph-run table (the format platform/ui/text/GlyphRuns.h reads),
// so the game draws corrected Hindi with the font's own glyphs without shaping anything itself.
//
// How one pair is resolved. The pair's source (its earlier private-use codes spelled out again as Devanagari)
// is shaped; the glyphs that the destination's other entries draw are matched off from the left and from the
// right (a plain letter draws its character-map glyph, an earlier code its first run); what is left in the
// middle draws the code. When a neighbour of the code is not among the glyphs because the font joined
// it into a ligature with the code (ṭa + rakar, da + sign U), the code's run takes the neighbour in: it
// replaces that neighbour on screen. Positions are font units, relative to where the game's layout puts the
// pen.
//
// Beyond its own pair, a code is resolved in the contexts the corrected text puts it in and where the font
// shapes it differently: a half form before each consonant (kerned closer, or joined into a conjunct), a
// ligature before each vowel sign and after a moved sign I, the placed sign II after a half form and its
// letter, each destination followed by the anusvara or the candrabindu. The same is done for the few plain
// signs that the font places for the letter they belong to (the anusvara over KA, the sign II after CA, a
// sign above joined with the anusvara): the game draws those from a run only where the font moves them. Only
// the runs that change what the table already draws there are kept; runs that differ in one letter of their
// context are written as one.
//
// A code that no pair can resolve (the shaper leaves a dotted circle or a missing glyph, the glyphs do not
// line up with the destination, a code draws nothing) ends the program with status 1 and one line naming the
// pair and the code: the build stops there rather than ship boxes. A further context that does not line up
// keeps the run of the code's pair.

#include <hb.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/localization/HindiGsubTable.h"

namespace {

constexpr char32_t kVirama = U'\u094D';
constexpr char32_t kDottedCircle = U'\u25CC';

bool IsPrivate(char32_t c) {
    return c >= 0xE000 && c <= 0xF8FF;
}

// Vowel signs, nukta, virama and the like: they sit on the letter before them.
bool IsDependent(char32_t c) {
    return (c >= 0x0900 && c <= 0x0903) || (c >= 0x093A && c <= 0x094F) || (c >= 0x0951 && c <= 0x0957) ||
           c == 0x0962 || c == 0x0963;
}

struct Shaped {
    uint32_t glyph;
    int x;  // pen position before the glyph
    int advance, dx, dy;
};

struct RunGlyph {
    uint32_t glyph;
    int dx, dy, advance;
};

// One way of drawing a code: in the context of the pair that wrote it.
struct Run {
    char32_t code;
    std::u32string before, after;  // the destination's entries around the code
    int absorbBefore = 0;          // entries before the code that the run draws in their place
    int absorbAfter = 0;           // entries after the code that the run draws in their place
    int lead = 0;                  // pen move before the first glyph
    std::vector<RunGlyph> glyphs;
    int pair = 0;  // 1-based, for the report
    bool operator==(const Run& o) const {
        auto same = [](const std::vector<RunGlyph>& a, const std::vector<RunGlyph>& b) {
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (a[i].glyph != b[i].glyph || a[i].dx != b[i].dx || a[i].dy != b[i].dy ||
                    a[i].advance != b[i].advance)
                    return false;
            return true;
        };
        return code == o.code && before == o.before && after == o.after && absorbBefore == o.absorbBefore &&
               absorbAfter == o.absorbAfter && lead == o.lead && same(glyphs, o.glyphs);
    }
};

std::string Hex(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%sU+%04X", out.empty() ? "" : " ", unsigned(c));
        out += buf;
    }
    return out;
}

class Shaper {
public:
    explicit Shaper(const std::string& path) {
        hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
        if (!blob) return;
        mFace = hb_face_create(blob, 0);
        hb_blob_destroy(blob);
        mFont = hb_font_create(mFace);  // scale = units per em: positions come out in font units
        mBuffer = hb_buffer_create();
    }
    ~Shaper() {
        if (mBuffer) hb_buffer_destroy(mBuffer);
        if (mFont) hb_font_destroy(mFont);
        if (mFace) hb_face_destroy(mFace);
    }
    bool ok() const { return mFace && hb_face_get_glyph_count(mFace) > 1; }
    unsigned glyphCount() const { return hb_face_get_glyph_count(mFace); }
    unsigned upem() const { return hb_face_get_upem(mFace); }

    uint32_t Nominal(char32_t c) const {
        hb_codepoint_t g = 0;
        return hb_font_get_nominal_glyph(mFont, c, &g) ? g : 0;
    }
    int Advance(uint32_t glyph) const { return hb_font_get_glyph_h_advance(mFont, glyph); }

    std::vector<Shaped> Shape(const std::u32string& text) const {
        hb_buffer_clear_contents(mBuffer);
        hb_buffer_add_utf32(mBuffer, reinterpret_cast<const uint32_t*>(text.data()), int(text.size()), 0,
                            int(text.size()));
        hb_buffer_set_direction(mBuffer, HB_DIRECTION_LTR);
        hb_buffer_set_script(mBuffer, HB_SCRIPT_DEVANAGARI);
        hb_buffer_set_language(mBuffer, hb_language_from_string("hi", -1));
        hb_shape(mFont, mBuffer, nullptr, 0);
        unsigned n = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(mBuffer, &n);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(mBuffer, &n);
        std::vector<Shaped> out;
        int x = 0;
        for (unsigned i = 0; i < n; ++i) {
            out.push_back({info[i].codepoint, x, pos[i].x_advance, pos[i].x_offset, pos[i].y_offset});
            x += pos[i].x_advance;
        }
        return out;
    }

private:
    hb_face_t* mFace = nullptr;
    hb_font_t* mFont = nullptr;
    hb_buffer_t* mBuffer = nullptr;
};

class Resolver {
public:
    explicit Resolver(const Shaper& shaper) : mShaper(shaper) {}

    // Resolves one pair; false (with the reason printed) when it cannot. With `only` set, the pair is a
    // context of that code alone (its source spelled out, its destination as the corrected text has it): only
    // that code gets a run, and only when it differs from the run the table would draw there anyway.
    bool Resolve(int number, const brittle::GSUB& pair, char32_t only = 0) {
        mPair = number;
        mOnly = only;
        std::u32string source = Spell(pair.source);
        if (source.empty()) return false;
        std::u32string dest(pair.dest);
        // A source that starts on a vowel sign needs the letter it sits on: the letter the code it starts
        // with was written after (KA for the sign II placed for KA), or else a plain PA, which only the
        // shaping sees.
        std::size_t artificial = 0;
        if (IsDependent(source.front())) {
            std::u32string base = U"\u092A";
            if (IsPrivate(pair.source.front())) {
                for (const Run& r : mRuns)
                    if (r.code == pair.source.front() && !r.before.empty()) {
                        base = r.before;
                        break;
                    }
            }
            if (base == U"\u092A") artificial = 1;
            source = Spell(base) + source;
            dest = base + dest;
        }

        // The codes this pair writes (a code the source already had is carried over, not written).
        std::vector<std::size_t> written;
        for (std::size_t i = 0; i < dest.size(); ++i)
            if (only ? dest[i] == only
                     : IsPrivate(dest[i]) && pair.source.find(dest[i]) == std::u32string_view::npos)
                written.push_back(i);
        if (written.empty()) return true;  // only plain letters: nothing for the table

        // A source that ends on the virama is a half form; the font shows it only before a consonant.
        std::u32string text = source;
        std::optional<char32_t> follower;
        if (source.back() == kVirama) {
            follower = FindFollower(source);
            if (!follower) return Fail(dest[written[0]], "no consonant shows its half form");
            text += *follower;
        }
        std::vector<Shaped> shaped = mShaper.Shape(text);
        for (const Shaped& s : shaped) {
            if (s.glyph == 0)
                return Fail(dest[written[0]], "the font has no glyph for part of " + Hex(source));
            if (s.glyph == mShaper.Nominal(kDottedCircle))
                return Fail(dest[written[0]], "the shaper breaks the cluster " + Hex(source));
        }
        if (follower) {
            shaped.pop_back();  // checked by FindFollower: the follower draws its own glyph, last
        }

        // Match the entries left of the first written code from the left, and those right of the last from
        // the right. The first entry that does not match on either side, and all between it and the code,
        // are joined into the code's ligature: its run draws them.
        std::size_t left = 0;
        int rendererPen = 0;  // where the game's layout has its pen after the matched entries
        const std::size_t firstWritten = written.front(), lastWritten = written.back();
        int absorbBefore = 0, absorbAfter = 0;
        for (std::size_t i = 0; i < firstWritten; ++i) {
            const std::vector<uint32_t> expect = Expected(dest, i);
            if (!Matches(shaped, left, expect)) {
                absorbBefore = int(firstWritten - i);
                break;
            }
            rendererPen += RendererAdvance(dest, i);
            left += expect.size();
            if (const Run* r = PickIn(dest, i)) {
                if (i + std::size_t(r->absorbAfter) >= firstWritten)
                    return Fail(dest[written[0]], "a neighbour's ligature takes it in, in " + Hex(dest));
                i += std::size_t(r->absorbAfter);
            }
        }
        std::size_t right = shaped.size();
        for (std::size_t i = dest.size(); i-- > lastWritten + 1;) {
            const std::vector<uint32_t> expect = Expected(dest, i);
            if (right < left + expect.size() || !Matches(shaped, right - expect.size(), expect)) {
                absorbAfter = int(i - lastWritten);
                break;
            }
            right -= expect.size();
        }
        if (std::size_t(absorbBefore) + artificial > firstWritten)
            return Fail(dest[written[0]], "the font joins it with the letter it was shaped on");
        if (written.size() > 1 && lastWritten - firstWritten + 1 != written.size())
            return Fail(dest[written[0]], "written codes are apart in " + Hex(dest));
        if (right <= left) return Fail(dest[written[0]], "draws nothing in " + Hex(source));

        // The middle glyphs: one per written code when the counts agree, else the first code draws them all
        // (the font joined the codes into one ligature) and the others draw nothing there.
        const std::size_t middle = right - left;
        const int origin = shaped[left].x;
        for (std::size_t w = 0; w < written.size(); ++w) {
            Run run;
            run.code = dest[written[w]];
            run.before = dest.substr(artificial, written[w] - artificial);
            run.after = dest.substr(written[w] + 1);
            run.pair = number;
            std::size_t from = left, to = right;
            if (middle == written.size()) {
                from = left + w;
                to = from + 1;
            } else if (w > 0) {
                from = to = right;
            }
            if (w == 0) {
                run.absorbBefore = absorbBefore;
                run.lead = origin - rendererPen;
            }
            if (w + 1 == written.size()) run.absorbAfter = absorbAfter;
            for (std::size_t g = from; g < to; ++g) {
                const Shaped& s = shaped[g];
                run.glyphs.push_back({s.glyph, s.dx, s.dy, s.advance});
            }
            Add(run);
        }
        // The spelling of a code, for the later pairs whose source holds it: the source without the
        // destination's other entries.
        if (written.size() == 1 && !mSpelling.count(dest[written[0]])) {
            std::u32string rest = source;
            for (std::size_t i = 0; i < dest.size(); ++i) {
                if (i == written[0]) continue;
                const std::u32string part =
                    IsPrivate(dest[i]) ? mSpelling[dest[i]] : std::u32string(1, dest[i]);
                const std::size_t at = rest.find(part);
                if (at != std::u32string::npos) rest.erase(at, part.size());
            }
            mSpelling[dest[written[0]]] = rest;
        }
        return true;
    }

    const std::vector<Run>& runs() const { return mRuns; }

private:
    bool Fail(char32_t code, const std::string& why) {
        if (mOnly) return false;  // a further context: the code keeps the run its pair gave it
        std::fprintf(stderr, "brittle_glyphruns: U+%04X (pair %d) cannot be resolved: %s\n", unsigned(code),
                     mPair, why.c_str());
        return false;
    }

    // The source with its private-use codes spelled out as the Devanagari they stand for.
    std::u32string Spell(std::u32string_view text) {
        std::u32string out;
        for (char32_t c : text) {
            if (!IsPrivate(c)) {
                out += c;
                continue;
            }
            auto it = mSpelling.find(c);
            if (it == mSpelling.end()) {
                Fail(c, "an earlier pair must write it first");
                return {};
            }
            out += it->second;
        }
        return out;
    }

    // A consonant before which the half form shows as a glyph of its own (no ligature with the follower).
    std::optional<char32_t> FindFollower(const std::u32string& source) const {
        for (char32_t c : std::u32string(U"\u092A\u092C\u0935\u0932\u0917\u091C\u0938\u0915\u0924\u0928")) {
            const std::vector<Shaped> s = mShaper.Shape(source + c);
            const uint32_t glyph = mShaper.Nominal(c);
            if (s.size() < 2 || s.back().glyph != glyph) continue;
            bool virama = false;
            for (std::size_t i = 0; i + 1 < s.size(); ++i) virama |= s[i].glyph == mShaper.Nominal(kVirama);
            if (!virama) return c;
        }
        return std::nullopt;
    }

    // The glyphs the game draws for one destination entry on its own.
    // The run the game draws for dest[i] amid the rest of dest; null for a plain letter drawn on its own.
    const Run* PickIn(const std::u32string& dest, std::size_t i) const {
        return Pick(dest[i], dest.substr(0, i), dest.substr(i + 1));
    }

    // The glyphs the game draws for dest[i] amid the rest of dest.
    std::vector<uint32_t> Expected(const std::u32string& dest, std::size_t i) const {
        const Run* r = PickIn(dest, i);
        if (!r) return {mShaper.Nominal(dest[i])};
        std::vector<uint32_t> out;
        for (const RunGlyph& g : r->glyphs) out.push_back(g.glyph);
        return out;
    }

    // How far the game's layout moves its pen for dest[i].
    int RendererAdvance(const std::u32string& dest, std::size_t i) const {
        const Run* r = PickIn(dest, i);
        if (!r) return mShaper.Advance(mShaper.Nominal(dest[i]));
        int advance = r->lead;
        for (const RunGlyph& g : r->glyphs) advance += g.advance;
        return advance;
    }

    static bool Matches(const std::vector<Shaped>& shaped, std::size_t at,
                        const std::vector<uint32_t>& glyphs) {
        if (glyphs.empty() || at + glyphs.size() > shaped.size()) return false;
        for (std::size_t k = 0; k < glyphs.size(); ++k)
            if (shaped[at + k].glyph != glyphs[k]) return false;
        return true;
    }

    void Add(const Run& run) {
        for (const Run& r : mRuns)
            if (r == run) return;
        if (mOnly) {
            const Run* drawn = Pick(run.code, run.before, run.after);
            const Run plain{run.code,
                            {},
                            {},
                            0,
                            0,
                            0,
                            {{mShaper.Nominal(run.code), 0, 0, mShaper.Advance(mShaper.Nominal(run.code))}},
                            0};
            if (!drawn && !IsPrivate(run.code)) drawn = &plain;
            if (drawn && drawn->glyphs.size() == run.glyphs.size() &&
                drawn->absorbBefore == run.absorbBefore && drawn->absorbAfter == run.absorbAfter &&
                drawn->lead == run.lead) {
                bool same = true;
                for (std::size_t g = 0; g < run.glyphs.size(); ++g)
                    same &= drawn->glyphs[g].glyph == run.glyphs[g].glyph &&
                            drawn->glyphs[g].dx == run.glyphs[g].dx &&
                            drawn->glyphs[g].dy == run.glyphs[g].dy &&
                            drawn->glyphs[g].advance == run.glyphs[g].advance;
                if (same) return;
            }
        }
        mRuns.push_back(run);
    }

public:
    // The run the game draws for `code` between `before` and `after`, as GlyphRunTable::Find picks it: the
    // matching run with the longest context, else (for a private-use code) the first that takes in no
    // neighbour.
    const Run* Pick(char32_t code, const std::u32string& before, const std::u32string& after) const {
        const Run* best = nullptr;
        for (const Run& r : mRuns) {
            if (r.code != code || r.before.size() > before.size() || r.after.size() > after.size()) continue;
            if (before.compare(before.size() - r.before.size(), r.before.size(), r.before) != 0 ||
                after.compare(0, r.after.size(), r.after) != 0)
                continue;
            if (!best || r.before.size() + r.after.size() > best->before.size() + best->after.size())
                best = &r;
        }
        if (best || !IsPrivate(code))
            return best;  // a plain letter with no run of its context: its own glyph
        for (const Run& r : mRuns)
            if (r.code == code && r.absorbBefore == 0 && r.absorbAfter == 0) return &r;
        return nullptr;
    }

    const std::u32string& SpellingOf(char32_t code) { return mSpelling[code]; }
    // A text with its private-use codes spelled out; empty when one has no spelling.
    std::u32string Spelled(std::u32string_view text) {
        std::u32string out;
        for (char32_t c : text) {
            if (!IsPrivate(c))
                out += c;
            else if (auto it = mSpelling.find(c); it != mSpelling.end())
                out += it->second;
            else
                return {};
        }
        return out;
    }

private:
    const Shaper& mShaper;
    int mPair = 0;
    char32_t mOnly = 0;
    std::vector<Run> mRuns;
    std::map<char32_t, std::u32string> mSpelling;
};

// A code point as the table writes it: four or more hexadecimal digits in quotes ("F306").
std::string Code(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "\"%04X\"", unsigned(c));
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: brittle_glyphruns FONT OUTPUT\n");
        return 2;
    }
    const std::string fontPath = argv[1], outPath = argv[2];
    Shaper shaper(fontPath);
    if (!shaper.ok()) {
        std::fprintf(stderr, "brittle_glyphruns: %s is not a font HarfBuzz can read\n", fontPath.c_str());
        return 1;
    }
    Resolver resolver(shaper);
    const auto table = brittle::HindiGsubTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (!resolver.Resolve(int(i) + 1, table[i])) return 1;

    // The codes in the contexts the corrected text puts them in beyond their own pair: a half form before
    // each consonant (the font joins many into conjuncts, and spaces others), a ligature before each vowel
    // sign and after a sign I that the correction moved before it, the placed sign II after a half form and
    // its letter. Only the runs that differ from what the table already draws there are added.
    std::u32string consonants;
    for (char32_t c = 0x0915; c <= 0x0939; ++c) consonants += c;
    for (char32_t c = 0x0958; c <= 0x095F; ++c) consonants += c;
    const std::u32string signs = U"\u0940\u0941\u0942\u0943\u0947\u0948\u0902\u0901";
    std::vector<char32_t> halves, clusters;
    for (const brittle::GSUB& pair : table) {
        if (pair.dest.size() != 1 || !IsPrivate(pair.dest[0])) continue;
        if (pair.source.back() == kVirama)
            halves.push_back(pair.dest[0]);
        else if (consonants.find(pair.source.back()) != std::u32string::npos)
            clusters.push_back(pair.dest[0]);
    }
    // A context that does not line up (a neighbour's run already takes the sign in, an explicit virama shows
    // no half form) keeps what the table draws there.
    auto context = [&](const std::u32string& source, const std::u32string& dest, char32_t code) {
        const brittle::GSUB pair{source, dest};
        resolver.Resolve(0, pair, code);
    };
    for (char32_t half : halves) {
        const std::u32string spelled = resolver.SpellingOf(half);
        for (char32_t c : consonants) context(spelled + c, std::u32string{half, c}, half);
    }
    for (char32_t cluster : clusters) {
        const std::u32string spelled = resolver.SpellingOf(cluster);
        for (char32_t sign : signs) context(spelled + sign, std::u32string{cluster, sign}, cluster);
        context(spelled + U'\u093F', std::u32string{U'\u093F', cluster}, cluster);
    }
    for (char32_t half : halves) {
        const std::u32string spelled = resolver.SpellingOf(half);
        for (const auto& [letter, ii] : {std::pair{U'\u0915', U'\uF32A'}, std::pair{U'\u092B', U'\uF32A'},
                                         std::pair{U'\u0939', U'\uF32B'}, std::pair{U'\u0926', U'\uF32B'}})
            context(spelled + letter + U'\u0940', std::u32string{half, letter, ii}, ii);
    }

    // The marks above and below a letter that the font places for that letter (the anusvara over KA, the sign
    // U under a ligature): plain code points, drawn from a run only where the font moves them.
    // The sign II and the sign I that no pair placed likewise take the variant the font chooses for the
    // letter they follow (II) or precede (I, which the correction moved before it).
    const std::u32string marks = U"\u0901\u0902\u093C\u0941\u0942\u0943\u0947\u0948\u094D\u0940";
    for (char32_t mark : marks) {
        for (char32_t c : consonants) context(std::u32string{c, mark}, std::u32string{c, mark}, mark);
        for (char32_t cluster : clusters)
            context(resolver.SpellingOf(cluster) + mark, std::u32string{cluster, mark}, mark);
    }
    for (char32_t c : consonants)
        context(std::u32string{c, U'\u093F'}, std::u32string{U'\u093F', c}, U'\u093F');
    // A vowel sign above followed by the anusvara or the candrabindu: the font joins the two in one glyph.
    for (char32_t sign : std::u32string(U"\u0940\u0947\u0948\u094B\u094C")) {
        for (char32_t mark : std::u32string(U"\u0902\u0901")) {
            for (char32_t c : consonants)
                context(std::u32string{c, sign, mark}, std::u32string{c, sign, mark}, sign);
            for (char32_t cluster : clusters)
                context(resolver.SpellingOf(cluster) + sign + mark, std::u32string{cluster, sign, mark},
                        sign);
        }
    }
    // Every pair's destination followed by the anusvara or the candrabindu, which the font joins with some
    // signs (II and anusvara) or places for the cluster.
    for (const brittle::GSUB& pair : table) {
        const std::u32string spelled = resolver.Spelled(pair.source);
        if (spelled.empty()) continue;
        for (char32_t mark : std::u32string(U"\u0902\u0901")) {
            const std::u32string dest = std::u32string(pair.dest) + mark;
            for (char32_t code : std::u32string(pair.dest))
                if (IsPrivate(code) && pair.source.find(code) == std::u32string_view::npos)
                    context(spelled + mark, dest, code);
            context(spelled + mark, dest, mark);
        }
    }

    // Every code the correction can write must have come out with a run.
    for (const brittle::HindiGlyph& glyph : brittle::HindiGlyphs()) {
        bool found = false;
        for (const Run& r : resolver.runs()) found |= r.code == glyph.code;
        if (!found) {
            std::fprintf(stderr, "brittle_glyphruns: U+%04X (%s) cannot be resolved: no pair writes it\n",
                         unsigned(glyph.code), std::string(glyph.meaning).c_str());
            return 1;
        }
    }

    // Runs that differ only in one letter of their context are written as one, with the letters that may
    // stand there. A run whose context an earlier one already has is never drawn (the first wins) and is left
    // out.
    struct Written {
        const Run* run;
        std::vector<std::u32string> before, after;  // each place: the code points that may stand there
    };
    std::vector<Written> written;
    auto sameDrawing = [](const Run& a, const Run& b) {
        Run x = a;
        x.before = b.before, x.after = b.after;
        return x == b;
    };
    auto covers = [](const std::vector<std::u32string>& places, const std::u32string& context) {
        if (places.size() != context.size()) return false;
        for (std::size_t i = 0; i < context.size(); ++i)
            if (places[i].find(context[i]) == std::u32string::npos) return false;
        return true;
    };
    for (const Run& r : resolver.runs()) {
        bool done = false;
        for (const Written& w : written)
            done |= w.run->code == r.code && covers(w.before, r.before) && covers(w.after, r.after);
        for (Written& w : written) {
            if (done) break;
            if (w.run->code != r.code || !sameDrawing(*w.run, r) || w.before.size() != r.before.size() ||
                w.after.size() != r.after.size())
                continue;
            // The places where they differ: at most one, and everywhere else one same letter.
            std::vector<std::u32string*> places;
            std::u32string context;
            for (auto& p : w.before) places.push_back(&p);
            for (auto& p : w.after) places.push_back(&p);
            context = r.before + r.after;
            int differ = -1;
            bool ok = true;
            for (std::size_t i = 0; i < places.size() && ok; ++i) {
                if (places[i]->size() == 1 && (*places[i])[0] == context[i]) continue;
                if (differ >= 0) ok = false;
                differ = int(i);
            }
            if (!ok || differ < 0) continue;
            *places[std::size_t(differ)] += context[std::size_t(differ)];
            done = true;
        }
        if (done) continue;
        Written w{&r, {}, {}};
        for (char32_t c : r.before) w.before.push_back(std::u32string(1, c));
        for (char32_t c : r.after) w.after.push_back(std::u32string(1, c));
        written.push_back(std::move(w));
    }
    auto places = [](const std::vector<std::u32string>& ps) {
        std::string out = "[";
        for (std::size_t i = 0; i < ps.size(); ++i) {
            out += i ? ",\"" : "\"";
            for (std::size_t k = 0; k < ps[i].size(); ++k) {
                const std::string code = Code(ps[i][k]);
                out += (k ? " " : "") + code.substr(1, code.size() - 2);
            }
            out += "\"";
        }
        return out + "]";
    };

    std::string json =
        "{\"generator\":\"brittle_glyphruns\",\"glyphCount\":" + std::to_string(shaper.glyphCount()) +
        ",\"unitsPerEm\":" + std::to_string(shaper.upem()) + ",\"runs\":[\n";
    for (std::size_t i = 0; i < written.size(); ++i) {
        const Run& r = *written[i].run;
        json += "{\"code\":" + Code(r.code);
        if (r.pair) json += ",\"pair\":" + std::to_string(r.pair);
        if (!r.before.empty()) json += ",\"before\":" + places(written[i].before);
        if (!r.after.empty()) json += ",\"after\":" + places(written[i].after);
        if (r.absorbBefore) json += ",\"absorbBefore\":" + std::to_string(r.absorbBefore);
        if (r.absorbAfter) json += ",\"absorbAfter\":" + std::to_string(r.absorbAfter);
        if (r.lead) json += ",\"lead\":" + std::to_string(r.lead);
        json += ",\"glyphs\":[";
        for (std::size_t g = 0; g < r.glyphs.size(); ++g) {
            const RunGlyph& rg = r.glyphs[g];
            json += std::string(g ? "," : "") + "[" + std::to_string(rg.glyph) + "," + std::to_string(rg.dx) +
                    "," + std::to_string(rg.dy) + "," + std::to_string(rg.advance) + "]";
        }
        json += std::string("]}") + (i + 1 < written.size() ? ",\n" : "\n");
    }
    json += "]}\n";
    const std::string temp = outPath + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << json;
        if (!out) {
            std::fprintf(stderr, "brittle_glyphruns: cannot write %s\n", temp.c_str());
            return 1;
        }
    }
    if (std::rename(temp.c_str(), outPath.c_str()) != 0) {
        std::fprintf(stderr, "brittle_glyphruns: cannot write %s\n", outPath.c_str());
        return 1;
    }
    return 0;
}
