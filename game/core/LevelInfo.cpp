/*
 * Reads a level entry member by member while a Checker gathers the faults, so one bad member does
 * not cut the reading short. The id and colour readers report to the Checker and return a value in
 * either case, and its ok flag becomes the result of ParseJSON.
 */
#include "game/core/LevelInfo.h"

#include <fmt/format.h>

#include "game/core/MyUtils.h"

namespace brittle {

namespace {

// The flag is kept apart from the list so that a caller who passes no list still learns whether
// the entry was sound.
struct Checker {
    ContentProblems* problems;
    bool ok = true;
    void Fail(std::string what) {
        ok = false;
        if (problems) problems->push_back(std::move(what));
    }
};

engine::Color ReadColor(const engine::JsonNode& entry, const char* member, Checker& check) {
    const engine::JsonNode node = entry[member];
    if (node.IsNone()) {
        check.Fail(fmt::format("\"{}\" is missing", member));
    } else if (!node.IsString() || !MyUtils::IsHexColor(node.AsString())) {
        check.Fail(fmt::format("\"{}\" is {}, not six hexadecimal digits", member, DescribeValue(node)));
    } else {
        return MyUtils::HexToColor(node.AsString());
    }
    // Both failing branches end here, with the same opaque black that the colour fields start
    // with.
    return {0, 0, 0, 1};
}

std::string ReadId(const engine::JsonNode& entry, const char* member, Checker& check) {
    const engine::JsonNode node = entry[member];
    if (node.IsNone())
        check.Fail(fmt::format("\"{}\" is missing", member));
    else if (node.AsString().empty())
        check.Fail(fmt::format("\"{}\" is {}, not an id", member, DescribeValue(node)));
    return node.AsString();
}

}  // namespace

bool LevelInfo::ParseJSON(const engine::JsonNode& jsonNode, ContentProblems* problems) {
    Checker check{problems};

    const engine::JsonNode kindNode = jsonNode["kind"];
    if (kindNode.IsNone()) {
        check.Fail("\"kind\" is missing");
    } else if (auto parsed = ReadLevelKind(kindNode)) {
        // A missing or unknown kind leaves the field as it was, which is Regular in a fresh
        // record.
        kind = *parsed;
    } else {
        check.Fail(fmt::format("\"kind\" is {}, not a level kind", DescribeValue(kindNode)));
    }

    // Absent "hits" and "time" keep the field's earlier value, while coins is assigned whether or
    // not the member exists.
    if (jsonNode.Has("hits")) hitsCount = jsonNode["hits"].AsInt();
    if (jsonNode.Has("time")) time = jsonNode["time"].AsFloat();
    coins = jsonNode["coins"].AsInt();
    objectId = ReadId(jsonNode, "object", check);
    treasureId = ReadId(jsonNode, "treasure", check);
    hammerId = ReadId(jsonNode, "hammer", check);
    backColor = ReadColor(jsonNode, "back", check);
    rimColor = ReadColor(jsonNode, "rim", check);
    return check.ok;
}

}  // namespace brittle
