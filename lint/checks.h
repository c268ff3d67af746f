// The checks of the table lint, each adding its warnings about one kind of
// trap. lint.cpp runs them all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lint.h"
#include "table_model.h"

namespace lint {

using Warnings = std::vector<Warning>;

inline void warnAt(Warnings &warnings, const Token &token, std::string text) {
  warnings.push_back({token.line, token.column + 1, std::move(text)});
}

// check_matching.cpp: changes that match for ever at one place, changes
// that can never win, capitals that caseless never finds.
void checkRunawayChanges(const TableModel &model, Warnings &warnings);
void checkChangesThatNeverWin(const TableModel &model, Warnings &warnings);
void checkCapitalsUnderCaseless(const TableModel &model, Warnings &warnings);

// check_replacements.cpp: operands that run on over the text after them,
// lines that continue a replacement by accident, a store the begin
// section leaves open.
void checkOperandsRunningOn(const TableModel &model, Warnings &warnings);
void checkUnindentedContinuations(const TableModel &model, Warnings &warnings);
void checkBeginSectionStoring(const TableModel &model, Warnings &warnings);

// check_literals.cpp: u numbers that are no Unicode character.
void checkUnicodeValues(const TableModel &model, Warnings &warnings);

// check_names.cpp: stores and switches read but never given a value,
// groups nothing makes active, defines never called.
void checkNames(const TableModel &model, Warnings &warnings);

// Whether some store keyword of the table gives a value to store `name`.
bool storeIsAssigned(const TableModel &model, std::string_view name);

} // namespace lint
