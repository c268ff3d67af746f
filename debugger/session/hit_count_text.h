// The texts of the hit counts: the short number beside a line, the number
// in full in its tool tip, and what a screen reader reads of them.
#pragma once

#include <QString>
#include <cstdint>

class HitCounts;

// At most four characters: 0 to 9999 as they are, then thousands (10k to
// 999k), millions (1M to 999M) and so on, rounded down.
QString shortCount(std::uint64_t count);
// Every digit, with a comma between groups of three: 1,234,567.
QString fullCount(std::uint64_t count);
// The tool tip of a line's count: "Line 12: 1,234,567 matches"; empty when
// the line shows no count.
QString hitCountToolTip(const HitCounts &counts, int line);
// The counts of lines first..last as a screen reader reads them: "Hit
// counts: line 2: 5, line 3: never matched."; empty when none of them
// shows a count.
QString hitCountsDescription(const HitCounts &counts, int first, int last);
