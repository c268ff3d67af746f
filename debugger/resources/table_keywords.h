// The keywords of the table language: for each, the sides of a change it
// may stand on, the kind of its parenthesised arguments, and whether it
// belongs in the begin section. Made from the engine's command table
// (copied into the build, see CMakeLists.txt) and the five words the
// table compiler handles itself (nl, tab, begin on the search side, use,
// font), so that a keyword the engine gains is known here at the next
// build.
//
// Entry points: tableKeywords() (all of them, in the command table's
// order) and findTableKeyword() (one by name and side).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace keyword_side {
inline constexpr uint8_t Search = 1;
inline constexpr uint8_t Replace = 2;
} // namespace keyword_side

// What stands in a keyword's parentheses.
enum class KeywordArguments : uint8_t {
  None,     // a plain keyword: nl, dup, endstore
  Stores,   // store(a,b), any(vowels)
  Switches, // if(done), set(done)
  Groups,   // group(main), use(main,sub)
  Defines,  // define(name), do(name)
  Counts,   // back(2): decimal counts
  Bytes,    // doublebyte(d129,x40): numbers in their notations
};

struct TableKeyword {
  std::string_view word; // lower case
  uint8_t sides;         // keyword_side bits
  KeywordArguments arguments;
  bool beginSection; // binary, caseless, doublebyte, unsorted, utf8
  bool endsTable;    // font: nothing after it is compiled
};

const std::vector<TableKeyword> &tableKeywords();

// The keyword `lowerWord` (already in lower case) on that side, or null.
const TableKeyword *findTableKeyword(std::string_view lowerWord, uint8_t side);
