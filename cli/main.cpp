// velora: runs a change table over a file or a pipe. Entry point main():
// read the command line, load the table, then check, dump or run it.
#include <cstdio>
#include <string>
#include <vector>

#include "corpus.h"
#include "diagnostics.h"
#include "dump.h"
#include "help_text.h"
#include "options.h"
#include "run.h"
#include "table_loader.h"
#include "trace.h"
#include "work_limit.h"

namespace {

// The message handler goes in before the load, so what the engine reports while loading already
// reaches standard error.
int runCommandLine(const cli::Options &options) {
  cli::installEngineMessageHandler();
  cli::LoadedTable table = cli::loadTable(options.table, {options.check, options.warningsAsErrors});
  if (!table.handle)
    return cli::kExitUsage;
  if (options.utf8)
    VelSetUTF8Encoding(table.handle, 1);

  int status = cli::kExitSuccess;
  if (options.dump)
    status = cli::dumpTable(table);
  // With --check alone neither branch runs, so the status stays at success once the table has
  // loaded.
  if (!options.check && !options.dump) {
    if (options.trace)
      cli::installTrace(table.handle, table.binary);
    // Trace and limit are both set on the handle before the run starts, whichever of the two kinds
    // of run follows.
    cli::installWorkLimit(table.handle, options.limitMillions);
    status = options.outputFolder.empty() ? cli::runTable(table, options)
                                          : cli::runCorpus(table, options);
    cli::finishTrace();
  }
  cli::unloadTable(table);
  std::fflush(stderr);
  return status;
}

} // namespace

int main(int argc, char **argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const cli::ParsedCommandLine parsed = cli::parseCommandLine(arguments);
  // A parse error wins over --help: "--help --bogus" ends here with the usage status.
  if (!parsed.error.empty()) {
    cli::printError(parsed.error);
    std::fputs("Try 'velora --help' for more information.\n", stderr);
    return cli::kExitUsage;
  }
  const cli::Options &options = parsed.options;
  if (options.help) {
    std::fputs(cli::kHelpText, stdout);
    // fputs() may only fill the buffer; the flush brings out a failed write, such as a full disk,
    // so that it reaches the exit status.
    return std::fflush(stdout) == 0 ? cli::kExitSuccess : cli::kExitTableFailed;
  }
  if (options.version) {
    std::fputs(cli::kVersionText, stdout);
    return std::fflush(stdout) == 0 ? cli::kExitSuccess : cli::kExitTableFailed;
  }
  for (const std::string &warning : parsed.warnings)
    cli::printWarning(warning);
  return runCommandLine(options);
}
