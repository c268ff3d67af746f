// Reads the command line: short switches (which may be bundled, as in -aq),
// long options (--name VALUE or --name=VALUE), "--" to end the options,
// and at most one input file, or with -d any number of them.
#include "options.h"

#include <cerrno>
#include <cstdlib>
#include <optional>

namespace cli {
namespace {

// Ties a row of kOptions to its case in Parser::apply(); a new option needs a key, a row and a
// case.
enum class Key {
  Table,
  Output,
  OutputFolder,
  Jobs,
  Append,
  Quiet,
  NoMessage,
  Utf8,
  Check,
  Werror,
  Dump,
  Trace,
  Limit,
  Help,
  Version
};

// A row needs at least one of the two names: displayName() falls back on the long one without
// testing it for null.
struct OptionSpec {
  Key key;
  char shortName; // 0: long form only
  // Null for an option that has only its short form.
  const char *longName;
  // Also the wording of the error for a missing value, after "it needs".
  const char *valueName; // null: the option takes no value
};

constexpr OptionSpec kOptions[] = {
    {Key::Table, 't', "table", "a change table file"},
    {Key::Output, 'o', "output", "an output file"},
    {Key::OutputFolder, 'd', "outdir", "an output folder"},
    {Key::Jobs, 'j', "jobs", "a number of threads"},
    {Key::Append, 'a', "append", nullptr},
    {Key::Quiet, 'q', nullptr, nullptr},
    {Key::NoMessage, 'n', nullptr, nullptr},
    {Key::Utf8, 'u', "utf8", nullptr},
    {Key::Check, 0, "check", nullptr},
    {Key::Werror, 0, "Werror", nullptr},
    {Key::Dump, 0, "dump", nullptr},
    {Key::Trace, 0, "trace", nullptr},
    {Key::Limit, 0, "limit", "a number of millions"},
    {Key::Help, 0, "help", nullptr},
    {Key::Version, 0, "version", nullptr},
};

// The 0 of long-only rows is never matched, because the letters come from argument strings, which
// end at their first zero byte.
const OptionSpec *findShort(char letter) {
  for (const OptionSpec &known : kOptions)
    if (known.shortName == letter)
      return &known;
  return nullptr;
}

// The whole name must match; abbreviations such as --tab are unknown options.
const OptionSpec *findLong(const std::string &name) {
  for (const OptionSpec &known : kOptions)
    if (known.longName && name == known.longName)
      return &known;
  return nullptr;
}

// The short form is preferred, so a missing value after --table is reported as one for -t.
std::string displayName(const OptionSpec &known) {
  if (known.shortName)
    return std::string("-") + known.shortName;
  return std::string("--") + known.longName;
}

// A whole number from 1 to `most`.
std::optional<int32_t> parseCount(const std::string &text, int32_t most) {
  // Checked first because strtoull() itself accepts leading blanks and a sign, and would turn "-1"
  // into a huge number.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  // strtoull() sets errno on overflow but does not clear it on success, so an older error would
  // otherwise be taken for this one.
  errno = 0;
  const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
  // Compared in the wide type before narrowing, so the cast below cannot lose digits. "0" is
  // refused, while "007" gives 7.
  if (errno != 0 || value < 1 || value > static_cast<unsigned long long>(most))
    return std::nullopt;
  return static_cast<int32_t>(value);
}

// Walks the arguments once, collecting options, inputs and the first error in result_. Rules that
// concern one value are checked in apply(); rules that concern combinations wait for finish(), so
// the order of the options does not matter to them.
class Parser {
public:
  explicit Parser(const std::vector<std::string> &arguments) : args_(arguments) {}

