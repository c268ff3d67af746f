// The table lint's entry points: every check over the table's model, and
// the hints after compile errors.
#include "lint.h"

#include <algorithm>

#include "checks.h"
#include "source_lines.h"

namespace lint {

// Turns a table's source text into a sorted list of warnings and, separately, one kind of compile
// error into a hint. The checks read one shared model and append to one list. Both entry points
// return empty-handed for a byte-form table, which has no source lines to read.
std::vector<Warning> lintTable(std::string_view tableText) {
  if (isByteFormTable(tableText))
    return {};
  const TableModel model = readTableModel(tableText);
  Warnings warnings;
  for (auto check : {checkRunawayChanges, checkChangesThatNeverWin, checkCapitalsUnderCaseless,
                     checkOperandsRunningOn, checkUnindentedContinuations, checkBeginSectionStoring,
                     checkUnicodeValues, checkNames})
    check(model, warnings);
  // Warnings arrive grouped by check, so they are sorted by position here; stability keeps the
  // order of the checks for two at the same place.
  std::stable_sort(warnings.begin(), warnings.end(), [](const Warning &a, const Warning &b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  return warnings;
}

std::string hintForCompileError(std::string_view tableText, int line, int column,
                                std::string_view message) {
  if (message != "Unrecognized keyword" || column < 0 || isByteFormTable(tableText))
    return {};
  for (const SourceLine &source : readSourceLines(tableText)) {
    if (source.number != line)
      continue;
    const std::string &text = source.text;
    // The cast relies on the test for a negative column above.
    const size_t at = static_cast<size_t>(column);
    // -> and => stand for the wedge in other notations.
    if (at + 1 < text.size() && (text[at] == '-' || text[at] == '=') && text[at + 1] == '>')
      return "the wedge is '>'";
  }
  return {};
}

} // namespace lint
