// EngineInput: the text the engine holds at a stop, the current match
// followed by the input ahead of it, exactly as VelQueryInput gives it
// (line ends as CR LF), with its true length even when it holds zero
// bytes (binary input).
#pragma once

#include "velora.h"

#include <QByteArray>

struct EngineInput {
  QByteArray text;      // the match, then the input ahead
  int matchedBytes = 0; // how many of its first bytes are the match
};

// Enough for everything the engine can hold: its input window of cells
// and a match, each cell two bytes at most.
inline constexpr int kEngineInputBytes = 128 * 1024;

// Valid only while the engine sits in a debug callback.
EngineInput queryEngineInput(TableHandle handle, int limit = kEngineInputBytes);
