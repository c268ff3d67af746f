// The active group list and the begin section run. Entry points:
// includeGroup(), excludeGroup() and resetGroups() for incl, excl and use;
// runBeginSection() until the begin section has completed.
#pragma once

#include <cstdint>

namespace vel {

// incl(g): appends g, or moves it to the end when it is already active.
void includeGroup(int32_t group);
// excl(g): removes g; ExcludedGroupNotActive when it is not active.
void excludeGroup(int32_t group);
// The group reset that use() starts with: no group active.
void resetGroups();

// Runs (or resumes) the begin section; once it has completed, sets begun
// and chooses the starting group.
void runBeginSection();

} // namespace vel