  ParsedCommandLine run() {
    bool optionsEnded = false;
    // index_ is a member because nextArgumentValue() moves it past a value it takes. The loop ends
    // at the first error.
    for (index_ = 0; index_ < args_.size() && result_.error.empty(); ++index_) {
      const std::string &arg = args_[index_];
      // The empty test must precede arg[0]. An empty argument goes to addInput() to be refused
      // there, and after "--" even "-x" is an input name.
      if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-')
        addInput(arg);
      else if (arg == "--")
        optionsEnded = true;
      else if (arg.compare(0, 2, "--") == 0)
        readLongOption(arg.substr(2));
      else
        readShortSwitches(arg);
    }
    if (result_.error.empty())
      finish();
    return result_;
  }

private:
  // Keeps the first message, so a later check cannot replace the one that explains the cause.
  void fail(const std::string &text) {
    if (result_.error.empty())
      result_.error = text;
  }

  // Whether more than one input may be given is known only at the end,
  // since -d may come after the inputs.
  void addInput(const std::string &name) {
    if (name.empty()) {
      fail("an empty input file name was given");
      return;
    }
    result_.options.inputs.push_back(name);
  }

  // A value that stands as the next argument. Like the debugger, a value
  // may not begin with a dash, except "-" itself for the output.
  std::optional<std::string> nextArgumentValue(const OptionSpec &known) {
    if (index_ + 1 < args_.size()) {
      const std::string &next = args_[index_ + 1];
      const bool dashAllowed = known.key == Key::Output && next == "-";
      // Applies only to separate arguments: "-o -x" is refused, but "-o-x" and "--output=-x" give
      // the file name "-x".
      if (!next.empty() && (next[0] != '-' || dashAllowed)) {
        // Steps over the value, which run() would otherwise read again as an input.
        ++index_;
        return next;
      }
    }
    fail("no argument given for " + displayName(known) + "; it needs " + known.valueName);
    return std::nullopt;
  }

  void readLongOption(const std::string &body) {
    const size_t equals = body.find('=');
    // Without an equals sign the count is npos, and the name is the whole body.
    const std::string name = body.substr(0, equals);
    const OptionSpec *known = findLong(name);
    if (!known) {
      fail("unknown option '--" + name + "'");
      return;
    }
    if (!known->valueName) {
      // Tests for the sign, not for text after it, so "--check=" is refused too.
      if (equals != std::string::npos)
        fail("option '--" + name + "' takes no argument");
      else
        apply(*known, "");
      return;
    }
    std::optional<std::string> value;
    if (equals != std::string::npos)
      value = body.substr(equals + 1);
    else
      value = nextArgumentValue(*known);
    if (value)
      apply(*known, *value);
  }

  // Reads a bundle letter by letter until one takes a value: "-aqo out" sets append and quiet,
  // then the output "out", whereas "-taq" names the table "aq".
  void readShortSwitches(const std::string &arg) {
    for (size_t i = 1; i < arg.size() && result_.error.empty(); ++i) {
      const OptionSpec *known = findShort(arg[i]);
      if (!known) {
        fail(std::string("unknown switch '-") + arg[i] + "'");
        return;
      }
      if (!known->valueName) {
        apply(*known, "");
        continue;
      }
      // The rest of the word is the value (-tTABLE), else the next argument.
      if (i + 1 < arg.size()) {
        apply(*known, arg.substr(i + 1));
      } else if (std::optional<std::string> value = nextArgumentValue(*known)) {
        apply(*known, *value);
      }
      // The rest of the word, if there was one, has been used as the value and must not be read as
      // switches.
      return;
    }
  }

