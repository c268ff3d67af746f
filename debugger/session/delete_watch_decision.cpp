/*
 * Splits the decision about a watch window line in two: the text up to the first blank gives the
 * name, and the line number, measured against the layout helpers of watch_text.h, tells a store
 * from a switch.
 */
#include "session/delete_watch_decision.h"

#include "session/watch_text.h"

#include <QLatin1String>

namespace {

constexpr QLatin1String kAfterLastEntry(
    "Could not delete watch entry (maybe cursor is after last watch window entry)!");
constexpr QLatin1String
    kNoEntryOnLine("Could not delete watch entry (no watched entry on crrent line)!");

// Only the start of a long line is looked at for the watched name.
constexpr int kMaxDeleteLineLength = 140;

} // namespace

DeleteWatchDecision decideDeleteWatch(const QString &lineText, int line, int storeCount) {
  const QString text = lineText.left(kMaxDeleteLineLength);
  const qsizetype blank = text.indexOf(u' ');
  // An empty line ends up here, and so does one whose first blank lies past the cut.
  if (blank < 0) {
    return {DeleteWatchDecision::Action::Refuse, QString(), kAfterLastEntry};
  }
  if (blank == 0) {
    return {DeleteWatchDecision::Action::Refuse, QString(), kNoEntryOnLine};
  }
  const QString name = text.left(blank);
  if (line > switchesHeadingLine(storeCount)) {
    return {DeleteWatchDecision::Action::RemoveSwitch, name, QString()};
  }
  // The end is exclusive: with no watched stores the range is empty and no line passes.
  if (line >= firstStoreLine() && line < firstStoreLine() + storeCount) {
    return {DeleteWatchDecision::Action::RemoveStore, name, QString()};
  }
  return {};
}

bool deleteWatchEnabled(int caretLine, int storeCount, int switchCount) {
  const bool onStore = caretLine >= firstStoreLine() && caretLine < firstStoreLine() + storeCount;
  const bool onSwitch = caretLine >= firstSwitchLine(storeCount) &&
                        caretLine < firstSwitchLine(storeCount) + switchCount;
  return onStore || onSwitch;
}
