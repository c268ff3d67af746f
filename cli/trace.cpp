// The trace uses the engine's debug callbacks: the match callback reads the
// matched text with VelQueryInput, whose result is the length of the match
// at the start of the text it places.
#include "trace.h"

#include <cstdio>

#include "diagnostics.h"
#include "velora.h"

namespace cli {
namespace {

// Matches longer than this are shown cut, with "..." after them.
constexpr int kTraceTextRoom = 4096;
// Trace lines are many and short: they are collected and written in
// blocks of about this size, and before any other message.
constexpr size_t kTraceBlock = 1 << 16;

std::string pendingLines;
// Whether the table runs in text mode, where the queries show a line end
// as CR LF; the trace shows it as \n.
bool textMode = true;

void writePendingLines() {
  std::fwrite(pendingLines.data(), 1, pendingLines.size(), stderr);
  std::fflush(stderr);
  pendingLines.clear();
}

void addLine(const std::string &line) {
  pendingLines += line;
  pendingLines += '\n';
  if (pendingLines.size() >= kTraceBlock)
    writePendingLines();
}

int32_t traceMatch(TableHandle handle, int32_t line) {
  static char buffer[kTraceTextRoom + 1];
  int32_t matched = VelQueryInput(handle, buffer, kTraceTextRoom);
  if (matched < 0)
    matched = 0;
  if (matched > kTraceTextRoom)
    matched = kTraceTextRoom;
  std::string raw(buffer, static_cast<size_t>(matched));
  if (textMode)
    for (size_t at = raw.find("\r\n"); at != std::string::npos; at = raw.find("\r\n", at))
      raw.erase(at, 1);
  const std::string text = escapedForTrace(raw.data(), static_cast<int>(raw.size()));
  addLine(std::to_string(line) + ": matched \"" + text + "\"" +
          (matched == kTraceTextRoom ? "..." : ""));
  return 1;
}

int32_t traceLine(TableHandle, int32_t line) {
  addLine(std::to_string(line) + ": executing");
  return 1;
}

} // namespace

std::string escapedForTrace(const char *text, int length) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    default:
      if (c < 0x20 || c == 0x7f) {
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
      } else {
        out += static_cast<char>(c);
      }
    }
  }
  return out;
}

void installTrace(TableHandle handle, bool binaryTable) {
  textMode = !binaryTable;
  setTraceFlusher(writePendingLines);
  VelSetDebugCallbacks(handle, traceMatch, traceLine);
}

void finishTrace() {
  if (!pendingLines.empty())
    writePendingLines();
}

} // namespace cli
