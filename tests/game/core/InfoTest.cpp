/*
 * Checks how game content in JSON resources is turned into the static record lists of Info, and
 * which faults are reported on the way. Most tests build a ContentRoot and pass level entries to
 * InitWithLevels, which writes five resources and runs Info::Init; the returned problems and the
 * filled lists are then compared with expected values. Those lists are shared static state, so a
 * test has to run Init before it reads them. Faults that Init reports are kept apart from those
 * that only CheckCatalogue reports. The last tests need no resources: they build records directly
 * and convert level kinds to text and back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/ContentFixture.h"
#include "game/core/ContentCheck.h"
#include "game/core/Info.h"
#include "platform/resources/Resources.h"

using namespace brittle;
using brittle::test::ContentRoot;

namespace {

// Levels whose entry is written by the test, with one sound object, hammer, treasure and gem around them.
ContentProblems InitWithLevels(const ContentRoot& root, const std::string& levelEntries) {
    // The entries are pasted in unquoted and unchecked, so the caller supplies the commas between
    // them and may pass something that is not an object, such as 42.
    root.Write("levels", "{\"levels\":[" + levelEntries + "]}");
    // The order and the repeated PiggyBank matter: the lookup test expects indexes 0 and 1, and
    // the shipped-content test expects entry 2 to be reported as a repeat of entry 0.
    root.Write("objects", R"({"objects":[
        {"id":"PiggyBank","name":{"en":"Piggy bank","ru":"Копилка"},"taskName":{"en":"Break the piggy bank"}},
        {"id":"BoxWooden","name":{"en":"Box"}},
        {"id":"PiggyBank","name":{"en":"Second piggy"}}]})");
    // Mallet has no name on purpose: Init accepts that and leaves the name empty, while
    // CheckCatalogue reports it.
    root.Write("hammers", R"({"hammers":[{"id":"Hammer","name":{"en":"Hammer"}},{"id":"Mallet"}]})");
    root.Write("treasures", R"({"treasures":[{"id":"Coin","name":{"en":"Coin"}}]})");
    root.Write("gems", R"({"gems":[{"id":"Ruby","name":{"en":"Ruby"}}]})");
    // Runs last because levels refer to ids in the other four resources; a reference to one not
    // yet written would show up as a problem.
    return Info::Init();
}

// The members shared by most entries, without braces or a leading comma. Callers put "{" and any
// members ending in a comma in front, and "}" behind. Coin is a treasure, so this suits kinds that
// hide a treasure, such as Regular.
constexpr const char* kTail =
    R"("object":"PiggyBank","treasure":"Coin","hammer":"Hammer","back":"1A2B3C","rim":"FF8000")";
// The counterpart for kinds that hide a gem, such as Bomb: the gem id Ruby goes in the same
// "treasure" member, and the level's kind decides which resource it is looked up in.
constexpr const char* kGemTail =
    R"("object":"BoxWooden","treasure":"Ruby","hammer":"Hammer","back":"1A2B3C","rim":"FF8000")";

}  // namespace

TEST(Info, ReadsEveryFieldOfTheFiveResources) {
    ContentRoot root;
    const ContentProblems problems =
        InitWithLevels(root, std::string(R"({"kind":"Regular","coins":25,)") + kTail + "}," +
                                 R"({"kind":"Bomb","hits":7,"coins":"12",)" + kGemTail + "}," +
                                 R"({"kind":1,"time":"oops","coins":"x",)" + kGemTail + "}," +
                                 R"({"kind":"2","time":12.5,)" + kTail + "}");
    // The message after << is evaluated only when the assertion fails, so front() is never called
    // on an empty list.
    ASSERT_TRUE(problems.empty()) << problems.front();
    // An ASSERT rather than an EXPECT, because the indexing below would run past the end of a
    // shorter list.
    ASSERT_EQ(Info::levels.size(), 4u);

    const LevelInfo& regular = Info::levels[0];
    EXPECT_EQ(regular.kind, LevelKind::Regular);
    EXPECT_EQ(regular.hitsCount, 0);  // no "hits", no "time": both 0
    EXPECT_EQ(regular.time, 0.f);
    EXPECT_EQ(regular.coins, 25);
    EXPECT_EQ(regular.objectId, "PiggyBank");
    EXPECT_EQ(regular.treasureId, "Coin");
    EXPECT_EQ(regular.hammerId, "Hammer");
    // 1A2B3C splits into the pairs 1A, 2B and 3C, which are 26, 43 and 60; each is divided by 255,
    // and alpha is 1 although the text doesn't give it.
    EXPECT_EQ(regular.backColor, (engine::Color{26 / 255.f, 43 / 255.f, 60 / 255.f, 1}));
    EXPECT_EQ(regular.rimColor, (engine::Color{1, 128 / 255.f, 0, 1}));

    EXPECT_EQ(Info::levels[1].kind, LevelKind::Bomb);
    EXPECT_EQ(Info::levels[1].hitsCount, 7);
    // The entry holds "12" in quotes: a number written as text is still read as a number.
    EXPECT_EQ(Info::levels[1].coins, 12);
    EXPECT_EQ(Info::levels[2].kind, LevelKind::Bomb);  // the number 1 is Bomb's value
    EXPECT_EQ(Info::levels[2].time, 0.f);              // a number member that is no number reads as 0
    EXPECT_EQ(Info::levels[2].coins, 0);
    EXPECT_EQ(Info::levels[3].kind, LevelKind::Time);  // "2" as text is a value too
    EXPECT_FLOAT_EQ(Info::levels[3].time, 12.5f);

    ASSERT_EQ(Info::objects.size(), 3u);
    EXPECT_EQ(Info::objects[0].name.GetValue("ru"), "Копилка");
    EXPECT_EQ(Info::objects[0].taskName.GetValue("en"), "Break the piggy bank");
    EXPECT_TRUE(Info::objects[1].taskName.values.empty());  // no "taskName": empty in every language
    EXPECT_EQ(Info::objects[1].taskName.GetValue("en"), "");
    ASSERT_EQ(Info::hammers.size(), 2u);
    EXPECT_EQ(Info::hammers[1].id, "Mallet");
    EXPECT_TRUE(Info::hammers[1].name.values.empty());
    // There is no size check before this, so at() is used: on an empty list it throws and fails
    // the test instead of reading out of bounds.
    EXPECT_EQ(Info::treasures.at(0).name.GetValue("en"), "Coin");
    EXPECT_EQ(Info::gems.at(0).id, "Ruby");
}

TEST(Info, LookupsFindTheFirstEqualIdExactly) {
    ContentRoot root;
    ASSERT_TRUE(InitWithLevels(root, std::string(R"({"kind":"Regular",)") + kTail + "}").empty());
    EXPECT_EQ(Info::GetOnjectIndex("PiggyBank"), 0);  // two objects share the id: the first is found
    // Compares addresses, so GetObject has to return a pointer to the element inside
    // Info::objects; a pointer to a copy would fail.
    EXPECT_EQ(Info::GetObject("PiggyBank"), &Info::objects[0]);
    EXPECT_EQ(Info::GetOnjectIndex("BoxWooden"), 1);
    EXPECT_EQ(Info::GetOnjectIndex("piggybank"), -1);  // case-sensitive
    EXPECT_EQ(Info::GetOnjectIndex("Nothing"), -1);
    EXPECT_EQ(Info::GetObject("Nothing"), nullptr);
}

// The catalogue's own rules, checked by the one catalogue check (ContentCheck.h) with its messages; a
// broken catalogue is still read into records, so nothing crashes before the game stops.
TEST(Info, ReportsEachBrokenRecordRuleWithTheCatalogueChecksMessage) {
    const std::string head = R"("kind":"Regular",)", tail = kTail;
    auto level = [](const std::string& members) { return "{" + members + "}"; };
    // The entry is raw JSON, placed second in the levels array. The problem is the complete
    // message, whose brackets show the object id and the kind as written, with "?" for a missing
    // one.
    struct Case {
        std::string entry;
        std::string problem;
    } cases[] = {
        {level(R"("kind":"bomb",)" + tail),
         R"(levels.json: entry 1 (PiggyBank, bomb): "kind" is "bomb", not a level kind)"},
        {level(tail), R"(levels.json: entry 1 (PiggyBank, ?): has no "kind")"},
        {level(R"("kind":7,)" + tail),
         R"(levels.json: entry 1 (PiggyBank, 7): "kind" is 7, not a level kind)"},
        {level(R"("kind":"9",)" + tail),
         R"(levels.json: entry 1 (PiggyBank, 9): "kind" is "9", not a level kind)"},
        {level(R"("kind":1.5,)" + tail),
         R"(levels.json: entry 1 (PiggyBank, 1.5): "kind" is 1.5, not a level kind)"},
        {level(head + R"("object":"PiggyBank","treasure":"Coin","hammer":"Hammer","rim":"FF8000")"),
         R"(levels.json: entry 1 (PiggyBank, Regular): has no "back")"},
        {level(head +
               R"("object":"PiggyBank","treasure":"Coin","hammer":"Hammer","back":"1A2B3","rim":"FF8000")"),
         R"(levels.json: entry 1 (PiggyBank, Regular): "back" is "1A2B3", not six hexadecimal digits)"},
        {level(head +
               R"("object":"PiggyBank","treasure":"Coin","hammer":"Hammer","back":"1A2B3C","rim":"#FF8000")"),
         R"(levels.json: entry 1 (PiggyBank, Regular): "rim" is "#FF8000", not six hexadecimal digits)"},
        {level(head + R"("object":"PiggyBank","treasure":"Coin","hammer":"Hammer","back":1,"rim":"FF8000")"),
         R"(levels.json: entry 1 (PiggyBank, Regular): "back" is 1, not six hexadecimal digits)"},
        {level(head + R"("treasure":"Coin","hammer":"Hammer","back":"1A2B3C","rim":"FF8000")"),
         R"(levels.json: entry 1 (?, Regular): has no "object")"},
        {level(head + R"("object":"PiggyBank","hammer":"Hammer","back":"1A2B3C","rim":"FF8000")"),
         R"(levels.json: entry 1 (PiggyBank, Regular): has no "treasure")"},
        {level(head + R"("object":"PiggyBank","treasure":"Coin","hammer":"","back":"1A2B3C","rim":"FF8000")"),
         R"(levels.json: entry 1 (PiggyBank, Regular): has no "hammer")"},
        {"42", "levels.json: entry 1: not a JSON object"},
        // References across the resources.
        {level(head +
               R"("object":"Vase","treasure":"Coin","hammer":"Hammer","back":"1A2B3C","rim":"FF8000")"),
         R"(levels.json: entry 1 (Vase, Regular): "object" "Vase" names no object in objects.json)"},
        {level(head +
               R"("object":"PiggyBank","treasure":"Coin","hammer":"Sledge","back":"1A2B3C","rim":"FF8000")"),
         R"(levels.json: entry 1 (PiggyBank, Regular): "hammer" "Sledge" names no hammer in hammers.json)"},
        {level(R"("kind":"Fragile",)" + tail),
         R"(levels.json: entry 1 (PiggyBank, Fragile): a Fragile level hides a gem, but "Coin" names no gem in gems.json)"},
        {level(R"("kind":"Bomb","hits":3,)" + tail),
         R"(levels.json: entry 1 (PiggyBank, Bomb): a Bomb level hides a gem, but "Coin" names no gem in gems.json)"},
        {level(R"("kind":"Chain",)" + std::string(kGemTail)),
         R"(levels.json: entry 1 (BoxWooden, Chain): a Chain level hides a treasure, but "Ruby" names no treasure in treasures.json)"},
    };
    // A sound level goes in front of the broken one, which is why the messages say entry 1 and not
    // entry 0.
    for (const auto& c : cases) {
        ContentRoot root;
        const ContentProblems problems = InitWithLevels(root, level(head + tail) + "," + c.entry);
        // Comparing the whole list also proves that one broken rule gives exactly one message,
        // with no follow-up problems and none from the sound level or the other resources.
        EXPECT_EQ(problems, ContentProblems{c.problem}) << c.entry;
        // Even the entry 42, which is not an object, gets a record, so indexes in Info::levels
        // keep matching the positions in the resource.
        EXPECT_EQ(Info::levels.size(), 2u);  // records are built all the same
    }
}

// What only the content players are given must meet (names in every language, each id once, numbers
// within what the HUD shows, every find hidden, a level order) is the program's check, not the catalogue's:
// test catalogues leave it out.
TEST(Info, LeavesTheRulesOfTheShippedContentToTheProgramsCheck) {
    ContentRoot root;
    // Breaks three rules at once: negative coins in entry 0, a Bomb without hits in entry 1, and
    // entry 2 repeating the object and kind of entry 0. Init must stay silent about all of them.
    const ContentProblems problems = InitWithLevels(root, std::string(R"({"kind":"Regular","coins":-5,)") +
                                                              kTail + "}," + R"({"kind":"Bomb",)" + kGemTail +
                                                              "}," + R"({"kind":"Regular",)" + kTail + "}");
    EXPECT_TRUE(problems.empty()) << problems.front();
    // The check fetches its text through the given loader, here from the same resources Init has
    // just read, so the two results differ only in the rules applied.
    const auto all = CheckCatalogue([](std::string_view name) { return engine::Resources::LoadText(name); });
    for (const char* rule :
         {"levels.json: entry 0 (PiggyBank, Regular): \"coins\" is -5",
          "levels.json: entry 1 (BoxWooden, Bomb): a Bomb level needs \"hits\" > 0",
          "levels.json: entry 2 (PiggyBank, Regular): the pair (PiggyBank, Regular) is already",
          "objects.json: entry 2 (PiggyBank): the id \"PiggyBank\" is already entry 0",
          "hammers.json: entry 1 (Mallet): has no \"name\"", "levels-order.json: missing"})
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const std::string& p) {
            // Only the beginning is compared, so a message may go on after the listed text.
            return p.starts_with(rule);
        })) << rule;
}

TEST(Info, ReportsMissingUnreadableAndEmptyResources) {
    struct Case {
        const char* resource;
        // Null means the resource is removed rather than overwritten.
        const char* text;
        std::string problem;
    } cases[] = {
        {"objects", nullptr, "objects.json: missing"},
        {"gems", "{\"gems\":[", "gems.json: not valid JSON"},
        {"treasures", R"({"treasure":[]})", R"(treasures.json: has no "treasures" array)"},
        {"levels", R"({"levels":{}})", R"(levels.json: has no "levels" array)"},
        {"levels", R"({"levels":[]})", "levels.json: no levels"},
        {"hammers", R"({"hammers":[]})", "hammers.json: no hammers; the player starts with the first one"},
    };
    for (const auto& c : cases) {
        ContentRoot root;
        // Starts from content that gives no problems, so whatever the second Init reports comes
        // from the single change made below.
        ASSERT_TRUE(InitWithLevels(root, std::string(R"({"kind":"Regular",)") + kTail + "}").empty());
        if (c.text)
            root.Write(c.resource, c.text);
        else
            root.Remove(c.resource);
        const ContentProblems problems = Info::Init();
        // Looks for one matching message instead of comparing the whole list, so further problems
        // caused by the same change don't fail the case.
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                                [&](const std::string& p) { return p.starts_with(c.problem); }))
            << c.resource << ": " << (problems.empty() ? "(none)" : problems.front());
    }
}

TEST(Info, RecordsMadeWithoutJsonAreEmpty) {
    const LevelInfo level;
    EXPECT_EQ(level.kind, LevelKind::Regular);
    EXPECT_EQ(level.coins, 0);
    EXPECT_TRUE(level.objectId.empty());
    const ObjectInfo object;
    EXPECT_TRUE(object.id.empty());
    EXPECT_TRUE(object.name.key.empty());
    EXPECT_TRUE(object.taskName.values.empty());
    // A record made from a JSON node reads it without reporting.
    const LevelInfo parsed(engine::JsonNode::Parse(R"({"kind":"Chain","back":"FFFFFF","rim":"000000"})"));
    // The node has no object, treasure or hammer, which Init would report; the constructor still
    // gives a usable record.
    EXPECT_EQ(parsed.kind, LevelKind::Chain);
}

TEST(LevelKind, NamesAndValuesRoundTrip) {
    // Relies on the kinds being numbered from 0 without gaps, up to kLevelKindCount - 1.
    for (int v = 0; v < kLevelKindCount; ++v) {
        const auto kind = static_cast<LevelKind>(v);
        EXPECT_EQ(ParseLevelKind(LevelKindName(kind)), kind);
        EXPECT_EQ(ParseLevelKind(std::to_string(v)), kind);
    }
    // The round trip would pass with any set of distinct names, so this pins the actual spelling
    // of one.
    EXPECT_EQ(LevelKindName(LevelKind::Fragile), "Fragile");
    // "5" has to lie beyond the last kind, so adding a kind with that value means changing this
    // list. "1.0" shows that only the plain integer form of a value is accepted.
    for (const char* bad : {"bomb", "BOMB", " Bomb", "", "5", "-1", "1.0"})
        EXPECT_FALSE(ParseLevelKind(bad)) << bad;
}
