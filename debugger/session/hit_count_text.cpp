/*
 * Turns the numbers of a HitCounts object into text, from a short form to whole phrases built from
 * the margin texts. The tool tip and the description both ask shownCount first, so a line without
 * a count adds nothing to either. Both write their counts through fullCount.
 */
#include "session/hit_count_text.h"

#include "resources/margin_texts.h"
#include "session/hit_counts.h"

#include <QStringList>

QString shortCount(std::uint64_t count) {
  if (count < 10000) {
    return QString::number(count);
  }
  static const char kUnits[] = "kMGTPE";
  int unit = 0;
  // 1,234,567 becomes 1234 here and 1 in the loop, which moves the unit on to M: "1M". The largest
  // 64-bit count ends as 18E, so the index stays within kUnits.
  count /= 1000;
  while (count >= 1000) {
    count /= 1000;
    ++unit;
  }
  return QString::number(count) + QLatin1Char(kUnits[unit]);
}

QString fullCount(std::uint64_t count) {
  QString digits = QString::number(count);
  // Going from right to left keeps the remaining positions valid: 1234567 gets a comma at 4, then
  // at 1. Stopping before 0 spares 123 a leading comma.
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3) {
    digits.insert(at, u',');
  }
  return digits;
}

namespace {

QString matchesText(std::uint64_t matches) {
  return matches == 1 ? marginText(MarginText::OneMatch)
                      : marginText(MarginText::Matches).arg(fullCount(matches));
}

QString reachesText(std::uint64_t reaches) {
  return reaches == 1 ? marginText(MarginText::ReachedOnce)
                      : marginText(MarginText::Reached).arg(fullCount(reaches));
}

} // namespace

QString hitCountToolTip(const HitCounts &counts, int line) {
  if (!counts.shownCount(line)) {
    return QString();
  }
  QStringList parts;
  if (counts.neverMatched(line)) {
    parts.append(marginText(MarginText::NeverMatched));
  } else if (counts.matches(line) > 0) {
    parts.append(matchesText(counts.matches(line)));
  }
  if (counts.reaches(line) > 0) {
    parts.append(reachesText(counts.reaches(line)));
  }
  return marginText(MarginText::ToolTipLine)
      .arg(line)
      .arg(parts.join(marginText(MarginText::PartsSeparator)));
}

QString hitCountsDescription(const HitCounts &counts, int first, int last) {
  QStringList items;
  for (int line = first; line <= last; ++line) {
    const std::optional<std::uint64_t> shown = counts.shownCount(line);
    if (!shown) {
      continue;
    }
    // For a line without matches the number shown may be its reaches, worded here like a match
    // count.
    items.append(counts.neverMatched(line)
                     ? marginText(MarginText::NeverMatchedItem).arg(line)
                     : marginText(MarginText::HitCountItem).arg(line).arg(fullCount(*shown)));
  }
  if (items.isEmpty()) {
    return QString();
  }
  return marginText(MarginText::HitCountsShown).arg(items.join(QStringLiteral(", ")));
}
