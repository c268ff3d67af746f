/*
 * Composes the blocks of text that follow the watch text at a stop, and reads such a text back
 * line by line. watchSectionsText passes the engine's answers to one builder per block.
 * changedLines and callChainTarget later recognise the blocks by the same headings, so the
 * headings, the change mark and the "Line N: " form must stay in step between writer and readers.
 * The history of values lives in the caller's ValueChanges, which gets a stop's values before it
 * is asked for marks.
 */
#include "session/watch_sections.h"

#include "session/watch_text.h"

#include <QLatin1String>
#include <QRegularExpression>

namespace {

const QLatin1String kGroupsHeading("======= Groups by Name =======");
const QLatin1String kChainHeading("======= Call Chain =======");
const QLatin1String kAllStoresHeading("======= All Stores =======");
const QLatin1String kAllSwitchesHeading("======= All Switches =======");
const QLatin1String kAllHeading("======= All Stores and Switches =======");
const QLatin1String kAllWhenStopped("Shown while a run stands still.");
const QLatin1String kLineEnd("\r\n");
const QLatin1String kChangedMark("* ");
const QLatin1String kBeginStatement("begin statement");
constexpr int kLineTextShown = 80;

// The leading line end leaves an empty line above the title, because the text before it has
// already ended its own last line.
QString heading(QLatin1String title) { return kLineEnd + title + kLineEnd; }

QString ordinal(int n) {
  // The last two digits are tested first: 12 gives "12th" and 112 gives "112th", while 22 gives
  // "22nd".
  const int lastTwo = n % 100;
  const int last = n % 10;
  const char *suffix = (lastTwo >= 11 && lastTwo <= 13) ? "th"
                       : last == 1                      ? "st"
                       : last == 2                      ? "nd"
                       : last == 3                      ? "rd"
                                                        : "th";
  return QString::number(n) + QLatin1String(suffix);
}

// The active groups in trying order, each with its number, then the
// table's other groups.
QString groupsSection(const TableOutline &outline, const QString &activeAnswer) {
  QString text = heading(kGroupsHeading);
  // On this answer the words are not split into group names: no group counts as active, and the
  // groups below are listed without ", not active".
  const bool begun = activeAnswer.trimmed() != kBeginStatement;
  const QStringList active = begun ? activeAnswer.split(u' ', Qt::SkipEmptyParts) : QStringList();
  // The outline's number wins. A name it does not know but that is itself a number, such as "7",
  // stands for that number; anything else gives 0.
  const auto numberOf = [&outline](const QString &name) {
    const std::optional<int> number = outline.groupNumber(name);
    bool isNumber = false;
    const int written = name.toInt(&isNumber);
    return number ? *number : (isNumber ? written : 0);
  };
  for (int i = 0; i < active.size(); ++i) {
    text += QStringLiteral("%1: group %2, active, tried %3")
                .arg(active[i])
                .arg(numberOf(active[i]))
                .arg(ordinal(i + 1)) +
            kLineEnd;
  }
  for (const TableOutline::Group &group : outline.groups()) {
    // An unnamed group goes by its number, so group 3 without a name matches a "3" in the active
    // answer and is not listed twice.
    const QString name = group.name.isEmpty() ? QString::number(group.number) : group.name;
    if (active.contains(name)) {
      continue;
    }
    text += QStringLiteral("%1: group %2%3")
                .arg(name)
                .arg(group.number)
                .arg(begun ? QStringLiteral(", not active") : QString()) +
            kLineEnd;
  }
  return text;
}

QString shownLine(const QString &line) {
  // Collapsing the white space keeps a frame on one line. 81 characters become 77 and three dots,
  // so 80 is the longest result.
  const QString simple = line.simplified();
  return simple.size() > kLineTextShown ? simple.left(kLineTextShown - 3) + QLatin1String("...")
                                        : simple;
}

QString chainSection(const TableOutline &outline, const std::vector<CallChain::Frame> &chain) {
  QString text = heading(kChainHeading);
  for (const CallChain::Frame &frame : chain) {
    text +=
        QStringLiteral("Line %1: %2").arg(frame.line).arg(shownLine(outline.lineText(frame.line))) +
        kLineEnd;
  }
  return text;
}

// Every store and switch of the table with its value, the changed ones
// marked.
QString allSection(const TableNames &names, WatchQueries &queries, int stop,
                   ValueChanges &changes) {
  // The prefixes s and w keep a store and a switch of the same name apart in this one map.
  QHash<QString, QString> values;
  const QStringList stores = names.storeNames();
  const QStringList switches = names.switchNames();
  for (const QString &name : stores) {
    values.insert(u's' + name, queries.storeContents(name).value_or(QString()));
  }
  for (const QString &name : switches) {
    values.insert(u'w' + name, queries.switchIsSet(name).value_or(false) ? QStringLiteral("On")
                                                                         : QStringLiteral("Off"));
  }
  changes.record(stop, values);
  QString text = heading(kAllStoresHeading);
  for (const QString &name : stores) {
    const QString key = u's' + name;
    // The default passed to changed() is the value a missing answer was recorded with: empty here,
    // "Off" for switches. Escaping keeps a value with line ends on its store's single line.
    text += (changes.changed(key, QString()) ? QString(kChangedMark) : QString()) + name +
            QLatin1String(" = \"") + escapedValue(values.value(key)) + u'"' + kLineEnd;
  }
  text += heading(kAllSwitchesHeading);
  for (const QString &name : switches) {
    const QString key = u'w' + name;
    text += (changes.changed(key, QStringLiteral("Off")) ? QString(kChangedMark) : QString()) +
            name + QLatin1String(" = ") + values.value(key) + kLineEnd;
  }
  return text;
}

} // namespace

