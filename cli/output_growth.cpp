// Watching a run's output grow, and the one-line hint.
#include "output_growth.h"

#include <sys/stat.h>

#include "diagnostics.h"

namespace cli {
namespace {

// The two string pointers are borrowed, so the strings must outlive every check made during the
// run.
struct OutputWatch {
  OutputGrowth growth;
  bool hinted = false;
  const std::string *outputFile = nullptr;
  uint64_t startSize = 0;
  const std::string *inputName = nullptr;
  uint64_t inputBytes = 0;
  uint64_t outputBytes = 0;
};
thread_local OutputWatch watch;

// A file that is missing, empty or cannot be examined counts as 0 bytes.
uint64_t fileSize(const std::string &name) {
  struct stat info {};
  return stat(name.c_str(), &info) == 0 && info.st_size > 0 ? static_cast<uint64_t>(info.st_size)
                                                            : 0;
}

} // namespace

bool OutputGrowth::hintDue(uint64_t inputBytes, uint64_t outputBytes) {
  // Dividing the output avoids overflow from multiplying the input. At 1073741825 output bytes the
  // quotient is 1073741, so an input of 1073742 bytes gives no hint.
  if (given_ || outputBytes <= kHintBytes || inputBytes > outputBytes / kRatio)
    return false;
  given_ = true;
  return true;
}

void startOutputWatch(bool hinted, const std::string *outputFile, bool append,
                      const std::string *inputName) {
  // Replacing the whole state also clears given_, so the thread's next run can hint again.
  watch = OutputWatch{};
  watch.hinted = hinted;
  watch.outputFile = outputFile;
  watch.startSize = outputFile && append ? fileSize(*outputFile) : 0;
  watch.inputName = inputName;
}

// Takes a running total and replaces the count, whereas countOutputWritten() adds each piece.
void countInputRead(uint64_t totalBytes) { watch.inputBytes = totalBytes; }

void countOutputWritten(uint64_t bytes) { watch.outputBytes += bytes; }

void checkOutputGrowth() {
  if (!watch.hinted)
    return;
  if (watch.outputFile) {
    const uint64_t size = fileSize(*watch.outputFile);
    // The comparison keeps the unsigned subtraction from wrapping when the file is now shorter
    // than at the start.
    watch.outputBytes = size > watch.startSize ? size - watch.startSize : 0;
  }
  if (!watch.growth.hintDue(watch.inputBytes, watch.outputBytes))
    return;
  const std::string of = watch.inputName ? " of '" + *watch.inputName + "'" : "";
  const std::string input =
      std::to_string(watch.inputBytes) + (watch.inputBytes == 1 ? " byte" : " bytes");
  printWarning("the output" + of + " has passed 1 GB from " + input +
               " of input; if the table writes without end, stop it with --limit");
}

} // namespace cli
