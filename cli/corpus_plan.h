// What -d will do, worked out and checked before anything is written: each
// input's output name (its base name), the output folder (made when it
// does not exist) and the files that must not be overwritten. Entry point:
// planCorpus().
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "options.h"

namespace cli {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity &) const = default;
};

struct CorpusInput {
  std::string path;   // as given on the command line
  std::string name;   // its base name, the output's name in the folder
  std::string output; // the output as messages show it: OUTDIR/NAME
  uint64_t size = 0;  // 0 when not a regular file or not found
};

struct CorpusPlan {
  std::vector<CorpusInput> inputs;
  int folderFd = -1; // the output folder, open for openat()
  // The inputs and the table: no output may be one of them.
  std::vector<FileIdentity> protectedFiles;
  uint64_t totalBytes = 0;

  bool isProtected(const FileIdentity &file) const;
};

// The base name of a path ("a/b.txt" and "a/b.txt/" give "b.txt"); empty
// for a path that names no file of its own ("", "/", ".", "..", "a/..").
std::string baseName(const std::string &path);

// The plan, or nothing after the reason has been printed (two inputs of
// the same name, a folder that cannot be made or opened, an output that
// would overwrite an input or the table).
std::optional<CorpusPlan> planCorpus(const Options &options, const std::string &tablePath);

// Closes the folder.
void closePlan(CorpusPlan &plan);

} // namespace cli
