// The outcomes of a tested group's trials worked out in advance
// (TestedOutcomes), for every first cell whose trials fit, and the test
// of whether those kept still stand for the group and its stores. Entry
// points: outcomesFit(), makeOutcomes().
#pragma once

#include <cstdint>

#include "executor/tested_trial.h"
#include "table/tested_outcomes.h"

namespace vel::tested {

// Whether the worked-out trials were made for `group` with the
// first-character set `starts` and the stores' classes as they are now.
bool outcomesFit(const TestedOutcomes &o, int32_t group, const bool *starts,
                 const TestedClasses &classes, int32_t count);

// Makes the worked-out trials of `group` afresh, for every first cell
// whose trials fit.
void makeOutcomes(TestedOutcomes &o, const TestedLoop &loop, const TestedClasses &classes,
                  int32_t count, int32_t group);

} // namespace vel::tested
