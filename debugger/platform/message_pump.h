// The two ways the debugger lets the user interface work while it is
// inside a long call: take every pending event without waiting, or wait
// for the next event and take it. A debug run pumps from inside the
// engine's callbacks; its stop waits for events.
#pragma once

#include <QDeadlineTimer>

// Dispatches every event already queued and returns at once.
void pumpMessages();
// Waits until an event arrives and dispatches it (and any others queued).
void waitForMessage();
// The same, but returns at the deadline when no event arrived before it.
void waitForMessageUntil(QDeadlineTimer deadline);
