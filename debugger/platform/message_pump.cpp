/*
 * Runs Qt's event processing on the calling thread, so event handlers run inside these calls and
 * may change the caller's state.
 */
#include "platform/message_pump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

void pumpMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void waitForMessage() { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); }

void waitForMessageUntil(QDeadlineTimer deadline) {
  if (deadline.hasExpired()) {
    return;
  }
  // The timer's event ends the wait at the deadline.
  QTimer wake;
  wake.setSingleShot(true);
  // The cap, about 12 days in milliseconds, keeps the 64-bit time within the timer's int.
  wake.start(int(std::min<qint64>(deadline.remainingTime(), 1 << 30)));
  waitForMessage();
}
