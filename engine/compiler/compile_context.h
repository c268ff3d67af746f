// The working data of one compilation: the line being compiled, the token
// and error positions, the pending literal and the compiler's flags. It
// lives for one load call; the results go into the engine state.
#pragma once

#include <cstdint>
#include <string>

#include "compiler/source_reader.h"
#include "table/engine_state.h"

namespace vel {

constexpr int32_t kLineRoom = 500; // characters of one table line

enum class Side : uint8_t { Search, Replace };

// A stretch [start, end) of the line buffer.
struct Token {
  int32_t start = 0;
  int32_t end = 0;
  bool empty() const { return start == end; }
};

struct CompileContext {
  CompileContext(EngineState &s, SourceReader &r, VelCompileErrorCallback callback)
      : state(s), source(r), errorCallback(callback) {
    pending.reserve(512);
  }

  EngineState &state;
  SourceReader &source;
  // Taken at the start, so that a load made from inside the callback does
  // not change where this compilation's errors go.
  VelCompileErrorCallback errorCallback;

  // The current line, NUL-terminated.
  char line[kLineRoom + 1] = {};
  int32_t lineLength = 0;
  int32_t scan = 0;         // where the next token search begins
  int32_t errorPos = 0;     // column of the next compile error
  int32_t lastTokenEnd = 0; // where message 53 puts its caret

  // Bytes of strings and numbers not yet written as code words.
  std::string pending;

  Side side = Side::Replace;
  bool beginAccepted = false;       // the begin line has been accepted
  bool fontMet = false;             // the font keyword ends the table
  bool arithmeticOperand = false;   // the next literal is an arithmetic operand
  bool doublebyteMode = false;      // search literals are packed in pairs
  int32_t doublebyteValuesSeen = 0; // doublebyte arguments taken as minimums

  char at(int32_t pos) const { return pos >= 0 && pos < lineLength ? line[pos] : '\0'; }
};

// Appends one code word to the table code. Past the room of the code the
// word is dropped and tableOverflow is set; the compile goes on.
inline void emitWord(CompileContext &cx, CodeWord w) {
  std::vector<CodeWord> &code = cx.state.code;
  if (static_cast<int32_t>(code.size()) >= kCodeRoom) {
    cx.state.tableOverflow = true;
    return;
  }
  code.push_back(w);
}

inline int32_t codeLength(const CompileContext &cx) {
  return static_cast<int32_t>(cx.state.code.size());
}

} // namespace vel
