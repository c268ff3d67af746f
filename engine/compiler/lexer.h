// Reading table source: lines, tokens, literal strings and numbers, and the
// pending literal that becomes character words. Entry points: readLine(),
// lineStartsChange(), nextToken(), compileLiteral(), flushPending().
#pragma once

#include "compiler/compile_context.h"

namespace vel {

// Reads the next line into the line buffer: drops NUL and CR, turns tabs
// outside quotes into blanks, cuts the line at 500 characters (reporting it
// for line `currentLine` + 1) and trims trailing white space.
void readLine(CompileContext &cx);

// Whether the line holds a wedge token before it or a comment ends.
bool lineStartsChange(const CompileContext &cx);

// The next token from cx.scan; reports unmatched quotes and parentheses
// that stand alone, and sets the error position to the token's start.
Token nextToken(CompileContext &cx);

// Whether a token is a string or a number (everything else is a keyword,
// or the wedge).
bool isLiteralToken(const CompileContext &cx, Token token);

// Appends the bytes of a string or number token to the pending literal.
void compileLiteral(CompileContext &cx, Token token);

// Writes the pending literal as character words for `side` (packing
// double-byte pairs on the search side in doublebyte mode) and checks it as
// an arithmetic operand when one is expected.
void flushPending(CompileContext &cx, Side side);

} // namespace vel
