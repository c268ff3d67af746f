/*
 * Runs the application's event handlers nested inside the caller's own call.
 */
#include "message_pump.h"

#include <QCoreApplication>
#include <QEventLoop>

void pumpMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void waitForMessage() { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); }
