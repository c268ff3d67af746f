// The table lint's entry points: every check over the table's model, and
// the hints after compile errors.
#include "lint.h"

#include <algorithm>

#include "checks.h"
#include "compile_error_hints.h"
#include "source_lines.h"

namespace lint {

std::vector<Warning> lintTable(std::string_view tableText) {
  // Compiled code has no source lines to check, so it leaves here before a model is read.
  if (isByteFormTable(tableText))
    return {};
  const TableModel model = readTableModel(tableText);
  Warnings warnings;
  for (auto check : {checkRunawayChanges, checkChangesThatNeverWin, checkCapitalsUnderCaseless,
                     checkOperandsRunningOn, checkUnindentedContinuations, checkBeginSectionStoring,
                     checkUnicodeValues, checkNames})
    check(model, warnings);
  // The checks append one after another, so the list arrives grouped by check. The stable sort
  // leaves warnings at the same line and column in the order the checks ran.
  std::stable_sort(warnings.begin(), warnings.end(), [](const Warning &a, const Warning &b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  return warnings;
}

std::string hintForCompileError(std::string_view tableText, int line, int column,
                                std::string_view message) {
  return CompileErrorHints(tableText).hintFor(line, column, message);
}

} // namespace lint