  // A repeated option overwrites the earlier value, so the last one counts. A refused value may
  // still be stored, but the error is then set and main() stops before using the options.
  void apply(const OptionSpec &known, const std::string &value) {
    Options &o = result_.options;
    switch (known.key) {
    case Key::Table:
      if (value.empty() || value == "-")
        fail("-t needs a change table file; the table cannot come from standard input");
      o.table = value;
      break;
    case Key::Output:
      if (value.empty())
        fail("-o needs an output file name (- for standard output)");
      o.output = value;
      break;
    case Key::OutputFolder:
      if (value.empty())
        fail("-d needs an output folder name");
      o.outputFolder = value;
      break;
    case Key::Jobs:
      // Since parseCount() refuses 0, a jobs value other than 0 tells takeTheOneInput() that -j
      // was given.
      if (std::optional<int32_t> jobs = parseCount(value, kMaxJobs))
        o.jobs = *jobs;
      else
        fail("-j needs a whole number of threads from 1 to " + std::to_string(kMaxJobs) +
             ", not '" + value + "'");
      break;
    case Key::Append:
      o.append = true;
      break;
    case Key::Quiet:
      o.quietOverwrite = true;
      break;
    case Key::NoMessage:
      o.noCompletionMessage = true;
      break;
    case Key::Utf8:
      o.utf8 = true;
      break;
    case Key::Check:
      o.check = true;
      break;
    case Key::Werror:
      o.warningsAsErrors = true;
      break;
    case Key::Dump:
      o.dump = true;
      break;
    case Key::Trace:
      o.trace = true;
      break;
    case Key::Limit:
      if (std::optional<int32_t> millions = parseCount(value, kMaxLimitMillions))
        o.limitMillions = *millions;
      else
        fail("--limit needs a whole number of millions from 1 to " +
             std::to_string(kMaxLimitMillions) + ", not '" + value + "'");
      break;
    case Key::Help:
      o.help = true;
      break;
    case Key::Version:
      o.version = true;
      break;
    }
  }

  void finish() {
    Options &o = result_.options;
    // Help and version need no table, so the checks below are skipped for them.
    if (o.help || o.version)
      return;
    if (o.table.empty()) {
      fail("no change table given; name one with -t TABLE");
      return;
    }
    if (o.warningsAsErrors && !o.check) {
      fail("--Werror goes with --check: it makes the table's warnings errors");
      return;
    }
    if (o.outputFolder.empty())
      takeTheOneInput();
    else
      checkFolderRun();
    if (!result_.error.empty())
      return;
    // Reached only when no error was found. With both flags cleared, an existing output is
    // overwritten, not appended to.
    if (o.quietOverwrite && o.append) {
      result_.warnings.push_back(
          "Both -q (quietly overwrite) and -a (append) command line parms specified.\n"
          "Both are ignored since they are incompatible!");
      o.quietOverwrite = false;
      o.append = false;
    }
  }

  // Also applies to --check and --dump without -d, so a second input is an error there as well.
  // With no input at all, o.input keeps its default.
  void takeTheOneInput() {
    Options &o = result_.options;
    if (o.jobs != 0) {
      fail("-j works with -d: name an output folder for the output files");
      return;
    }
    if (o.inputs.size() > 1) {
      fail("more than one input file given: '" + o.inputs[0] + "' and '" + o.inputs[1] +
           "'; give an output folder with -d to run the table over each");
      return;
    }
    if (!o.inputs.empty())
      o.input = o.inputs[0];
  }

  // -d writes one output per input, into the folder: options that name
  // one output or that write one stream for the whole run do not fit it.
  void checkFolderRun() {
    Options &o = result_.options;
    if (o.check || o.dump)
      return; // nothing is run, as an input is not read with them
    // An explicit "-o -" passes as well, because only the value is compared.
    if (o.output != "-") {
      fail("-o and -d do not go together: with -d each output is OUTDIR/NAME");
      return;
    }
    if (o.trace) {
      fail("--trace and -d do not go together: trace one input at a time, with -o");
      return;
    }
    if (o.inputs.empty()) {
      fail("-d needs at least one input file");
      return;
    }
    // Catches "-" given after "--" too; a file of that name can be passed as "./-".
    for (const std::string &name : o.inputs)
      if (name == "-") {
        fail("standard input (-) has no name to write under " + o.outputFolder +
             "; with -d give input files");
        return;
      }
  }

  // A reference, so the vector must outlive the parser.
  const std::vector<std::string> &args_;
  size_t index_ = 0;
  ParsedCommandLine result_;
};

} // namespace

// Prints nothing itself: the error and the warnings are returned for main() to show, and the
// options count only when the error is empty.
ParsedCommandLine parseCommandLine(const std::vector<std::string> &arguments) {
  return Parser(arguments).run();
}

} // namespace cli
