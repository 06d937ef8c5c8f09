/*
 * Reads a JSON table of glyph runs and picks the run that draws a code point in its surroundings.
 * Load fetches the file's text and puts the path in front of any error, while Parse does the
 * checking and rejects the whole table for a single bad run. Find looks up the runs stored for one
 * code, tests each with Matches and prefers the longest context. Callers rely on the limits Parse
 * enforces, so a new field that is used as an index or a count should be checked there too.
 */
#include "platform/ui/text/GlyphRuns.h"

#include <charconv>
#include <fstream>
#include <iterator>

#include "platform/json/Json.h"

namespace engine {

namespace {

// "F306" -> U+F306.
bool ParseCode(std::string_view text, char32_t* out) {
    uint32_t value = 0;
    // from_chars accepts no 0x prefix, and comparing end with the end of the text refuses anything
    // left over, so "F306" passes and "F306;" fails.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > 0x10FFFF)
        return false;
    *out = char32_t(value);
    return true;
}

// A context: places, each a text of code points apart by spaces ("0916 0917"). Absent: no context.
bool ParsePlaces(const JsonNode& node, std::vector<std::u32string>* out) {
    if (node.IsNone()) return true;
    if (!node.IsArray()) return false;
    for (int i = 0; i < node.Count(); ++i) {
        if (!node[i].IsString()) return false;
        const std::string text = node[i].AsString();
        std::u32string place;
        // The loop also runs when at equals the size, so an empty text or a trailing space yields
        // an empty code, which ParseCode refuses. For "0916 0917", at goes 0, 5, 10 and stops
        // beyond the size of 9.
        for (std::size_t at = 0; at <= text.size();) {
            std::size_t space = text.find(' ', at);
            if (space == std::string::npos) space = text.size();
            char32_t c = 0;
            if (!ParseCode(std::string_view(text).substr(at, space - at), &c)) return false;
            place += c;
            at = space + 1;
        }
        out->push_back(std::move(place));
    }
    return true;
}

// Tests every place of the context against the code point at its position; an empty context fits
// anywhere. With two places before and index 5, before[0] is tested on text[3] and before[1] on
// text[4].
bool Matches(std::u32string_view text, std::size_t index, const GlyphRun& run) {
    // Must come first: it keeps the subtraction below from going under zero and the lookups inside
    // the text.
    if (run.before.size() > index || index + 1 + run.after.size() > text.size()) return false;
    const std::size_t first = index - run.before.size();
    for (std::size_t k = 0; k < run.before.size(); ++k)
        if (run.before[k].find(text[first + k]) == std::u32string::npos) return false;
    for (std::size_t k = 0; k < run.after.size(); ++k)
        if (run.after[k].find(text[index + 1 + k]) == std::u32string::npos) return false;
    return true;
}

}  // namespace

std::optional<GlyphRunTable> GlyphRunTable::Load(const std::string& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = "glyph runs " + path + ": cannot be opened";
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::string why;
    auto table = Parse(text, &why);
    if (!table && error) *error = "glyph runs " + path + ": " + why;
    return table;
}

std::optional<GlyphRunTable> GlyphRunTable::Parse(std::string_view json, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<GlyphRunTable> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::string parseError;
    const JsonNode root = JsonNode::Parse(json, &parseError);
    if (!root) return fail(parseError);
    GlyphRunTable table;
    // Read ahead of the runs because the glyph count is the upper bound for their glyph ids.
    table.mGlyphCount = root["glyphCount"].AsInt();
    table.mUnitsPerEm = root["unitsPerEm"].AsInt();
    if (table.mGlyphCount <= 0 || table.mUnitsPerEm <= 0) return fail("no glyphCount or unitsPerEm");
    const JsonNode runs = root["runs"];
    if (!runs.IsArray()) return fail("no runs array");
    for (int i = 0; i < runs.Count(); ++i) {
        const JsonNode r = runs[i];
        GlyphRun run;
        const JsonNode glyphs = r["glyphs"];
        if (!r["code"].IsString() || !ParseCode(r["code"].AsString(), &run.code) ||
            !ParsePlaces(r["before"], &run.before) || !ParsePlaces(r["after"], &run.after) ||
            !glyphs.IsArray())
            return fail("run " + std::to_string(i) + " is malformed");
        run.absorbBefore = r["absorbBefore"].AsInt();
        run.absorbAfter = r["absorbAfter"].AsInt();
        run.lead = r["lead"].AsInt();
        // Together with Matches this guarantees that absorbed neighbours exist in the text. The
        // layout subtracts absorbBefore from its index and skips absorbAfter code points without
        // checking again.
        if (run.absorbBefore < 0 || run.absorbAfter < 0 ||
            std::size_t(run.absorbBefore) > run.before.size() ||
            std::size_t(run.absorbAfter) > run.after.size())
            return fail("run " + std::to_string(i) + " takes in more than its context");
        for (int g = 0; g < glyphs.Count(); ++g) {
            const JsonNode v = glyphs[g];
            const int32_t id = v[0].AsInt();
            // Glyph 0 is refused along with ids past the end, as it is the missing-glyph box.
            if (v.Count() != 4 || id <= 0 || id >= table.mGlyphCount)
                return fail("run " + std::to_string(i) + " has a glyph outside the face");
            run.glyphs.push_back({uint32_t(id), v[1].AsInt(), v[2].AsInt(), v[3].AsInt()});
        }
        // Runs of one code stay in file order, which settles ties and the choice of fallback in
        // Find.
        table.mRuns[run.code].push_back(std::move(run));
    }
    return table;
}

// The returned pointer refers into the table, so it must not outlive it.
const GlyphRun* GlyphRunTable::Find(std::u32string_view text, std::size_t index, bool fallback) const {
    if (index >= text.size()) return nullptr;
    const auto it = mRuns.find(text[index]);
    if (it == mRuns.end()) return nullptr;
    const GlyphRun* best = nullptr;
    // Both sides count together: one place before and two after make 3 and beat two before. The
    // strict comparison keeps the earlier run when lengths are equal.
    for (const GlyphRun& run : it->second)
        if (Matches(text, index, run) &&
            (!best || run.before.size() + run.after.size() > best->before.size() + best->after.size()))
            best = &run;
    if (best || !fallback) return best;
    // Reached only when no context fits. A run that absorbs neighbours is passed over here, since
    // it would swallow code points it was not made for.
    for (const GlyphRun& run : it->second)
        if (run.absorbBefore == 0 && run.absorbAfter == 0) return &run;
    return nullptr;
}

// Counts runs, not codes: a code with three contexts adds 3.
int GlyphRunTable::runCount() const {
    int count = 0;
    for (const auto& [code, runs] : mRuns) count += int(runs.size());
    return count;
}

}  // namespace engine
