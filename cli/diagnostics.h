// Everything the tool says on standard error: its own errors, the engine's
// messages (through the engine's message box hook) and compile errors.
// Entry points: installEngineMessageHandler(), printError(), printWarning().
// What concerns one run (the table loading, the files of the run, a stop by
// the tool) is kept per thread, so that several inputs can run at once.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace cli {

// "velora: TEXT" and "velora: warning: TEXT".
void printError(const std::string &text);
void printWarning(const std::string &text);

// Sends the engine's message boxes to standard error, answering OK.
void installEngineMessageHandler();

// While a table loads, engine messages concern the table and are printed
// as "TABLE: warning: TEXT" and "TABLE: error: TEXT"; its text gives the
// hints after compile errors. With `linted`, the engine's warnings of a
// store or switch that is read but never given a value are left out: the
// lint reports them with their place. Null ends the load.
void setLoadingTable(const std::string *tableName, const std::string *tableText = nullptr,
                     bool linted = false);

// "TABLE:LINE:COLUMN: KIND: TEXT", the column counted from 1.
void printTableDiagnostic(const std::string &table, int line, int column, const char *kind,
                          const std::string &text);

// While a table runs, the output file, whose write errors the engine
// reports without a name. Null ends the run.
void setRunOutput(const std::string *outputName);

// With -d, the input the calling thread runs: the engine's messages then
// name it. Null ends the run.
void setRunInput(const std::string *inputName);

// Set once the tool itself stops a run (--limit): the engine's reports of
// the stopped call are then left out, the tool explains the stop.
void setRunStoppedByTool(bool stopped);

// A table that loops can report one message without end. In one run each
// message text is shown at most kMostRepeats times; the rest are counted,
// and the run's end gives one line for each such text, saying how often it
// came and how the run ended. startRunMessages() begins a run.
constexpr uint64_t kMostRepeats = 100;
enum class RunEnd { Completed, Failed, StoppedByLimit, InputFailed, OutputFailed };
void startRunMessages();
void finishRunMessages(RunEnd end);

// Whether the engine reported a failure to write or close a file since the
// last call, which clears the record.
bool takeFileWriteFailure();

// The compile-error callback for VelLoadTableFromBufferWithErrorCallback:
// prints "TABLE:LINE:COLUMN: error: TEXT" with the column counted from 1,
// as editors do, and counts the errors.
int compileErrorCount();
void resetCompileErrorCount();
extern "C" int32_t printCompileError(const char *message, int32_t line, int32_t column,
                                     const char *messageAgain);

// Held by every line written to standard error; a thread that draws on
// standard error while others may write holds it too. The functions below
// are called with it held.
std::mutex &standardErrorLock();

// A function that clears a progress line before other text appears.
void setProgressLineBreaker(void (*breaker)());
// A function that writes trace lines held back before other text appears.
void setTraceFlusher(void (*flusher)());

} // namespace cli
