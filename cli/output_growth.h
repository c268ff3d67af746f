// The hint to use --limit for a table whose output grows without end (a
// repeat that never stops writing is no loop of matches, so the engine's
// runaway guard does not end it): once a run's output passes 1 GB while the
// input read so far is a thousand times smaller, one warning line says how
// to stop such a table. Per thread: with -d each worker runs inputs of its
// own. Entry points: startOutputWatch() at the start of each run, the
// counts as the run goes, checkOutputGrowth() to look.
#pragma once

#include <cstdint>
#include <string>

namespace cli {

// The decision: due once, the first time the output passes kHintBytes with
// the input at most a kRatio-th of it.
class OutputGrowth {
public:
  static constexpr uint64_t kHintBytes = uint64_t{1} << 30;
  static constexpr uint64_t kRatio = 1000;
  bool hintDue(uint64_t inputBytes, uint64_t outputBytes);

private:
  bool given_ = false;
};

// Starts watching the calling thread's run; `hinted` false (a --limit is
// set) gives no hint. `outputFile`, when the engine writes the output file
// itself, is looked at for its size (`append`: from the size it has now);
// null when the tool counts what it writes. `inputName` names the input in
// the hint (with -d), or null.
void startOutputWatch(bool hinted, const std::string *outputFile, bool append,
                      const std::string *inputName);
void countInputRead(uint64_t totalBytes);
void countOutputWritten(uint64_t bytes);
// Prints the hint when it is due.
void checkOutputGrowth();

} // namespace cli
