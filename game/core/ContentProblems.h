#pragma once
// Content faults found while the game reads its resources. The game cannot start with any of them: the
// start-up check prints them and ends the program with exit status 2. Each text names the file, the entry
// (counted from 0, as positions in the catalogue are) and what is wrong, for example
//   levels.json: entry 7: "kind" is "bomb", not a level kind

#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Json.h"

namespace brittle {

using ContentProblems = std::vector<std::string>;

// "FILE: entry ENTRY: WHAT", or "FILE: WHAT" when entry is negative (a fault of the whole file).
std::string ContentProblem(std::string_view file, int entry, std::string_view what);

// The file name of a text resource: "levels" -> "levels.json".
std::string ResourceFileName(std::string_view resource);

// A content value as a problem text shows it: a string quoted as JSON (cut after 40 characters), a number or
// boolean as written, "an object", "an array", "null".
std::string DescribeValue(const engine::JsonNode& node);

}  // namespace brittle
