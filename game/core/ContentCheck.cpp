/*
 * Checks the game's JSON catalogue and returns every fault it finds as a line of text, so one run
 * can show several faults. CheckCatalogue hands the loader to a Checker, which reads the
 * resources, indexes the ids of the named ones and then checks the levels against those indexes.
 * The level pass also records which levels exist and what they hide; the later checks for unused
 * finds and for the level order read those records, so they must come after it.
 * CheckLevelTemplates is a separate pass that parses the levels again and asks whether the
 * templates they need exist.
 */
#include "game/core/ContentCheck.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "game/core/LevelKind.h"
#include "game/core/ResourcePaths.h"
#include "game/profile/LevelsRandomizer.h"
#include "platform/core/Excerpt.h"
#include "platform/json/Json.h"
#include "platform/ui/text/Utf8.h"

namespace brittle {

namespace {

using engine::JsonNode;

// How a member's value reads in a message: text in quotes, anything else as the JSON reader shows it.
std::string Shown(const JsonNode& node) {
    // The quotes set the text "5" apart from the number 5 in a message.
    if (node.IsString()) return '"' + engine::Excerpt(node.AsString()) + '"';
    if (node.IsObject()) return "an object";
    if (node.IsArray()) return "an array";
    if (node.IsNull()) return "null";
    return engine::Excerpt(node.AsString());
}

bool IsColourText(const std::string& text) {
    if (text.size() < 6) return false;
    // isxdigit is undefined for negative values, which bytes above 127 have where char is signed;
    // hence the cast.
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// One catalogue resource as read: its array of entries, or none when it could not be read.
struct Resource {
    // Set even when reading fails: it begins every message about the resource and is the key its
    // messages are filed under.
    std::string file;
    JsonNode entries;
    // Callers must test this and not the entries: a list with too many entries is still held in
    // entries, but leaves this false.
    bool readable = false;
};

// The ids of a named resource, with the position of their first entry; none when the resource is unreadable.
using IdIndex = std::optional<std::map<std::string, int>>;

// Holds the state of a single run: the messages so far and what the level pass learned. Checks add
// a message and carry on with the next member or entry where they can, instead of stopping at the
// first fault.
class Checker {
public:
    Checker(const ResourceLoader& load, CatalogueRules rules)
        : mLoad(load), mAll(rules == CatalogueRules::All) {}

    std::vector<std::string> Run() {
        // Everything is read before anything is compared, so a reference can be checked whichever
        // file it points into.
        Resource levels = Read("levels");
        Resource objects = Read("objects");
        Resource hammers = Read("hammers");
        Resource treasures = Read("treasures");
        Resource gems = Read("gems");
        Resource order;
        // Without the full rules the order and the string table are not even loaded, so their
        // absence is not reported.
        if (mAll) {
            order = Read("levels-order");
            ReadLanguages();
        }

        // An index is either empty of value (resource unreadable, references to it are not
        // checked) or a map, possibly with no ids in it (then every reference to it is a fault).
        const IdIndex objectIds = CheckNamed(objects, {"name", "taskName"});
        const IdIndex hammerIds = CheckNamed(hammers, {"name"});
        const IdIndex treasureIds = CheckNamed(treasures, {"name"});
        const IdIndex gemIds = CheckNamed(gems, {"name"});
        // The test of readable keeps a missing file from being reported a second time as having no
        // hammers.
        if (hammers.readable && hammers.entries.Count() == 0)
            Add(hammers.file, "", "no hammers; the player starts with the first one");
        if (levels.readable && levels.entries.Count() == 0) Add(levels.file, "", "no levels");

        CheckLevels(levels, objectIds, hammerIds, treasureIds, gemIds);
        if (!mAll) return Problems();
        // With unreadable levels mHidden would be empty and every treasure and gem would be
        // reported as hidden by no level.
        if (levels.readable) {
            CheckHidden(treasures, treasureIds, false, "treasure");
            CheckHidden(gems, gemIds, true, "gem");
        }
        // Needs both indexes; a shared id is reported once, at its first entry in gems.json.
        if (treasureIds && gemIds) {
            for (const auto& [id, entry] : *gemIds)
                if (treasureIds->count(id))
                    Add(gems.file, Entry(entry, id),
                        "the id \"" + engine::Excerpt(id) + "\" is also a treasure's id");
        }
        CheckOrder(order, levels.readable);
        return Problems();
    }

private:
    // Gives the messages out in this fixed file order, not in the map's alphabetical one. A
    // resource missing from the list would have its messages collected but never returned. The
    // lines are moved out, so this can be called only once per run.
    std::vector<std::string> Problems() {
        std::vector<std::string> all;
        for (const char* file : {"levels.json", "objects.json", "hammers.json", "treasures.json", "gems.json",
                                 "levels-order.json"})
            for (auto& line : mProblems[file]) all.push_back(std::move(line));
        return all;
    }

    // The parts "levels.json", "entry 3 (BoxWooden, Bomb)" and "has no "rim"" join to
    // "levels.json: entry 3 (BoxWooden, Bomb): has no "rim"". An empty entry marks a fault of the
    // whole file and drops the middle part.
    void Add(const std::string& file, const std::string& entry, const std::string& what) {
        mProblems[file].push_back(file + ": " + (entry.empty() ? "" : entry + ": ") + what);
    }

    // Positions count from 0, as in the JSON array; an empty id leaves out the brackets.
    static std::string Entry(int index, const std::string& id) {
        return "entry " + std::to_string(index) + (id.empty() ? "" : " (" + engine::Excerpt(id) + ")");
    }

    // Takes the name without ".json". Each early return has added its message and leaves readable
    // false, so later checks pass over the resource without repeating the fault.
    Resource Read(const std::string& name) {
        Resource r;
        r.file = name + ".json";
        const std::optional<std::string> text = mLoad(name);
        if (!text) {
            Add(r.file, "", "missing");
            return r;
        }
        // Tested before parsing, so that bad bytes are reported by position and never reach the
        // ids and texts quoted in messages.
        if (const std::size_t bad = engine::FindInvalidUtf8(*text); bad != std::string_view::npos) {
            Add(r.file, "", "not valid UTF-8 (byte " + std::to_string(bad) + ")");
            return r;
        }
        std::string error;
        const JsonNode root = JsonNode::Parse(*text, &error);
        if (root.IsNone()) {
            Add(r.file, "", error);
            return r;
        }
        // levels-order.json keeps its array under "levels", like levels.json; in the other files
        // the array has the file's own name.
        const std::string member = name == "levels-order" ? "levels" : name;
        r.entries = root[member];
        // Runs on the whole document and before the array tests, so repeated members are reported
        // even when the array is missing or too long.
        CheckDuplicates(r.file, "", root);
        if (!r.entries.IsArray()) {
            Add(r.file, "", "has no \"" + member + "\" array");
            return r;
        }
        // Exactly kMaxEntries entries still pass. Beyond that the resource counts as unreadable,
        // which also bounds the number of messages about single entries.
        if (r.entries.Count() > kMaxEntries) {
            Add(r.file, "",
                "has " + std::to_string(r.entries.Count()) + " entries; the game takes at most " +
                    std::to_string(kMaxEntries));
            return r;
        }
        r.readable = true;
        return r;
    }

    // Names must have a text in every language the game offers; those come from the string table.
    void ReadLanguages() {
        // English is required whatever the string table says. When that table is missing or is not
        // valid UTF-8, it stays the only required language, and nothing is reported here.
        mLanguages = {"en"};
        const std::optional<std::string> text = mLoad("strings");
        if (!text || !engine::IsValidUtf8(*text)) return;
        const JsonNode languages = JsonNode::Parse(*text)["languages"];
        for (int i = 0; i < languages.Count(); ++i) {
            const std::string code = languages[i].AsString();
            // A code listed twice is kept once; otherwise each missing text in that language would
            // be reported twice.
            if (!code.empty() && std::find(mLanguages.begin(), mLanguages.end(), code) == mLanguages.end())
                mLanguages.push_back(code);
        }
    }

    // Makes two passes: the first looks at the texts that are given, in any language, and the
    // second at the languages the game offers. A value that is not text is thus reported even for
    // a language outside mLanguages.
    void CheckTexts(const std::string& file, const std::string& entry, const JsonNode& node,
                    const std::string& member) {
        const JsonNode texts = node[member];
        // Add returns nothing, so returning its call reports the fault and leaves in one
        // statement.
        if (texts.IsNone()) return Add(file, entry, "has no \"" + member + "\"");
        if (!texts.IsObject())
            return Add(file, entry, "\"" + member + "\" is not an object of texts by language");
        for (const std::string& code : texts.MemberNames())
            if (!texts[code].IsString())
                Add(file, entry,
                    "\"" + member + "\" has a \"" + engine::Excerpt(code) + "\" value that is not text");
        // An empty text counts as none, just like a missing one.
        for (const std::string& code : mLanguages)
            if (texts[code].AsString().empty())
                Add(file, entry, "\"" + member + "\" has no \"" + code + "\" text");
    }

    // Builds the index of a resource's ids and, under the full rules, checks ids and texts on the
    // way. textMembers lists the members that must hold a text by language.
    IdIndex CheckNamed(const Resource& r, std::initializer_list<const char*> textMembers) {
        if (!r.readable) return std::nullopt;
        std::map<std::string, int> ids;
        for (int i = 0; i < r.entries.Count(); ++i) {
            const JsonNode e = r.entries[i];
            if (!e.IsObject()) {
                // An entry that is no object has no id to show, so only its position names it.
                Add(r.file, Entry(i, ""), "not a JSON object");
                continue;
            }
            const std::string id = e["id"].AsString();
            const std::string entry = Entry(i, id);
            // The catalogue itself takes any id and any name (lookups find the first); the game shown to
            // players needs each id once and every name in every language.
            if (id.empty()) {
                // An empty id never enters the index; CheckLevels relies on that when it fills
                // mHidden.
                if (mAll) Add(r.file, entry, "\"id\" is missing or empty");
            } else if (auto [it, added] = ids.emplace(id, i); !added && mAll) {
                // emplace leaves an existing id alone, so the index keeps the first position. If
                // entries 2, 5 and 7 share an id, both 5 and 7 are reported as "already entry 2".
                Add(r.file, entry,
                    "the id \"" + engine::Excerpt(id) + "\" is already entry " + std::to_string(it->second));
            }
            if (mAll)
                for (const char* member : textMembers) CheckTexts(r.file, entry, e, member);
        }
        return ids;
    }

    // The (object, kind) a level or an order entry names, and how the entry is called in messages:
    // "entry 12 (BoxWooden, Bomb)", with "?" for what is missing. A missing or unknown kind is reported here.
    struct PairRef {
        // Empty when missing; the callers report that, not ReadPair.
        std::string object;
        // No value when the kind is missing or unknown; checks that depend on the kind are then
        // skipped or reduced.
        std::optional<LevelKind> kind;
        // The finished label for every further message about this entry.
        std::string entry;
    };
    PairRef ReadPair(const std::string& file, int index, const JsonNode& e) {
        PairRef ref;
        const JsonNode kindNode = e["kind"];
        ref.kind = ReadLevelKind(kindNode);
        ref.object = e["object"].AsString();
        // An unknown kind is shown by its own text, so an entry 4 without an object and with the
        // kind "Foo" is called "entry 4 (?, Foo)".
        const std::string kindText = ref.kind            ? std::string(LevelKindName(*ref.kind))
                                     : kindNode.IsNone() ? "?"
                                                         : kindNode.AsString();
        ref.entry = Entry(index, (ref.object.empty() ? "?" : ref.object) + ", " + kindText);
        if (kindNode.IsNone())
            Add(file, ref.entry, "has no \"kind\"");
        else if (!ref.kind)
            Add(file, ref.entry, "\"kind\" is " + Shown(kindNode) + ", not a level kind");
        return ref;
    }

    // Checks a reference to an id of another resource; nothing is said when that resource is unreadable.
    void CheckReference(const std::string& file, const std::string& entry, const JsonNode& e,
                        const char* member, const IdIndex& ids, const char* what, const char* idFile) {
        // A missing id is reported even when the other resource is unreadable; only the lookup
        // needs its index.
        const std::string id = e[member].AsString();
        if (id.empty()) return Add(file, entry, std::string("has no \"") + member + "\"");
        if (ids && !ids->count(id))
            Add(file, entry,
                std::string("\"") + member + "\" \"" + engine::Excerpt(id) + "\" names no " + what + " in " +
                    idFile);
    }

    // Checks each level and fills mLevelPairs, mLevelEntries and mHidden for the checks that
    // follow. References, finds and colours are checked under both sets of rules; numbers,
    // repeated pairs and the opening levels only under the full ones.
    void CheckLevels(const Resource& r, const IdIndex& objectIds, const IdIndex& hammerIds,
                     const IdIndex& treasureIds, const IdIndex& gemIds) {
        if (!r.readable) return;
        // The first entry of each (object, kind) pair, so that a repeat can point back to it.
        std::map<std::pair<std::string, LevelKind>, int> pairs;
        for (int i = 0; i < r.entries.Count(); ++i) {
            const JsonNode e = r.entries[i];
            if (!e.IsObject()) {
                Add(r.file, Entry(i, ""), "not a JSON object");
                continue;
            }
            // The names bind in the order of PairRef's fields. object and entry are both strings,
            // so swapping those fields would still compile and mix them up here and in CheckOrder.
            const auto [object, kind, entry] = ReadPair(r.file, i, e);
            if (mAll) CheckNumbers(r.file, entry, e, kind);
            CheckReference(r.file, entry, e, "object", objectIds, "object", "objects.json");
            CheckReference(r.file, entry, e, "hammer", hammerIds, "hammer", "hammers.json");
            CheckTreasure(r.file, entry, e, kind, treasureIds, gemIds);
            for (const char* member : {"back", "rim"}) {
                const JsonNode colour = e[member];
                if (colour.IsNone())
                    Add(r.file, entry, std::string("has no \"") + member + "\"");
                else if (!colour.IsString() || !IsColourText(colour.AsString()))
                    Add(r.file, entry,
                        std::string("\"") + member + "\" is " + Shown(colour) +
                            ", not six hexadecimal digits");
            }
            // Entries without an object or a known kind are left out, since their missing part is
            // already reported and two of them are not the same level.
            if (mAll && kind && !object.empty()) {
                if (auto [it, added] = pairs.emplace(std::make_pair(object, *kind), i); !added)
                    Add(r.file, entry,
                        "the pair (" + engine::Excerpt(object) + ", " + std::string(LevelKindName(*kind)) +
                            ") is already entry " + std::to_string(it->second));
                else {
                    mLevelPairs.insert(it->first);
                    // Only the first entry of a pair gets here, so a level left out of the order
                    // is reported once even if levels.json repeats it.
                    mLevelEntries.emplace_back(it->first, i);
                }
            }
            // The flag keeps treasures and gems apart: a level that hides the gem "x" does not
            // count as hiding a treasure "x". An empty id does no harm, as no index contains one
            // to look up.
            if (kind) mHidden.insert({e["treasure"].AsString(), RulesOf(*kind).hidesGem});
        }
        if (!mAll || r.entries.Count() == 0) return;  // no levels at all is said once
        // The level order opens with these fixed levels, so each must exist in levels.json.
        for (const LevelsRandomizer::OpeningLevel& p : LevelsRandomizer::kOpening)
            if (!mLevelPairs.count({std::string(p.objectId), p.kind}))
                Add(r.file, "",
                    "no level (" + std::string(p.objectId) + ", " + std::string(LevelKindName(p.kind)) +
                        "), which opens the level order");
    }

    // The numbers of a level, each within what the game can show and play (kLimits in ContentCheck.h).
    void CheckNumbers(const std::string& file, const std::string& entry, const JsonNode& e,
                      std::optional<LevelKind> kind) {
        // Coins may be left out; when given, both 0 and kMaxLevelCoins are allowed.
        const JsonNode coins = e["coins"];
        if (!coins.IsNone()) {
            const std::optional<int64_t> value = coins.AsWholeNumber();
            if (!value || *value < 0 || *value > kMaxLevelCoins)
                Add(file, entry,
                    "\"coins\" is " + Shown(coins) + ", not a whole number from 0 to " +
                        std::to_string(kMaxLevelCoins));
        }
        // Null for an unknown kind, which turns off the "needs" tests below and leaves only the
        // range tests.
        const LevelKindRules* rules = kind ? &RulesOf(*kind) : nullptr;
        // For a kind that counts taps, a missing value or a whole number such as -3 gets the
        // "needs" message. A value such as 2.5 is no whole number, so it falls through to the
        // range test, whose message shows the value.
        const JsonNode hits = e["hits"];
        if (rules && rules->countsTaps &&
            (hits.IsNone() || (hits.AsWholeNumber() && *hits.AsWholeNumber() <= 0)))
            Add(file, entry, "a " + std::string(rules->name) + " level needs \"hits\" > 0");
        else if (!hits.IsNone()) {
            const std::optional<int64_t> value = hits.AsWholeNumber();
            if (!value || *value < 0 || *value > kMaxBombHits)
                Add(file, entry,
                    "\"hits\" is " + Shown(hits) + ", not a whole number from 1 to " +
                        std::to_string(kMaxBombHits) + " (the tap marks that fit)");
        }
        const JsonNode timeNode = e["time"];
        // Written as !(time > 0), the test below also catches NaN, which a plain time <= 0 would
        // let through. A time of 1e-50 is above 0 as a double but 0 as a float, so it fails too.
        // Infinity is kept out of the first branch and gets the range message instead.
        const double time = timeNode.AsDouble();
        // The level reads its time as a float: a time that rounds to 0 there is no time at all.
        if (rules && rules->hasTimeLimit && (!(time > 0) || !(float(time) > 0)) && !std::isinf(time))
            Add(file, entry, "a " + std::string(rules->name) + " level needs \"time\" > 0");
        else if (!timeNode.IsNone() &&
                 (!(timeNode.IsNumber() || timeNode.IsString()) || !std::isfinite(time) || time < 0 ||
                  time > kMaxLevelSeconds || (time == 0 && !IsZero(timeNode))))
            Add(file, entry,
                "\"time\" is " + Shown(timeNode) + ", not a number of seconds from 0 to " +
                    std::to_string(int(kMaxLevelSeconds)));
    }

    // Tells a real zero from text that only reads as 0 because it is no number. It is called once
    // the value has read as 0, so a number node needs no further test, while "0.0" passes and
    // "abc" does not.
    static bool IsZero(const JsonNode& node) {
        double v = 1;
        return node.IsNumber() || (node.IsString() && engine::ParseFloat(node.AsString(), v) && v == 0);
    }

    // Every object of a resource names each member once: with a name given twice only the last value
    // would be read, silently.
    void CheckDuplicates(const std::string& file, const std::string& entry, const JsonNode& node,
                         int depth = 0) {
        // Bounds the recursion by the depth limit of the JSON reader.
        if (depth > JsonNode::kMaxDepth) return;
        for (const std::string& name : node.DuplicateNames())
            Add(file, entry, "names the member \"" + engine::Excerpt(name) + "\" more than once");
        for (int i = 0; i < node.Count(); ++i) {
            // The entries of the resource's array are named like every other message about them.
            const bool isEntry = depth == 1 && node.IsArray();
            // The root is at depth 0 and the resource's array at depth 1, so the label is set on
            // the way into an entry. Deeper calls pass it on: a language given twice inside a
            // "name" of entry 3 is still reported under "entry 3".
            CheckDuplicates(file, isEntry ? Entry(i, "") : entry, node[i], depth + 1);
        }
    }

    // The member "treasure" holds the id of a gem or of a treasure; the level's kind decides which
    // index it is looked up in.
    void CheckTreasure(const std::string& file, const std::string& entry, const JsonNode& e,
                       std::optional<LevelKind> kind, const IdIndex& treasureIds, const IdIndex& gemIds) {
        const std::string id = e["treasure"].AsString();
        if (id.empty()) return Add(file, entry, "has no \"treasure\"");
        // Without a kind it is unknown which index applies, and ReadPair has already reported the
        // kind.
        if (!kind) return;
        const bool gem = RulesOf(*kind).hidesGem;
        const IdIndex& ids = gem ? gemIds : treasureIds;
        if (ids && !ids->count(id))
            Add(file, entry,
                "a " + std::string(LevelKindName(*kind)) + " level hides a " +
                    (gem ? "gem, but \"" + engine::Excerpt(id) + "\" names no gem in gems.json"
                         : "treasure, but \"" + engine::Excerpt(id) +
                               "\" names no treasure in treasures.json"));
    }

    // Reports the finds that no level hides. It reads mHidden, so CheckLevels must have run on
    // readable levels first.
    void CheckHidden(const Resource& r, const IdIndex& ids, bool gem, const char* what) {
        if (!ids) return;
        for (const auto& [id, entry] : *ids)
            if (!mHidden.count({id, gem}))
                Add(r.file, Entry(entry, id), std::string("no level hides this ") + what);
    }

    // Checks both directions: each entry must name an existing level not named before, and each
    // level must be named. With unreadable levels only the repeats and the faults within the
    // entries are checked.
    void CheckOrder(const Resource& r, bool levelsReadable) {
        if (!r.readable) return;
        // One message here replaces one for every level that an empty order leaves out.
        if (r.entries.Count() == 0) return Add(r.file, "", "the order names no level");
        // Each level the order names, at its first entry.
        std::map<std::pair<std::string, LevelKind>, int> named;
        for (int i = 0; i < r.entries.Count(); ++i) {
            const JsonNode e = r.entries[i];
            if (!e.IsObject()) {
                Add(r.file, Entry(i, ""), "not a JSON object");
                continue;
            }
            const auto [object, kind, entry] = ReadPair(r.file, i, e);
            if (object.empty()) Add(r.file, entry, "has no \"object\"");
            // A pair that names no level stops here and does not enter named, so repeating it
            // gives this message again, not the one about repeats.
            if (kind && !object.empty() && levelsReadable && !mLevelPairs.count({object, *kind}))
                Add(r.file, entry, "names no level in levels.json");
            else if (kind && !object.empty())
                if (auto [it, added] = named.emplace(std::make_pair(object, *kind), i); !added)
                    Add(r.file, entry,
                        "names the same level as entry " + std::to_string(it->second) +
                            " (each level comes once in the order)");
        }
        // The order plays every level once: a level it leaves out could never be reached.
        if (!levelsReadable) return;
        // Walks the vector, not the sorted set of pairs, so the messages follow the order of
        // levels.json.
        for (const auto& [pair, entry] : mLevelEntries)
            if (!named.count(pair))
                Add(r.file, "",
                    "never names the level of levels.json entry " + std::to_string(entry) + " (" +
                        engine::Excerpt(pair.first) + ", " + std::string(LevelKindName(pair.second)) +
                        "), which could never be played");
    }

    // Only a reference: the loader must outlive the Checker.
    const ResourceLoader& mLoad;
    const bool mAll;  // CatalogueRules::All
    std::vector<std::string> mLanguages;
    // The keys are file names with ".json", and must match the list in Problems.
    std::map<std::string, std::vector<std::string>> mProblems;  // by file
    std::set<std::pair<std::string, LevelKind>> mLevelPairs;    // (object id, kind) of every level
    std::vector<std::pair<std::pair<std::string, LevelKind>, int>> mLevelEntries;  // the same, with its entry
    std::set<std::pair<std::string, bool>> mHidden;  // (find id, is a gem) hidden by some level
};

}  // namespace

std::vector<std::string> CheckCatalogue(const ResourceLoader& load, CatalogueRules rules) {
    // A new Checker for each call, so no messages or records carry over from an earlier check.
    return Checker(load, rules).Run();
}

// Reports nothing about missing or faulty levels, which CheckCatalogue covers; it only asks for
// the templates of levels that can be read.
std::vector<std::string> CheckLevelTemplates(const ResourceLoader& load, const TemplateLookup& hasTemplate) {
    std::vector<std::string> problems;
    const std::optional<std::string> text = load("levels");
    if (!text) return problems;
    const JsonNode levels = JsonNode::Parse(*text)["levels"];
    // The paths already asked for, shared by all levels.
    std::set<std::string> asked;
    for (int i = 0; i < levels.Count(); ++i) {
        const JsonNode e = levels[i];
        const std::optional<LevelKind> kind = ReadLevelKind(e["kind"]);
        const std::string object = e["object"].AsString(), hammer = e["hammer"].AsString(),
                          treasure = e["treasure"].AsString();
        // All four parts are required; a level lacking one is skipped whole, so its other
        // templates are not asked for here.
        if (!kind || object.empty() || hammer.empty() || treasure.empty()) continue;
        const std::string entry =
            "entry " + std::to_string(i) + " (" + object + ", " + std::string(LevelKindName(*kind)) + ")";
        // The find's path needs the kind as well as the id, because the kind decides between gem
        // and treasure.
        const std::pair<std::string, const char*> needed[] = {
            {ObjectTemplatePath(object), "its object"},
            {HammerTemplatePath(hammer), "its hammer"},
            {FindTemplatePath(*kind, treasure), RulesOf(*kind).hidesGem ? "its gem" : "its treasure"}};
        for (const auto& [path, what] : needed) {
            // The insert comes first, so a path met before is neither looked up nor reported
            // again. If levels 4 and 9 use the same hammer and its template is missing, only entry
            // 4 is named.
            if (!asked.insert(path).second || hasTemplate(path)) continue;
            problems.push_back("levels.json: " + entry + ": no template \"" + path + "\" (" + what + ")");
        }
    }
    return problems;
}

}  // namespace brittle
