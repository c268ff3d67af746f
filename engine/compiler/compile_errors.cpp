// The compile error texts and their reporter.
#include "compiler/compile_errors.h"

#include "compiler/compile_context.h"
#include "table/report.h"

namespace vel {
namespace {

// Built from the same list as the CompileError enumerators, so each text sits at the index of its
// enumerator's value; compileErrorText() indexes by that value without a range check.
constexpr const char *kCompileErrorTexts[] = {
#define VEL_COMPILE_ERROR(id, text) text,
#include "compiler/compile_errors.def"
#undef VEL_COMPILE_ERROR
};

thread_local VelCompileErrorCallback hostCompileErrorCallback = nullptr;

} // namespace

const char *compileErrorText(CompileError error) {
  return kCompileErrorTexts[static_cast<size_t>(error)];
}

void setCompileErrorCallback(VelCompileErrorCallback callback) {
  hostCompileErrorCallback = callback;
}

VelCompileErrorCallback compileErrorCallback() { return hostCompileErrorCallback; }

// A zero or negative column puts the caret under the first character; "ab" with column 2 gives two
// spaces before it.
std::string caretLine(const char *lineText, int32_t caretColumn) {
  std::string text = lineText;
  text += '\n';
  text.append(static_cast<size_t>(caretColumn > 0 ? caretColumn : 0), ' ');
  text += '^';
  return text;
}

void reportCompileErrorAt(CompileContext &cx, CompileError error, int32_t line, int32_t position) {
  const char *text = compileErrorText(error);
  cx.state.fatalError = true;
  // The callback gets the given line and position; the message path uses neither and puts the
  // caret at lastTokenEnd.
  if (VelCompileErrorCallback callback = cx.errorCallback) {
    callback(text, line, position, text);
    return;
  }
  const std::string first = caretLine(cx.line, cx.lastTokenEnd);
  report(Message::CompileErrorText, TextPair{first.c_str(), text});
}

void reportCompileError(CompileContext &cx, CompileError error) {
  reportCompileErrorAt(cx, error, cx.state.currentLine, cx.errorPos);
}

} // namespace vel
