// Compile errors: their codes and texts, the compile-error callback of the
// calling thread, and the reporter every compile step uses.
// Entry points: reportCompileError(), setCompileErrorCallback().
#pragma once

#include <cstdint>
#include <string>

#include "velora.h"

namespace vel {

struct CompileContext;

enum class CompileError : uint8_t {
#define VEL_COMPILE_ERROR(id, text) id,
#include "compiler/compile_errors.def"
#undef VEL_COMPILE_ERROR
};

const char *compileErrorText(CompileError error);

// The host's compile-error callback of this thread; set or cleared by every
// load call and kept until the next one.
void setCompileErrorCallback(VelCompileErrorCallback callback);
VelCompileErrorCallback compileErrorCallback();

// Reports `error` at the current line and error position and sets
// fatalError; compiling goes on.
void reportCompileError(CompileContext &cx, CompileError error);
// The same at an explicit line and column (position in the line buffer).
void reportCompileErrorAt(CompileContext &cx, CompileError error, int32_t line, int32_t position);

// The first text of message 53: the line, a line feed, and a caret under
// `caretColumn`.
std::string caretLine(const char *lineText, int32_t caretColumn);

} // namespace vel
