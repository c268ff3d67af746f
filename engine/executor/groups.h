// The active group list and the begin section run. Entry points:
// includeGroup(), excludeGroup() and resetGroups() for incl, excl and use;
// runBeginSection() until the begin section has completed.
#pragma once

#include <cstdint>

#include "table/engine_state.h"

namespace vel {

// incl(g): appends g, or moves it to the end when it is already active.
void includeGroup(EngineState &s, int32_t group);
// excl(g): removes g; ExcludedGroupNotActive when it is not active.
void excludeGroup(EngineState &s, int32_t group);
// The group reset that use() starts with: no group active.
void resetGroups(EngineState &s);

// Runs (or resumes) the begin section; once it has completed, sets begun
// and chooses the starting group.
void runBeginSection(EngineState &s);

} // namespace vel
