// The engine's own message boxes ("VEL - Velora", OK and Cancel) shown
// through the debugger's message port.
#pragma once

class MessagePort;

// Routes the engine's boxes to `port`; null gives them back to the
// engine's default.
void routeEngineMessageBoxes(MessagePort *port);
// Where the engine's boxes go now; null for the engine's default.
MessagePort *engineMessagePort();
