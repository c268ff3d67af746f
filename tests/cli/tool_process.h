// Runs the built velora tool as a child process with a given standard
// input and collects its exit status, standard output and standard error.
// Entry points: runTool(), TempFolder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace cli_test {

struct ToolResult {
  int status = -1; // exit status; 128 + signal number when killed
  std::string out;
  std::string err;
};

struct ToolRun {
  std::vector<std::string> arguments;
  std::string input;           // written to standard input, which is then closed
  std::string folder;          // working folder; empty: the test's own
  bool terminalStderr = false; // standard error on a pseudo-terminal
  // Bytes the tool may write to one file (0: no limit); a write past it
  // fails with EFBIG, as on a full disk.
  long fileSizeLimit = 0;
};

ToolResult runTool(const ToolRun &run);
ToolResult runTool(const std::vector<std::string> &arguments, const std::string &input = "");

// A fresh folder for one test, removed with everything in it afterwards.
class TempFolder {
public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder &) = delete;
  TempFolder &operator=(const TempFolder &) = delete;

  const std::filesystem::path &path() const { return path_; }
  // The full name of a file in the folder.
  std::string file(const std::string &name) const { return (path_ / name).string(); }
  // Writes a file in the folder and returns its full name.
  std::string write(const std::string &name, const std::string &content) const;
  std::string read(const std::string &name) const;

private:
  std::filesystem::path path_;
};

std::string readFile(const std::string &path);

} // namespace cli_test
