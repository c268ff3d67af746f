// Loads a table: the tool reads the file itself so that compile errors
// come back through the compile-error callback with their line and column,
// and so that a missing table is reported with the system's reason. A
// table with zero bytes in it (a byte-form table) cannot travel as a text
// and is loaded by name instead.
#include "table_loader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "diagnostics.h"
#include "lint.h"

namespace cli {
namespace {

struct FileText {
  std::string text;
  int error = 0; // errno of the failed open or read; 0 on success
};

FileText readWholeFile(const std::string &path) {
  FileText result;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    result.error = errno;
    return result;
  }
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    close(fd);
    result.error = EISDIR;
    return result;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      result.error = errno;
      break;
    }
    if (got == 0)
      break;
    result.text.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  return result;
}

// Whether the last part of a path has no extension.
bool hasNoExtension(const std::string &path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  return dot == std::string::npos || (slash != std::string::npos && dot < slash);
}

// Reads the table, trying ".vlt" and ".VLT" after a name without an
// extension that does not exist, as the engine does for table files.
std::optional<FileText> readTableFile(const std::string &name, std::string &path) {
  path = name;
  FileText file = readWholeFile(name);
  if (file.error == ENOENT && hasNoExtension(name)) {
    for (const char *extension : {".vlt", ".VLT"}) {
      FileText withExtension = readWholeFile(name + extension);
      if (withExtension.error != ENOENT) {
        path = name + extension;
        file = std::move(withExtension);
        break;
      }
    }
  }
  if (file.error != 0) {
    printError("cannot read the change table '" + name + "': " + std::strerror(file.error));
    return std::nullopt;
  }
  return file;
}

// Prints the lint's warnings of a table text and returns how many.
int printLintWarnings(const std::string &path, const std::string &text, bool asErrors) {
  const std::vector<lint::Warning> warnings = lint::lintTable(text);
  for (const lint::Warning &warning : warnings)
    printTableDiagnostic(path, warning.line, warning.column, asErrors ? "error" : "warning",
                         warning.text);
  return static_cast<int>(warnings.size());
}

} // namespace

LoadedTable loadTable(const std::string &name, CheckOptions check) {
  LoadedTable table;
  std::optional<FileText> file = readTableFile(name, table.path);
  if (!file)
    return table;

  setLoadingTable(&table.path, &file->text, check.lint);
  resetCompileErrorCount();
  TableHandle handle = nullptr;
  int32_t result;
  const bool byName = file->text.find('\0') != std::string::npos;
  if (byName)
    result = VelLoadTable(table.path.c_str(), &handle);
  else
    result =
        VelLoadTableFromBufferWithErrorCallback(file->text.c_str(), &handle, printCompileError);
  setLoadingTable(nullptr);
  // A table with errors gets no warnings, as the engine gives it none of
  // its own: what is wrong with it says more.
  const bool loaded = (result == 0 || result == 1) && handle;
  const int warnings = loaded && check.lint && !byName
                           ? printLintWarnings(table.path, file->text, check.warningsAsErrors)
                           : 0;
  if (loaded && check.warningsAsErrors && warnings > 0) {
    VelUnloadTable(handle);
    printError(table.path + ": " + std::to_string(warnings) +
               (warnings == 1 ? " warning treated as an error" : " warnings treated as errors"));
    return table;
  }
  if (loaded) {
    table.handle = handle;
    table.binary = result == 1;
    return table;
  }
  const int errors = compileErrorCount();
  if (errors > 0)
    printError(table.path + ": " + std::to_string(errors) + (errors == 1 ? " error" : " errors") +
               "; the table was not loaded");
  else
    printError(table.path + ": the table was not loaded");
  return table;
}

void unloadTable(LoadedTable &table) {
  if (table.handle)
    VelUnloadTable(table.handle);
  table.handle = nullptr;
}

} // namespace cli
