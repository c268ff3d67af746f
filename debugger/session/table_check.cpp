#include "session/table_check.h"

#include "compile_error_hints.h"
#include "lint.h"
#include "platform/engine_message_capture.h"
#include "resources/string_table.h"
#include "velora.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace {

// The engine's texts that only say that the load failed: the check lists
// the errors themselves.
constexpr std::string_view kLoadFailed = "VelLoadTable encountered VEL error";
// The engine's load warnings that the lint gives with their place.
constexpr std::string_view kPlacedByLint[] = {"WARNING: Store ", "WARNING: Switch "};

// The findings of the load in progress: the engine's compile-error
// callback carries no data word of the host.
std::vector<TableFinding> *loadFindings = nullptr;

int32_t collectCompileError(const char *message, int32_t line, int32_t column, const char *) {
  if (loadFindings != nullptr) {
    loadFindings->push_back(
        {Severity::Error, QString::fromUtf8(message ? message : ""), int(line), int(column)});
  }
  return 0;
}

bool startsWith(const QString &text, std::string_view beginning) {
  return text.startsWith(QLatin1String(beginning.data(), qsizetype(beginning.size())));
}

// An engine box's text as one line of the listing.
QString cleaned(const QString &text) {
  QString line = text.trimmed();
  line.replace(u'\n', u' ');
  return line;
}

// The engine's own findings: its compile errors with their place, and what
// its boxes said, less what the check says better.
std::vector<TableFinding> compileFindings(const QByteArray &tableText) {
  std::vector<TableFinding> findings;
  EngineMessageCapture capture;
  loadFindings = &findings;
  TableHandle handle = nullptr;
  VelLoadTableFromBufferWithErrorCallback(tableText.constData(), &handle, collectCompileError);
  loadFindings = nullptr;
  if (handle != nullptr) {
    VelUnloadTable(handle);
  }
  for (const EngineMessageCapture::Message &box : capture.messages()) {
    const QString text = cleaned(box.text);
    const bool placedByLint = std::any_of(std::begin(kPlacedByLint), std::end(kPlacedByLint),
                                          [&](std::string_view b) { return startsWith(text, b); });
    if (text.isEmpty() || startsWith(text, kLoadFailed) || (box.notice && placedByLint)) {
      continue;
    }
    findings.push_back({box.notice ? Severity::Warning : Severity::Error, text, 0, 0});
  }
  return findings;
}

// The lint's hint after an error whose cause is plain goes with its text.
void addHints(const QByteArray &tableText, std::vector<TableFinding> &findings) {
  const std::string_view text(tableText.constData(), std::size_t(tableText.size()));
  lint::CompileErrorHints hints(text);
  for (TableFinding &finding : findings) {
    if (finding.severity != Severity::Error || finding.line == 0) {
      continue;
    }
    const std::string hint =
        hints.hintFor(finding.line, finding.byteColumn, finding.message.toStdString());
    if (!hint.empty()) {
      finding.message += QStringLiteral(" (hint: %1)").arg(QString::fromStdString(hint));
    }
  }
}

QString counted(int n, StringId none, StringId one, StringId many) {
  return n == 0 ? text(none) : n == 1 ? text(one) : text(many).arg(n);
}

} // namespace

std::vector<TableFinding> TableCheck::lintWarnings(const QByteArray &tableText) {
  std::vector<TableFinding> findings;
  const std::string_view text(tableText.constData(), std::size_t(tableText.size()));
  for (const lint::Warning &warning : lint::lintTable(text)) {
    findings.push_back({Severity::Warning, QString::fromStdString(warning.text), warning.line,
                        std::max(0, warning.column - 1)});
  }
  return findings;
}

TableCheck TableCheck::of(const QByteArray &tableText) {
  TableCheck check;
  check.findings_ = compileFindings(tableText);
  addHints(tableText, check.findings_);
  // A table with errors is linted too, so that the author sees every trap
  // at once; but a line the compiler refused is read as the lint guesses,
  // and what it says of that line is left out.
  std::set<int> refusedLines;
  for (const TableFinding &finding : check.findings_) {
    if (finding.severity == Severity::Error) {
      refusedLines.insert(finding.line);
    }
  }
  for (TableFinding &warning : lintWarnings(tableText)) {
    if (!refusedLines.contains(warning.line)) {
      check.findings_.push_back(std::move(warning));
    }
  }
  std::stable_sort(check.findings_.begin(), check.findings_.end(),
                   [](const TableFinding &a, const TableFinding &b) {
                     return std::pair(a.line, a.byteColumn) < std::pair(b.line, b.byteColumn);
                   });
  return check;
}

int TableCheck::count(Severity severity) const {
  return int(std::count_if(findings_.begin(), findings_.end(),
                           [severity](const TableFinding &f) { return f.severity == severity; }));
}

QString TableCheck::summary() const {
  return text(StringId::CheckSummary)
      .arg(counted(count(Severity::Error), StringId::CheckNoErrors, StringId::CheckOneError,
                   StringId::CheckErrors),
           counted(count(Severity::Warning), StringId::CheckNoWarnings, StringId::CheckOneWarning,
                   StringId::CheckWarnings));
}
