// Outputs are named by the inputs' base names alone, so nothing can be
// written outside the folder: a name never holds a slash, and "." and ".."
// are refused. Whether an output would overwrite an input is decided by
// device and inode, whatever the spellings of the names.
#include "corpus_plan.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "diagnostics.h"

namespace cli {
namespace {

std::string quoted(const std::string &text) { return "'" + text + "'"; }

std::string joined(const std::string &folder, const std::string &name) {
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

FileIdentity identityOf(const struct stat &info) { return FileIdentity{info.st_dev, info.st_ino}; }

// Opens the folder, making it first when it does not exist (its parent
// must exist). -1 after the reason has been printed.
int openOutputFolder(const std::string &folder) {
  if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
    printError("cannot make the output folder " + quoted(folder) + ": " + std::strerror(errno));
    return -1;
  }
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    printError("cannot use the output folder " + quoted(folder) + ": " + std::strerror(errno));
  return fd;
}

// Base names, each once. False after the clash has been printed.
bool nameInputs(const Options &options, CorpusPlan &plan) {
  std::map<std::string, std::string> pathByName;
  for (const std::string &path : options.inputs) {
    CorpusInput input;
    input.path = path;
    input.name = baseName(path);
    if (input.name.empty()) {
      printError(quoted(path) + " names no file to write under " + quoted(options.outputFolder));
      return false;
    }
    const auto [earlier, fresh] = pathByName.emplace(input.name, path);
    if (!fresh) {
      printError(quoted(earlier->second) + " and " + quoted(path) + " would both be written to " +
                 quoted(joined(options.outputFolder, input.name)) +
                 "; run them into different folders");
      return false;
    }
    input.output = joined(options.outputFolder, input.name);
    plan.inputs.push_back(std::move(input));
  }
  return true;
}

// The identities of the inputs and the table, and the inputs' sizes.
// An input that cannot be found is left to its run, which reports it.
void recordInputs(CorpusPlan &plan, const std::string &tablePath) {
  struct stat info {};
  for (CorpusInput &input : plan.inputs) {
    if (stat(input.path.c_str(), &info) != 0)
      continue;
    plan.protectedFiles.push_back(identityOf(info));
    if (S_ISREG(info.st_mode)) {
      input.size = static_cast<uint64_t>(info.st_size);
      plan.totalBytes += input.size;
    }
  }
  if (stat(tablePath.c_str(), &info) == 0)
    plan.protectedFiles.push_back(identityOf(info));
}

// False after printing the first output that is an input or the table.
// (Each run checks its output again once it is open.)
bool outputsSpareInputs(const CorpusPlan &plan) {
  struct stat info {};
  for (const CorpusInput &input : plan.inputs) {
    if (fstatat(plan.folderFd, input.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
      continue;
    if (plan.isProtected(identityOf(info))) {
      printError("the output " + quoted(input.output) +
                 " is an input or the table; write the outputs to another folder");
      return false;
    }
  }
  return true;
}

} // namespace

bool CorpusPlan::isProtected(const FileIdentity &file) const {
  return std::find(protectedFiles.begin(), protectedFiles.end(), file) != protectedFiles.end();
}

std::string baseName(const std::string &path) {
  const size_t end = path.find_last_not_of('/');
  if (end == std::string::npos)
    return "";
  const size_t slash = path.rfind('/', end);
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1,
                                       slash == std::string::npos ? end + 1 : end - slash);
  return name == "." || name == ".." ? "" : name;
}

std::optional<CorpusPlan> planCorpus(const Options &options, const std::string &tablePath) {
  CorpusPlan plan;
  if (!nameInputs(options, plan))
    return std::nullopt;
  plan.folderFd = openOutputFolder(options.outputFolder);
  if (plan.folderFd < 0)
    return std::nullopt;
  recordInputs(plan, tablePath);
  if (!outputsSpareInputs(plan)) {
    closePlan(plan);
    return std::nullopt;
  }
  return plan;
}

void closePlan(CorpusPlan &plan) {
  if (plan.folderFd >= 0)
    close(plan.folderFd);
  plan.folderFd = -1;
}

} // namespace cli