QString watchSectionsText(const StopSummary &stop, WatchQueries *queries, bool watchAll,
                          ValueChanges &changes) {
  if (queries == nullptr) {
    changes.reset();
    return watchAll ? heading(kAllHeading) + kAllWhenStopped + kLineEnd : QString();
  }
  QString text;
  // The chain needs the outline too, for the text of its lines, so without an outline both
  // sections are left out.
  if (stop.outline != nullptr) {
    text += groupsSection(*stop.outline, queries->activeGroups());
    if (!stop.chain.empty()) {
      text += chainSection(*stop.outline, stop.chain);
    }
  }
  if (watchAll && stop.names != nullptr) {
    text += allSection(*stop.names, *queries, stop.stop, changes);
  }
  return text;
}

std::vector<int> changedLines(const QStringList &lines) {
  std::vector<int> marked;
  // Each heading sets this anew, so a watched store named "* x" in the watch text's own list is
  // not taken for a changed one. Headings are compared whole, so the lines must come without their
  // line ends.
  bool inAll = false;
  for (int i = 0; i < lines.size(); ++i) {
    const QString &line = lines[i];
    if (line.startsWith(QLatin1String("======= "))) {
      inAll = line == kAllStoresHeading || line == kAllSwitchesHeading;
    } else if (inAll && line.startsWith(kChangedMark)) {
      marked.push_back(i);
    }
  }
  return marked;
}

std::optional<int> callChainTarget(const QStringList &lines, int line) {
  if (line < 0 || line >= lines.size()) {
    return std::nullopt;
  }
  for (int i = line; i >= 0; --i) {
    if (lines[i].startsWith(QLatin1String("======= "))) {
      if (lines[i] != kChainHeading) {
        return std::nullopt;
      }
      static const QRegularExpression chainLine(QStringLiteral("^Line (\\d+): "));
      const QRegularExpressionMatch match = chainLine.match(lines[line]);
      if (!match.hasMatch()) {
        return std::nullopt;
      }
      return match.captured(1).toInt();
    }
  }
  return std::nullopt;
}
