/*
 * Holds the two fixed texts that main() writes to standard output as they stand when --help or
 * --version is given, before any table is loaded. Including the header matters: its extern
 * declarations give these const arrays external linkage, without which main.cpp could not link to
 * them.
 */
#include "help_text.h"

namespace cli {

// A raw string literal, so line breaks, indentation and quotes print exactly as typed, and the
// text ends with a newline of its own because fputs() adds none. What it says of defaults and
// refusals repeats rules kept in the option parser and the run code; change them together.
const char kHelpText[] =
    R"(Usage: velora -t TABLE [-o OUTPUT] [-a] [-q] [-n] [-u] [OPTION]... [INPUT]
  or:  velora -t TABLE -d OUTDIR [-j N] [-a] [-u] [--limit=N] FILE...
Run the change table TABLE over INPUT and write the result to OUTPUT.
INPUT missing or - is standard input; OUTPUT missing or - is standard output.
With -d, run it over each FILE on its own and write OUTDIR/NAME, NAME being
the FILE's base name, on N threads at once.

  -t, --table=TABLE    the change table to run; a name without an extension
                       that does not exist is tried with .vlt and .VLT
  -o, --output=OUTPUT  the output file; an existing file is overwritten
  -d, --outdir=OUTDIR  write the output of each FILE to OUTDIR under the
                       FILE's base name (OUTDIR is made when missing); two
                       FILEs of the same name, or an output that is a
                       FILE or the table, are refused before anything runs
  -j, --jobs=N         with -d, run N files at once (default: one per core)
  -a, --append         append to the output file instead of overwriting it
  -q                   quietly overwrite the output file (what happens
                       anyway); -q together with -a cancels both
  -n                   no completion message (none is shown anyway)
  -u, --utf8           process the input as UTF-8
      --check          only compile the table; errors are shown as
                       TABLE:LINE:COLUMN: error: TEXT, then the table's
                       warnings as TABLE:LINE:COLUMN: warning: TEXT
      --Werror         with --check: the warnings are errors (exit status 2)
      --dump           print the compiled table
      --trace          show each match and each further line of a
                       replacement on standard error
      --limit=N        stop a table that has done N million units of work
                       without finishing (a unit: an input position looked
                       at, a change tried, a replacement word executed, a
                       character a command works through in a store)
      --help           show this help and exit
      --version        show the version and exit

Exit status: 0 success; 1 the table failed while processing; 2 a usage
error, a missing or unreadable file, or a table that did not load. With -d,
a FILE that fails is reported by name, the others go on, and the status is
the worst of the FILEs'.
)";

// VELORA_TOOL_VERSION has to expand to a string literal, since the line is built by joining
// adjacent literals before compilation proper.
const char kVersionText[] = "velora " VELORA_TOOL_VERSION "\n";

} // namespace cli
