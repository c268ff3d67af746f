// The command line of the velora tool. Entry point: parseCommandLine().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cli {

struct Options {
  std::string table;
  std::string input = "-"; // "-" is standard input
  // With -d: every input file, each written to outputFolder under its
  // base name, on `jobs` threads (0: one per core).
  std::string outputFolder;
  std::vector<std::string> inputs;
  int32_t jobs = 0;
  std::string output = "-"; // "-" is standard output
  bool append = false;
  bool quietOverwrite = false;
  bool noCompletionMessage = false;
  bool utf8 = false;
  bool check = false;
  bool warningsAsErrors = false; // --Werror, with --check
  bool dump = false;
  bool trace = false;
  int32_t limitMillions = 0; // 0: no limit
  bool help = false;
  bool version = false;
};

struct ParsedCommandLine {
  Options options;
  std::string error;                 // a usage error; empty when the line is good
  std::vector<std::string> warnings; // texts to show before running
};

ParsedCommandLine parseCommandLine(const std::vector<std::string> &arguments);

constexpr int32_t kMaxLimitMillions = 1000000;
constexpr int32_t kMaxJobs = 1024;

} // namespace cli
