// The command line of the velora tool. Entry point: parseCommandLine().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cli {

struct Options {
  std::string table;
  std::string input = "-";  // "-" is standard input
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

} // namespace cli
