// velora -d OUTDIR [-j N] FILE...: the table over every input, each with a
// handle of its own, on several threads. Entry point: runCorpus().
#pragma once

#include "options.h"
#include "table_loader.h"

namespace cli {

// Runs the loaded table over options.inputs into options.outputFolder;
// the exit status is the worst of the inputs'.
int runCorpus(const LoadedTable &table, const Options &options);

// The threads -j gives by default: the cores this process may run on.
int defaultJobCount();

} // namespace cli
