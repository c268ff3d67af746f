// quickWatchLine: the one line QuickWatch shows for a store or switch,
// "name = value", and the value tip of a name in the table window at a
// stop.
#pragma once

#include "session/watch_kind.h"
#include "session/watch_queries.h"

#include <QString>

// The line for `name`; `queries` is null when no run is in progress.
QString quickWatchLine(const QString &name, WatchKind kind, WatchQueries *queries);
