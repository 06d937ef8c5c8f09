/*
 * Tests the content checks at two scales: the shipped JSON files, and a small catalogue held in
 * memory. The checks get their text through a loader callback that maps a resource name to its
 * text or to nothing, so the same functions run on files and on edited strings. The shipped tests
 * go beyond the rules, looking at the spread of the levels and replaying the level order against
 * the randomizer's spacing. The other tests break one thing at a time and compare the reported
 * lines word for word.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "game/core/ContentCheck.h"
#include "platform/json/Json.h"

using brittle::CheckCatalogue;
using engine::JsonNode;

namespace {

// The languages the game ships; the shipped names must have a text in each.
const char* kShippedStrings = R"({"languages": ["en", "ru", "hi", "de", "es", "fr", "pt"], "strings": []})";

// The loader for the shipped catalogue. The "strings" resource is answered from the constant above
// instead of a file, so the names are checked against that fixed list of languages.
std::optional<std::string> ReadShipped(std::string_view name) {
    if (name == "strings") return std::string(kShippedStrings);
    // Binary mode keeps the bytes as they are on disk, which the byte-for-byte comparison of the
    // level order relies on.
    std::ifstream in(std::string(BRITTLE_SOURCE_DIR "/content/resources/") + std::string(name) + ".json",
                     std::ios::binary);
    // A file that cannot be opened counts as a missing resource, which the check reports as a
    // problem.
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads and parses the resource again on each call and returns one of its top-level members. The
// file has to be readable, since the text is taken without a check.
JsonNode Shipped(const char* name, const char* member) {
    return JsonNode::Parse(*ReadShipped(name))[member];
}

// The check returns one line for each problem, so an empty list is the pass, and a failure prints
// the lines themselves.
TEST(ContentCheck, ShippedCatalogueHasNoProblems) {
    EXPECT_THAT(CheckCatalogue(ReadShipped), testing::IsEmpty());
}

// What the rules cannot say: the shipped levels are a full, mixed, gently rising run in every kind.
TEST(ContentCheck, ShippedLevelsMakeAPleasantRun) {
    const JsonNode levels = Shipped("levels", "levels");
    const JsonNode order = Shipped("levels-order", "levels");
    ASSERT_GE(levels.Count(), 40);

    // Lowest and highest coins for each kind, both ends included. The keys also serve as the list
    // of known kinds.
    std::map<std::string, std::pair<int, int>> coinRange = {{"Regular", {20, 40}},
                                                            {"Bomb", {40, 70}},
                                                            {"Time", {40, 70}},
                                                            {"Chain", {50, 90}},
                                                            {"Fragile", {50, 90}}};
    // Levels by object and kind, the pair by which the order file names them. A repeated pair
    // would take one slot here, leaving fewer pairs than levels.
    std::map<std::pair<std::string, std::string>, JsonNode> byPair;
    std::map<std::string, int> perKind;
    for (int i = 0; i < levels.Count(); ++i) {
        const JsonNode l = levels[i];
        const std::string kind = l["kind"].AsString();
        byPair[{l["object"].AsString(), kind}] = l;
        perKind[kind] += 1;
        SCOPED_TRACE("level " + std::to_string(i) + " " + l["object"].AsString() + " " + kind);
        // An assertion and not an expectation, because the lookups below use operator[], which
        // would add an unknown kind with the range 0 to 0.
        ASSERT_TRUE(coinRange.count(kind));
        EXPECT_GE(l["coins"].AsInt(), coinRange[kind].first);
        EXPECT_LE(l["coins"].AsInt(), coinRange[kind].second);
        if (kind == "Bomb") {
            EXPECT_GE(l["hits"].AsInt(), 14);
            EXPECT_LE(l["hits"].AsInt(), 30);
        }
        if (kind == "Time") {
            EXPECT_GE(l["time"].AsFloat(), 15);
            EXPECT_LE(l["time"].AsFloat(), 35);
        }
        // A soft background, and a rim light brighter than it.
        auto channelSum = [](const std::string& hex) {
            // Adds the red, green and blue bytes as a rough brightness. "E3ABBC" gives 227 + 171 +
            // 188 = 586 and "FFA8BD" gives 255 + 168 + 189 = 612, so that rim is brighter than
            // that background.
            return std::stoi(hex.substr(0, 2), nullptr, 16) + std::stoi(hex.substr(2, 2), nullptr, 16) +
                   std::stoi(hex.substr(4, 2), nullptr, 16);
        };
        // The three channels must average at least 128, a sum of 384.
        EXPECT_GE(channelSum(l["back"].AsString()), 3 * 128);
        EXPECT_GT(channelSum(l["rim"].AsString()), channelSum(l["back"].AsString()));
    }
    // This loop sees only kinds that occur at least once; a kind with no level at all is caught by
    // the size check after it.
    for (const auto& [kind, count] : perKind) EXPECT_GE(count, 7) << kind;
    EXPECT_EQ(perKind.size(), 5u);

    // Every level once; the same object and the same kind do not come back soon, across the wrap too.
    ASSERT_EQ(order.Count(), levels.Count());
    // The pairs met so far. With as many entries as levels, no pair repeated and each pair known
    // in byPair, the order must name every level exactly once.
    std::set<std::pair<std::string, std::string>> seen;
    const int n = order.Count();
    for (int i = 0; i < n; ++i) {
        const std::string object = order[i]["object"].AsString(), kind = order[i]["kind"].AsString();
        SCOPED_TRACE("order entry " + std::to_string(i) + " " + object + " " + kind);
        EXPECT_TRUE(seen.insert({object, kind}).second);
        ASSERT_TRUE(byPair.count({object, kind}));
        // The order is treated as a ring. Adding n before the remainder keeps the index from going
        // negative: with n = 40, entry 2 looked at 5 back is entry 37.
        for (int back = 1; back <= 5; ++back)
            EXPECT_NE(order[(i - back + n) % n]["object"].AsString(), object) << back << " entries back";
        // Kinds get a shorter distance than objects because there are only five of them to
        // alternate.
        for (int back = 1; back <= 2; ++back)
            EXPECT_NE(order[(i - back + n) % n]["kind"].AsString(), kind) << back << " entries back";
    }
}

// The shipped order is the game's own random order: what the level order tool draws (its output is the
// checked-in file, byte for byte), and at every step a level the randomizer could have chosen: an object
// not among the last ceil(2n/3) remembered, a kind not among the last 3, each rule dropped only when no
// level left could meet it (the kind rule first), and a level chosen under a dropped rule not remembered.
TEST(ContentCheck, ShippedOrderIsTheRandomizersDrawWithItsSpacing) {
    // The tool gets the content directory as its argument, and what it prints is captured through
    // a pipe.
    const std::string command = std::string(BRITTLE_LEVELS_ORDER_TOOL) + " " BRITTLE_SOURCE_DIR "/content";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string drawn;
    char buffer[4096];
    // Reads until fread returns 0. Each chunk is appended with its byte count, so the buffer needs
    // no terminator and a short read adds only what arrived.
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) drawn.append(buffer, got);
    // Closing waits for the tool and returns its exit status. It comes after the pipe is drained,
    // so the tool has been able to write everything.
    ASSERT_EQ(pclose(pipe), 0) << command;
    // The replay below judges the checked-in file, so this comparison is what ties its result to
    // the tool's present output.
    EXPECT_EQ(drawn, *ReadShipped("levels-order")) << "draw it again: " << command;

    const JsonNode objects = Shipped("objects", "objects");
    const JsonNode levels = Shipped("levels", "levels");
    const JsonNode order = Shipped("levels-order", "levels");
    // Gives each object id its position in objects.json. The lookups below use at(), which throws
    // on an id that is not there.
    std::map<std::string, int> objectIndex;
    for (int i = 0; i < objects.Count(); ++i) objectIndex[objects[i]["id"].AsString()] = i;
    const int kinds = 5;
    // The float division matters, since integer division would round down before ceil could act.
    // With 8 objects, 16 / 3 is 5.33 and the memory holds 6.
    const int objectMemory = int(std::ceil(float(objects.Count() + objects.Count()) / 3.0f));
    // Turns a kind's name into a position from 0 to 4. A name not in the list gives 5, the
    // distance to the end. The positions are only compared with each other, so their order has no
    // effect here.
    auto kindOf = [](const JsonNode& entry) {
        const std::string name = entry["kind"].AsString();
        const char* names[] = {"Regular", "Bomb", "Time", "Chain", "Fragile"};
        return int(
            std::find_if(std::begin(names), std::end(names), [&](const char* k) { return name == k; }) -
            std::begin(names));
    };
    using Level = std::pair<int, int>;  // object position, kind
    // The levels not yet drawn. Each step searches this list for what the randomizer could still
    // have chosen, then takes its own level out.
    std::vector<Level> left;
    for (int i = 0; i < levels.Count(); ++i)
        left.push_back({objectIndex.at(levels[i]["object"].AsString()), kindOf(levels[i])});
    ASSERT_EQ(order.Count(), levels.Count());

    // The randomizer's two memories, oldest first.
    std::vector<int> lastObjects, lastKinds;
    // Adds the newest value at the back and drops the oldest once the capacity is passed: with
    // capacity 3, adding 3 to {0, 1, 2} leaves {1, 2, 3}.
    auto remember = [](std::vector<int>& memory, int value, int capacity) {
        memory.push_back(value);
        if (int(memory.size()) > capacity) memory.erase(memory.begin());
    };
    auto remembered = [](const std::vector<int>& memory, int value) {
        return std::find(memory.begin(), memory.end(), value) != memory.end();
    };
    // Count the steps at which no remaining level could meet a rule. They measure how often the
    // draw had to give way, not mistakes in the order.
    int droppedKind = 0, droppedObject = 0;
    for (int i = 0; i < order.Count(); ++i) {
        const Level level{objectIndex.at(order[i]["object"].AsString()), kindOf(order[i])};
        SCOPED_TRACE("order entry " + std::to_string(i) + " " + order[i]["object"].AsString() + " " +
                     order[i]["kind"].AsString());
        const auto it = std::find(left.begin(), left.end(), level);
        // Stops the test here, because the erase at the end of the step needs an iterator to a
        // real element.
        ASSERT_NE(it, left.end()) << "every level once";
        // Both answers are taken before this level enters the memories; asked afterwards, the
        // level would find itself and never look free.
        const bool objectFree = !remembered(lastObjects, level.first);
        const bool kindFree = !remembered(lastKinds, level.second);
        // The first five entries are the fixed opening, so the spacing rules are not asked of
        // them. They still fill the memories that later entries are judged by.
        if (i >= 5) {
            // Looks for a single level that meets both rules: one with a free object and another
            // with a free kind do not add up to a choice. The level drawn at this step is still in
            // the list and counts as a candidate.
            bool bothPossible = false, objectPossible = false;
            for (const Level& l : left) {
                objectPossible = objectPossible || !remembered(lastObjects, l.first);
                bothPossible =
                    bothPossible || (!remembered(lastObjects, l.first) && !remembered(lastKinds, l.second));
            }
            // The rules give way in order. If some level meets both, the drawn one must too; if
            // only the object rule can be met, the kind is let go; if neither case holds, nothing
            // is required and the step is just counted.
            if (bothPossible) {
                EXPECT_TRUE(objectFree && kindFree) << "a level that meets both rules was left";
            } else if (objectPossible) {
                EXPECT_TRUE(objectFree) << "a level with a free object was left";
                ++droppedKind;
            } else {
                ++droppedObject;
            }
        }
        // Removes this one level only after the candidates were searched, so the next step sees
        // exactly what remains.
        left.erase(it);
        // The opening always enters both memories; later levels only the memory whose rule they met.
        if (i < 5 || objectFree) remember(lastObjects, level.first, objectMemory);
        // (5 + 1) / 2 gives a memory of 3 kinds. A kind drawn while its rule was dropped is still
        // in the memory, and adding it again would push out an older kind too early.
        if (i < 5 || kindFree) remember(lastKinds, level.second, (kinds + 1) / 2);
    }
    // What the shipped draw gives: the rules hold to the end but for one kind in the last levels.
    EXPECT_LE(droppedKind, 1);
    // The object rule never has to give way: at each step after the opening some remaining level
    // has an object outside the memory.
    EXPECT_EQ(droppedObject, 0);
}

// A small sound catalogue; each case below breaks it in one place.
const std::map<std::string, std::string> kFixture = {
    {"levels", R"({"levels": [
  {"kind": "Regular", "coins": 20, "object": "PiggyBank", "treasure": "GoldCoin", "hammer": "WoodenMallet", "back": "E3ABBC", "rim": "FFA8BD"},
  {"kind": "Bomb", "hits": 25, "coins": 40, "object": "BoxWooden", "treasure": "Ruby_1", "hammer": "WoodenMallet", "back": "DBAC94", "rim": "FFCBA8"},
  {"kind": "Time", "time": 34.5, "coins": 40, "object": "ColumnAntique", "treasure": "Key", "hammer": "WoodenMallet", "back": "9CC1DE", "rim": "A8D4FF"},
  {"kind": "Fragile", "coins": 55, "object": "ChristmasTreeToy", "treasure": "Emerald_1", "hammer": "WoodenMallet", "back": "B3E6C0", "rim": "A8FFC5"},
  {"kind": "Chain", "coins": 55, "object": "Flacon", "treasure": "Ring", "hammer": "WoodenMallet", "back": "E0A3D4", "rim": "FFA8E8"},
  {"kind": "Bomb", "hits": 21, "coins": 45, "object": "PiggyBank", "treasure": "Ruby_1", "hammer": "IronHammer", "back": "94DBD2", "rim": "B4FDF8"}
]})"},
    {"objects", R"({"objects": [
  {"id": "PiggyBank", "name": {"en": "Piggy Bank", "de": "Sparschwein"}, "taskName": {"en": "Smash the piggy bank!", "de": "Zerschlag das Sparschwein!"}},
  {"id": "BoxWooden", "name": {"en": "Wooden Box", "de": "Holzkiste"}, "taskName": {"en": "Break the wooden box!", "de": "Zertrümmere die Holzkiste!"}},
  {"id": "ColumnAntique", "name": {"en": "Antique Column", "de": "Antike Säule"}, "taskName": {"en": "Bring down the antique column!", "de": "Bring die antike Säule zu Fall!"}},
  {"id": "ChristmasTreeToy", "name": {"en": "Christmas Bauble", "de": "Christbaumkugel"}, "taskName": {"en": "Shatter the Christmas bauble!", "de": "Zerbrich die Christbaumkugel!"}},
  {"id": "Flacon", "name": {"en": "Perfume Bottle", "de": "Parfümflakon"}, "taskName": {"en": "Shatter the perfume bottle!", "de": "Zerbrich den Parfümflakon!"}}
]})"},
    {"hammers", R"({"hammers": [
  {"id": "WoodenMallet", "name": {"en": "Wooden Mallet", "de": "Holzhammer"}},
  {"id": "IronHammer", "name": {"en": "Iron Hammer", "de": "Eisenhammer"}},
  {"id": "GoldenHammer", "name": {"en": "Golden Hammer", "de": "Goldener Hammer"}}
]})"},
    {"treasures", R"({"treasures": [
  {"id": "GoldCoin", "name": {"en": "Gold Coin", "de": "Goldmünze"}},
  {"id": "Key", "name": {"en": "Key", "de": "Schlüssel"}},
  {"id": "Ring", "name": {"en": "Ring", "de": "Ring"}}
]})"},
    {"gems", R"({"gems": [
  {"id": "Ruby_1", "name": {"en": "Ruby", "de": "Rubin"}},
  {"id": "Emerald_1", "name": {"en": "Emerald", "de": "Smaragd"}}
]})"},
    {"levels-order", R"({"levels": [
  {"object": "PiggyBank", "kind": "Regular"}, {"object": "BoxWooden", "kind": "Bomb"},
  {"object": "ColumnAntique", "kind": "Time"}, {"object": "ChristmasTreeToy", "kind": "Fragile"},
  {"object": "Flacon", "kind": "Chain"}, {"object": "PiggyBank", "kind": "Bomb"}
]})"},
    {"strings", R"({"languages": ["en", "de"], "strings": []})"},
};

// One way to break the fixture: in `resource`, the first `from` becomes `to` (all of the text when `from`
// is empty; no resource at all when `to` is none).
struct Case {
    // Name of the resource to edit, without ".json"; it has to be one of the fixture's keys.
    const char* resource;
    // Only the first match is replaced, so the text must be specific enough to hit the intended
    // entry: "hits": 21 finds entry 5, while "hits": alone would find the 25 of entry 1.
    const char* from;
    // Optional, so that a missing resource can be told from one whose text is replaced. It is a
    // std::string because one case needs a NUL byte inside the text.
    std::optional<std::string> to;
    // The full problem lines. For an exact case their order counts as well, and an empty list
    // demands that the edit causes no problem.
    std::vector<std::string> expected;
    // Cases that leave this out get the strict comparison. The loose one suits edits with side
    // effects, such as a renamed object that also upsets the level order.
    bool exact = true;  // false: the expected lines are among the problems (which also list their fallout)
};

// The intact fixture must pass first, so that a problem found later can only come from the edit.
// Then each case edits a fresh copy, runs the full check, and runs the narrower Records check on
// the same texts to see that its lines are among the full ones.
TEST(ContentCheck, ReportsEachBrokenRuleWithFileEntryAndProblem) {
    // Byte positions count from 0: in the treasures case the bracket is byte 14 and the bad lead
    // byte follows at 15. The hammers text with a NUL has 15 bytes before it and 2 after, hence
    // the explicit length of 18. The long colour is 500 letters plus one decoded line break,
    // reported as 501 bytes but shown only up to the first 80. Numbers are judged as the level
    // would hold them, so 1e-300 turns into 0 as a float, and 1e39 is beyond a float's range.
    const Case cases[] = {
        // Resources.
        {"levels", "", std::nullopt, {"levels.json: missing"}},
        {"objects", "[", "[}", {"objects.json: not valid JSON"}},
        {"hammers", "\"hammers\"", "\"hammer\"", {"hammers.json: has no \"hammers\" array"}},
        {"treasures", "", "{\"treasures\": [\xC3\x28]}", {"treasures.json: not valid UTF-8 (byte 15)"}},
        {"gems", "\"Emerald\"", "\"Emer\xED\xA0\x80\"", {"gems.json: not valid UTF-8 (byte 112)"}},
        {"strings", "", std::nullopt, {}},  // names then need only "en"; the string check reports the file
        // Level kinds: the name, its value as a number or as text; nothing else.
        {"levels", "\"kind\": \"Bomb\", \"hits\": 21", "\"kind\": 1, \"hits\": 21", {}},
        {"levels", "\"kind\": \"Bomb\", \"hits\": 21", "\"kind\": \"1\", \"hits\": 21", {}},
        {"levels",
         "\"kind\": \"Bomb\", \"hits\": 21",
         "\"kind\": \"bomb\", \"hits\": 21",
         {R"(levels.json: entry 5 (PiggyBank, bomb): "kind" is "bomb", not a level kind)"},
         false},
        {"levels",
         "\"kind\": \"Bomb\", \"hits\": 21",
         "\"kind\": 5, \"hits\": 21",
         {R"(levels.json: entry 5 (PiggyBank, 5): "kind" is 5, not a level kind)"},
         false},
        {"levels",
         "\"kind\": \"Bomb\", \"hits\": 21",
         "\"kind\": 1.5, \"hits\": 21",
         {R"(levels.json: entry 5 (PiggyBank, 1.5): "kind" is 1.5, not a level kind)"},
         false},
        {"levels",
         "\"kind\": \"Bomb\", \"hits\": 21",
         "\"hits\": 21",
         {R"(levels.json: entry 5 (PiggyBank, ?): has no "kind")"},
         false},
        // What each kind needs.
        {"levels",
         "\"hits\": 21",
         "\"hits\": 0",
         {R"(levels.json: entry 5 (PiggyBank, Bomb): a Bomb level needs "hits" > 0)"}},
        {"levels",
         "\"hits\": 21",
         "\"hit\": 21",
         {R"(levels.json: entry 5 (PiggyBank, Bomb): a Bomb level needs "hits" > 0)"}},
        {"levels", "\"time\": 34.5", "\"time\": \"12.5\"", {}},
        {"levels",
         "\"time\": 34.5",
         "\"time\": \"12,5\"",
         {R"(levels.json: entry 2 (ColumnAntique, Time): a Time level needs "time" > 0)"}},
        {"levels",
         "\"time\": 34.5",
         "\"time\": 1e-300",  // 0 once read as the level's float
         {R"(levels.json: entry 2 (ColumnAntique, Time): a Time level needs "time" > 0)"}},
        {"levels",
         "\"time\": 34.5",
         "\"time\": 1e39",
         {R"(levels.json: entry 2 (ColumnAntique, Time): "time" is 1e+39, not a number of seconds from 0 to 600)"}},
        // Colours.
        {"levels", "\"back\": \"94DBD2\"", "\"back\": \"94DBD2FF\"", {}},
        {"levels",
         "\"back\": \"94DBD2\"",
         "\"back\": \"94DBD\"",
         {R"(levels.json: entry 5 (PiggyBank, Bomb): "back" is "94DBD", not six hexadecimal digits)"}},
        {"levels",
         "\"back\": \"94DBD2\"",
         "\"back\": \"#94DBD2\"",
         {R"(levels.json: entry 5 (PiggyBank, Bomb): "back" is "#94DBD2", not six hexadecimal digits)"}},
        {"levels", ", \"rim\": \"B4FDF8\"", "", {R"(levels.json: entry 5 (PiggyBank, Bomb): has no "rim")"}},
        {"levels",
         "\"rim\": \"B4FDF8\"",
         "\"rim\": 123456",
         {R"(levels.json: entry 5 (PiggyBank, Bomb): "rim" is 123456, not six hexadecimal digits)"}},
        {"levels",
         "\"back\": \"94DBD2\"",
         "\"back\": \"" + std::string(500, 'Z') + "\\n\"",
         {R"(levels.json: entry 5 (PiggyBank, Bomb): "back" is ")" + std::string(80, 'Z') +
          R"x(... (501 bytes)", not six hexadecimal digits)x"}},
        // A NUL byte would end the text early for the JSON lexer: the resource is refused.
        {"hammers", "", std::string("{\"hammers\": []}\0{}", 18), {"hammers.json: a NUL byte at byte 15"}},
        // References.
        {"levels",
         "\"object\": \"PiggyBank\", \"treasure\": \"Ruby_1\"",
         "\"object\": \"Piggy\", \"treasure\": \"Ruby_1\"",
         {R"(levels.json: entry 5 (Piggy, Bomb): "object" "Piggy" names no object in objects.json)"},
         false},
        {"levels",
         "\"hammer\": \"IronHammer\"",
         "\"hammer\": \"Iron\\nHammer\"",  // a line break in a value stays inside its one line
         {R"(levels.json: entry 5 (PiggyBank, Bomb): "hammer" "Iron\nHammer" names no hammer in hammers.json)"}},
        {"levels",
         "\"hammer\": \"IronHammer\"",
         "\"hammer\": \"SteelHammer\"",
         {R"(levels.json: entry 5 (PiggyBank, Bomb): "hammer" "SteelHammer" names no hammer in hammers.json)"}},
        {"levels",
         "\"object\": \"PiggyBank\", \"treasure\": \"Ruby_1\"",
         "\"object\": \"PiggyBank\", \"treasure\": \"GoldCoin\"",
         {R"(levels.json: entry 5 (PiggyBank, Bomb): a Bomb level hides a gem, but "GoldCoin" names no gem in gems.json)"}},
        {"levels",
         "\"treasure\": \"GoldCoin\"",
         "\"treasure\": \"Ruby_1\"",
         {R"(levels.json: entry 0 (PiggyBank, Regular): a Regular level hides a treasure, but "Ruby_1" names no treasure in treasures.json)",
          "treasures.json: entry 0 (GoldCoin): no level hides this treasure"}},
        {"levels",
         "\"treasure\": \"Ring\", ",
         "",
         {R"(levels.json: entry 4 (Flacon, Chain): has no "treasure")",
          "treasures.json: entry 2 (Ring): no level hides this treasure"}},
        // Pairs and the opening.
        {"levels",
         "\"object\": \"PiggyBank\", \"treasure\": \"Ruby_1\"",
         "\"object\": \"BoxWooden\", \"treasure\": \"Ruby_1\"",
         {"levels.json: entry 5 (BoxWooden, Bomb): the pair (BoxWooden, Bomb) is already entry 1"},
         false},
        {"levels",
         "\"kind\": \"Chain\"",
         "\"kind\": \"Regular\"",
         {"levels.json: no level (Flacon, Chain), which opens the level order",
          "levels-order.json: entry 4 (Flacon, Chain): names no level in levels.json"},
         false},
        {"levels", "[\n", "[\n 7, ", {"levels.json: entry 0: not a JSON object"}},
        // Named entries.
        {"hammers",
         "\"id\": \"GoldenHammer\"",
         "\"id\": \"\"",
         {R"(hammers.json: entry 2: "id" is missing or empty)"}},
        {"hammers",
         "\"id\": \"GoldenHammer\"",
         "\"id\": \"WoodenMallet\"",
         {R"(hammers.json: entry 2 (WoodenMallet): the id "WoodenMallet" is already entry 0)"}},
        {"hammers",
         "",
         R"({"hammers": []})",
         {"hammers.json: no hammers; the player starts with the first one"},
         false},
        {"objects",
         ", \"de\": \"Sparschwein\"",
         "",
         {R"(objects.json: entry 0 (PiggyBank): "name" has no "de" text)"}},
        {"objects",
         "\"de\": \"Sparschwein\"",
         "\"de\": 5",
         {R"(objects.json: entry 0 (PiggyBank): "name" has a "de" value that is not text)"}},
        {"objects",
         ", \"taskName\": {\"en\": \"Break the wooden box!\", \"de\": \"Zertrümmere die Holzkiste!\"}",
         "",
         {R"(objects.json: entry 1 (BoxWooden): has no "taskName")"}},
        {"treasures",
         "\"name\": {\"en\": \"Key\", \"de\": \"Schlüssel\"}",
         "\"name\": \"Key\"",
         {R"(treasures.json: entry 1 (Key): "name" is not an object of texts by language)"}},
        // Every find can be found, and no id is a treasure and a gem at once.
        {"gems",
         "\n]",
         ",\n {\"id\": \"Ruby_2\", \"name\": {\"en\": \"Royal Ruby\", \"de\": \"Königsrubin\"}}\n]",
         {"gems.json: entry 2 (Ruby_2): no level hides this gem"}},
        {"treasures",
         "\n]",
         ",\n {\"id\": \"Ruby_1\", \"name\": {\"en\": \"Ruby\", \"de\": \"Rubin\"}}\n]",
         {"treasures.json: entry 3 (Ruby_1): no level hides this treasure",
          R"(gems.json: entry 0 (Ruby_1): the id "Ruby_1" is also a treasure's id)"}},
        // The level order.
        {"levels-order",
         "\"Flacon\", \"kind\": \"Chain\"",
         "\"Flacon\", \"kind\": \"Fragile\"",
         {"levels-order.json: entry 4 (Flacon, Fragile): names no level in levels.json"},
         false},
        {"levels-order",
         "\"Flacon\", \"kind\": \"Chain\"",
         "\"Flacon\", \"kind\": \"chain\"",
         {R"(levels-order.json: entry 4 (Flacon, chain): "kind" is "chain", not a level kind)"},
         false},
        {"levels-order",
         "\"object\": \"Flacon\", ",
         "",
         {R"(levels-order.json: entry 4 (?, Chain): has no "object")"},
         false},
        {"levels-order", "", R"({"levels": []})", {"levels-order.json: the order names no level"}},
        // The order plays every level once.
        {"levels-order",
         "{\"object\": \"PiggyBank\", \"kind\": \"Bomb\"}",
         "{\"object\": \"BoxWooden\", \"kind\": \"Bomb\"}",
         {"levels-order.json: entry 5 (BoxWooden, Bomb): names the same level as entry 1 (each level comes "
          "once in "
          "the order)",
          "levels-order.json: never names the level of levels.json entry 5 (PiggyBank, Bomb), which could "
          "never be "
          "played"}},
        // Every number within what the game shows and plays.
        {"levels",
         "\"coins\": 20",
         "\"coins\": -20",
         {R"(levels.json: entry 0 (PiggyBank, Regular): "coins" is -20, not a whole number from 0 to 100000)"}},
        {"levels",
         "\"coins\": 20",
         "\"coins\": 2147483647",
         {R"(levels.json: entry 0 (PiggyBank, Regular): "coins" is 2147483647, not a whole number from 0 to 100000)"}},
        {"levels",
         "\"coins\": 20",
         "\"coins\": 1e30",
         {R"(levels.json: entry 0 (PiggyBank, Regular): "coins" is 1e+30, not a whole number from 0 to 100000)"}},
        {"levels",
         "\"coins\": 20",
         "\"coins\": 20.5",
         {R"(levels.json: entry 0 (PiggyBank, Regular): "coins" is 20.5, not a whole number from 0 to 100000)"}},
        {"levels",
         "\"coins\": 20",
         "\"coins\": [20]",
         {R"(levels.json: entry 0 (PiggyBank, Regular): "coins" is an array, not a whole number from 0 to 100000)"}},
        {"levels", "\"coins\": 20", "\"coins\": 100000", {}},
        {"levels", "\"coins\": 20", "\"coins\": \"20\"", {}},
        {"levels", "\"coins\": 20, ", "", {}},  // no coins: the level pays nothing
        {"levels",
         "\"hits\": 21",
         "\"hits\": 1e12",
         {R"(levels.json: entry 5 (PiggyBank, Bomb): "hits" is 1e+12, not a whole number from 1 to 25 (the tap marks that fit))"}},
        {"levels",
         "\"hits\": 21",
         "\"hits\": 100000",
         {R"(levels.json: entry 5 (PiggyBank, Bomb): "hits" is 100000, not a whole number from 1 to 25 (the tap marks that fit))"}},
        {"levels",
         "\"hits\": 21",
         "\"hits\": 26",
         {R"(levels.json: entry 5 (PiggyBank, Bomb): "hits" is 26, not a whole number from 1 to 25 (the tap marks that fit))"}},
        {"levels",
         "\"hits\": 21",
         "\"hits\": -3",
         {R"(levels.json: entry 5 (PiggyBank, Bomb): a Bomb level needs "hits" > 0)"}},
        {"levels",
         "\"coins\": 20",
         "\"coins\": 20, \"hits\": 99",
         {R"(levels.json: entry 0 (PiggyBank, Regular): "hits" is 99, not a whole number from 1 to 25 (the tap marks that fit))"}},
        {"levels", "\"time\": 34.5", "\"time\": 600", {}},
        {"levels",
         "\"time\": 34.5",
         "\"time\": 600.5",
         {R"(levels.json: entry 2 (ColumnAntique, Time): "time" is 600.5, not a number of seconds from 0 to 600)"}},
        {"levels",
         "\"time\": 34.5",
         "\"time\": -1",
         {R"(levels.json: entry 2 (ColumnAntique, Time): a Time level needs "time" > 0)"}},
        {"levels",
         "\"time\": 34.5",
         "\"time\": true",
         {R"(levels.json: entry 2 (ColumnAntique, Time): "time" is true, not a number of seconds from 0 to 600)"}},
        // A member named twice would be read from its last value, silently.
        {"levels",
         "\"coins\": 20",
         "\"coins\": 20, \"coins\": 2000",
         {R"(levels.json: entry 0: names the member "coins" more than once)"}},
        {"objects",
         "\"de\": \"Sparschwein\"",
         "\"de\": \"Sparschwein\", \"en\": \"Pig\"",
         {R"(objects.json: entry 0: names the member "en" more than once)"}},
        {"gems",
         "{\"gems\"",
         "{\"gems\": [], \"gems\"",
         {R"(gems.json: names the member "gems" more than once)"}},
        {"levels-order",
         "\"kind\": \"Regular\"}",
         "\"kind\": \"Regular\", \"object\": \"PiggyBank\"}",
         {R"(levels-order.json: entry 0: names the member "object" more than once)"}},
    };
    EXPECT_THAT(CheckCatalogue([](std::string_view name) -> std::optional<std::string> {
                    // Uses at(), so a request for a resource that the fixture does not have throws
                    // instead of passing as a missing file.
                    return kFixture.at(std::string(name));
                }),
                testing::IsEmpty());
    for (const Case& c : cases) {
        // A new copy for each case keeps the edits from piling up. The values become optional so
        // that a case can take a resource away.
        std::map<std::string, std::optional<std::string>> texts(kFixture.begin(), kFixture.end());
        std::optional<std::string>& text = texts[c.resource];
        // The removal is tested first because both other branches dereference c.to.
        if (!c.to)
            text.reset();
        else if (std::string(c.from).empty())
            text = *c.to;
        else {
            const std::size_t at = text->find(c.from);
            // Guards the table itself: if the fixture changes and the text no longer occurs, the
            // case fails here by name, and replace is not called with an invalid position.
            ASSERT_NE(at, std::string::npos) << c.resource << ": " << c.from;
            text->replace(at, std::string(c.from).size(), *c.to);
        }
        // Captures the edited texts by reference and returns a copy on each call, so both checks
        // of this round read the same catalogue.
        const brittle::ResourceLoader load = [&](std::string_view name) {
            return texts.at(std::string(name));
        };
        const auto problems = CheckCatalogue(load);
        // Names the edit in any failure that follows, since the cases share the same few
        // expectations.
        SCOPED_TRACE(std::string(c.resource) + ": " + c.from + " -> " + c.to.value_or("(none)"));
        // The exact comparison also fails on surplus lines. The loose one only asks that the
        // expected lines are present, in any order.
        if (c.exact)
            EXPECT_THAT(problems, testing::ElementsAreArray(c.expected));
        else
            EXPECT_THAT(problems, testing::IsSupersetOf(c.expected));
        // The catalogue's own check (Info::Init) says some of the same lines, word for word, and no others.
        for (const std::string& line : CheckCatalogue(load, brittle::CatalogueRules::Records))
            EXPECT_THAT(problems, testing::Contains(line));
    }
}

// The templates the fixture's levels are built from; each case takes one away.
TEST(ContentCheck, NamesEachMissingTemplateOnceAtTheFirstLevelThatNeedsIt) {
    // What the fixture's six levels need: five objects, two hammers, three treasures and two gems,
    // 12 in all. GoldenHammer is in the hammer list but no level uses it, so it must not be asked
    // for.
    const std::set<std::string> all = {
        "Objects/PiggyBank",        "Objects/BoxWooden",     "Objects/ColumnAntique",
        "Objects/ChristmasTreeToy", "Objects/Flacon",        "Hammers/WoodenMallet",
        "Hammers/IronHammer",       "Treasures/GoldCoin",    "Treasures/Key",
        "Treasures/Ring",           "Treasures/Gems/Ruby_1", "Treasures/Gems/Emerald_1_Parts"};
    const struct {
        // Template path for which the callback below answers no, while the rest stay available.
        const char* missing;
        std::vector<std::string> expected;
    } cases[] = {
        {"", {}},
        // Five levels strike with the mallet: one line, at the first.
        {"Hammers/WoodenMallet",
         {R"(levels.json: entry 0 (PiggyBank, Regular): no template "Hammers/WoodenMallet" (its hammer))"}},
        {"Hammers/IronHammer",
         {R"(levels.json: entry 5 (PiggyBank, Bomb): no template "Hammers/IronHammer" (its hammer))"}},
        {"Objects/PiggyBank",
         {R"(levels.json: entry 0 (PiggyBank, Regular): no template "Objects/PiggyBank" (its object))"}},
        // A Bomb level shows the whole gem; two levels hide the ruby.
        {"Treasures/Gems/Ruby_1",
         {R"(levels.json: entry 1 (BoxWooden, Bomb): no template "Treasures/Gems/Ruby_1" (its gem))"}},
        // A Fragile level needs the gem that shatters; the whole one is not asked for.
        {"Treasures/Gems/Emerald_1_Parts",
         {R"(levels.json: entry 3 (ChristmasTreeToy, Fragile): no template "Treasures/Gems/Emerald_1_Parts" (its gem))"}},
        {"Treasures/Ring",
         {R"(levels.json: entry 4 (Flacon, Chain): no template "Treasures/Ring" (its treasure))"}},
        {"Treasures/Key",
         {R"(levels.json: entry 2 (ColumnAntique, Time): no template "Treasures/Key" (its treasure))"}},
    };
    // The catalogue stays intact in this test; only the answers about templates vary.
    const auto load = [](std::string_view name) -> std::optional<std::string> {
        return kFixture.at(std::string(name));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        // A vector, because it has to keep repeated questions for the count at the end.
        std::vector<std::string> asked;
        const auto problems = brittle::CheckLevelTemplates(load, [&](std::string_view path) {
            asked.emplace_back(path);
            // A path outside the set is answered as missing too, so a wrongly built path shows up
            // as an extra problem line.
            return path != c.missing && all.count(std::string(path)) > 0;
        });
        EXPECT_THAT(problems, testing::ElementsAreArray(c.expected));
        // Holds for each case, so the check must go on asking after it has found a template
        // missing. The set hides repeats, which is why the number of questions is compared
        // separately.
        EXPECT_THAT(std::set<std::string>(asked.begin(), asked.end()), testing::ContainerEq(all))
            << "exactly the templates the levels need are asked for";
        // Six levels with an object, a hammer and a find each make 18 needs, but only 12 different
        // paths, so a path already answered must not be asked again.
        EXPECT_EQ(asked.size(), all.size()) << "each once";
    }
}

}  // namespace
