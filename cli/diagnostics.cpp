// Diagnostics on standard error. The engine formats its messages for a
// message box; here each becomes one "velora: ..." report holding the
// engine's text as it stands (users search for those texts), less the line
// feeds around it.
#include "diagnostics.h"

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compile_error_hints.h"
#include "velora.h"

namespace cli {
namespace {

// What the calling thread is doing: the main thread loads the table and
// runs one input; with -d every worker thread runs inputs of its own.
struct ThreadContext {
  const std::string *loadingTable = nullptr;
  const std::string *loadingText = nullptr;
  std::optional<lint::CompileErrorHints> hints; // for the loading text
  bool linted = false;
  const std::string *runOutput = nullptr;
  const std::string *runInput = nullptr;
  bool stoppedByTool = false;
  bool fileWriteFailure = false;
  int compileErrors = 0;
  // The run's message texts, how often each came, in the order they came.
  std::unordered_map<std::string, uint64_t> messageCounts;
  std::vector<std::string> messageOrder;
};
thread_local ThreadContext context;

// Standard error is shared: each line is written whole, under the lock,
// after whatever stands unfinished on the terminal has been dealt with.
struct SharedOutput {
  std::mutex lock;
  void (*progressBreaker)() = nullptr;
  void (*traceFlusher)() = nullptr;
};
SharedOutput shared;

// Engine texts that only say that a call failed; the tool reports the
// failure itself, naming the files, so these are left out.
constexpr std::string_view kGenericFailures[] = {
    "VelLoadTable encountered VEL error",
    "VelGetBuffer encountered VEL error",
    "VelProcessFile encountered VEL error",
    "Return code ",
};

// The engine's caption for failures of its own file streams.
constexpr std::string_view kFileStreamCaption = "VEL.DLL";

std::string cleaned(const char *text) {
  std::string s = text ? text : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
    s.pop_back();
  size_t start = s.find_first_not_of('\n');
  s.erase(0, start == std::string::npos ? s.size() : start);
  return s;
}

// The engine's load warnings that the lint gives with their place.
constexpr std::string_view kLintedUsageWarnings[] = {
    "WARNING: Store ",
    "WARNING: Switch ",
};

bool startsWithOneOf(const std::string &text, const auto &beginnings) {
  for (std::string_view beginning : beginnings)
    if (text.compare(0, beginning.size(), beginning) == 0)
      return true;
  return false;
}

bool isGenericFailure(const std::string &text) { return startsWithOneOf(text, kGenericFailures); }

void writeLine(const std::string &line) {
  std::lock_guard<std::mutex> hold(shared.lock);
  if (shared.traceFlusher)
    shared.traceFlusher();
  if (shared.progressBreaker)
    shared.progressBreaker();
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

// Counts a message of the run; false once it has been shown often enough.
bool showRepeat(const std::string &text) {
  uint64_t &count = context.messageCounts[text];
  if (count == 0)
    context.messageOrder.push_back(text);
  return ++count <= kMostRepeats;
}

const char *howRunEnded(RunEnd end) {
  switch (end) {
  case RunEnd::Completed:
    return "the run came to its end";
  case RunEnd::Failed:
    return "the table failed";
  case RunEnd::StoppedByLimit:
    return "--limit stopped the table";
  case RunEnd::InputFailed:
    return "the input could not be read";
  case RunEnd::OutputFailed:
    return "the output could not be written";
  }
  return "the run ended";
}

int32_t engineMessageBox(const char *text, const char *caption, int32_t style) {
  const std::string message = cleaned(text);
  const bool notice = (style & VEL_MB_ICONINFORMATION) != 0;
  if (isGenericFailure(message) || context.stoppedByTool)
    return VEL_IDOK;
  if (context.loadingTable) {
    if (notice && context.linted && startsWithOneOf(message, kLintedUsageWarnings))
      return VEL_IDOK;
    writeLine(*context.loadingTable + (notice ? ": warning: " : ": error: ") + message);
    return VEL_IDOK;
  }
  if (caption && kFileStreamCaption == caption) {
    context.fileWriteFailure = true;
    const std::string file = context.runOutput ? *context.runOutput : "output file";
    if (showRepeat(file + ": " + message))
      printError(file + ": " + message);
    return VEL_IDOK;
  }
  // With several inputs running at once, each message names its input.
  const std::string shown = context.runInput ? "'" + *context.runInput + "': " + message : message;
  if (!showRepeat(shown))
    return VEL_IDOK;
  if (notice)
    printWarning(shown);
  else
    printError(shown);
  return VEL_IDOK;
}

} // namespace

void printError(const std::string &text) { writeLine("velora: " + text); }

void printWarning(const std::string &text) { writeLine("velora: warning: " + text); }

void installEngineMessageHandler() { VelSetMessageBoxHandler(engineMessageBox); }

void setLoadingTable(const std::string *tableName, const std::string *tableText, bool linted) {
  context.loadingTable = tableName;
  context.loadingText = tableText;
  context.hints.reset();
  if (tableText)
    context.hints.emplace(*tableText);
  context.linted = linted;
}

void printTableDiagnostic(const std::string &table, int line, int column, const char *kind,
                          const std::string &text) {
  writeLine(table + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + kind + ": " +
            text);
}

void setRunOutput(const std::string *outputName) { context.runOutput = outputName; }

void setRunInput(const std::string *inputName) { context.runInput = inputName; }

void setRunStoppedByTool(bool stopped) { context.stoppedByTool = stopped; }

void startRunMessages() {
  context.messageCounts.clear();
  context.messageOrder.clear();
}

void finishRunMessages(RunEnd end) {
  for (const std::string &text : context.messageOrder) {
    const uint64_t count = context.messageCounts[text];
    if (count > kMostRepeats)
      printError("the message '" + text + "' came " + std::to_string(count) + " times, until " +
                 howRunEnded(end) + "; only the first " + std::to_string(kMostRepeats) +
                 " are shown");
  }
  startRunMessages();
}

bool takeFileWriteFailure() {
  const bool failed = context.fileWriteFailure;
  context.fileWriteFailure = false;
  return failed;
}

int compileErrorCount() { return context.compileErrors; }

void resetCompileErrorCount() { context.compileErrors = 0; }

extern "C" int32_t printCompileError(const char *message, int32_t line, int32_t column,
                                     const char *) {
  ++context.compileErrors;
  const std::string table = context.loadingTable ? *context.loadingTable : "table";
  const std::string text = cleaned(message);
  printTableDiagnostic(table, line, column + 1, "error", text);
  if (context.hints) {
    const std::string hint = context.hints->hintFor(line, column, text);
    if (!hint.empty())
      printTableDiagnostic(table, line, column + 1, "hint", hint);
  }
  return 0;
}

std::mutex &standardErrorLock() { return shared.lock; }

void setProgressLineBreaker(void (*breaker)()) {
  std::lock_guard<std::mutex> hold(shared.lock);
  shared.progressBreaker = breaker;
}

void setTraceFlusher(void (*flusher)()) {
  std::lock_guard<std::mutex> hold(shared.lock);
  shared.traceFlusher = flusher;
}

} // namespace cli
