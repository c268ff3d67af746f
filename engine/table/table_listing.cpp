// A compiled table's listing: the disassembly of its code, then the order
// of each group's changes.
#include "table/table_listing.h"

#include <algorithm>
#include <vector>

#include "instructions/disassembler.h"
#include "table/name_lists.h"

namespace vel {
namespace {

NameOf namesOf(const CompiledTable &table) {
  return [&table](NameListKind list, int32_t number) { return nameOfNumber(table, list, number); };
}

// The groups in the order of their changes in the change list.
void appendGroupOrder(const CompiledTable &s, std::string &out) {
  std::vector<int32_t> groups;
  for (int32_t g = 1; g < kGroupSlots; ++g)
    if (s.groupStart[g] != kNoPosition && s.groupEnd[g] != kNoPosition)
      groups.push_back(g);
  std::stable_sort(groups.begin(), groups.end(),
                   [&](int32_t a, int32_t b) { return s.groupStart[a] < s.groupStart[b]; });
  for (int32_t g : groups) {
    out += "group " + nameOfNumber(s, Groups, g) + ":";
    const int32_t end = std::min(s.groupEnd[g], static_cast<int32_t>(s.changeList.size()));
    for (int32_t e = s.groupStart[g]; e < end; ++e) {
      if (e == s.groupCommandStart[g])
        out += " |";
      out += " @" + std::to_string(s.changeList[static_cast<size_t>(e)]);
    }
    out += '\n';
  }
}

} // namespace

std::string disassemble(const CompiledTable &table) {
  std::string out = disassembleCode(table, namesOf(table));
  appendGroupOrder(table, out);
  return out;
}

std::string disassembleWords(const CompiledTable &table, int32_t from, int32_t to) {
  return disassembleWords(table, namesOf(table), from, to);
}

} // namespace vel
