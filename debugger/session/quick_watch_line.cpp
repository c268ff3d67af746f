/*
 * Builds one line of text, the name followed by its value, asking the queries afresh on each call
 * and keeping no state.
 */
#include "session/quick_watch_line.h"

#include "session/watch_text.h"

#include <QLatin1String>

namespace {

struct QuickWatchTexts {
  QLatin1String equals;
  QLatin1String quote;
  QLatin1String on;
  QLatin1String off;
  QLatin1String store;
  QLatin1String switchName;
  QLatin1String notRunning;
};
constexpr QuickWatchTexts kTexts{
    QLatin1String(" = "),
    QLatin1String("\""),
    QLatin1String("On"),
    QLatin1String("Off"),
    QLatin1String("Store"),
    QLatin1String("Switch"),
    QLatin1String(" cannot be displayed. Not Currently running."),
};

} // namespace

QString quickWatchLine(const QString &name, WatchKind kind, WatchQueries *queries) {
  QString line = name + kTexts.equals;
  // A null pointer means there is no run to ask, so a store named A gives "A = Store cannot be
  // displayed. Not Currently running."
  if (!queries) {
    line += kind == WatchKind::Store ? kTexts.store : kTexts.switchName;
    line += kTexts.notRunning;
  } else if (kind == WatchKind::Store) {
    const std::optional<QString> contents = queries->storeContents(name);
    // An empty store still has contents and shows as a pair of quotes; only a missing result gives
    // the other text.
    line += contents ? kTexts.quote + escapedValue(*contents) + kTexts.quote : notInTableText();
  } else {
    const std::optional<bool> set = queries->switchIsSet(name);
    line += !set ? notInTableText() : QString(*set ? kTexts.on : kTexts.off);
  }
  return line;
}
