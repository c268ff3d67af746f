// Compile driver: opens the source, recognises byte-form tables and the
// byte order mark, compiles line by line, builds the line table and runs
// the table-wide checks and the indexing.
#include "compiler/compile_driver.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include <sys/stat.h>

#include "base/engine_abort.h"
#include "base/file_stream.h"
#include "compiler/compile_context.h"
#include "compiler/compile_errors.h"
#include "compiler/indexer.h"
#include "compiler/keywords.h"
#include "compiler/lexer.h"
#include "table/report.h"

namespace vel {
namespace {

// Line table entry of a line that is empty after trimming; it takes the
// entry of the line after it once all lines are read.
constexpr uint32_t kEmptyLine = UINT32_MAX;

void reserveCodeRoom(EngineState &s) {
  std::vector<CodeWord>().swap(s.code);
  if (!allocationAllowed(static_cast<size_t>(kCodeRoom) * sizeof(CodeWord)))
    outOfMemory();
  try {
    s.code.reserve(kCodeRoom);
  } catch (const std::bad_alloc &) {
    outOfMemory();
  }
}

void resetCompileResults(EngineState &s) {
  s.tableOverflow = false;
  s.lineTable.clear();
  for (NameList &list : s.names) {
    list.entries.clear();
    list.counter = kMaxNameNumber;
  }
  s.predefinedStoreKind.fill(0);
  s.fatalError = false;
  s.doublebyte = s.utf8 = s.binary = s.unsorted = false;
  s.leadMinimum = s.trailMinimum = 0;
  s.changeList.clear();
  s.caseless = false;
  s.capitaliseNext = false;
}

void setLineEntry(EngineState &s, int32_t index, uint32_t value) {
  const auto i = static_cast<size_t>(index);
  try {
    if (s.lineTable.size() <= i)
      s.lineTable.resize(i + 1, kEmptyLine);
  } catch (const std::bad_alloc &) {
    outOfMemory();
  }
  s.lineTable[i] = value;
}

// A name has no extension when its last path component holds no dot.
bool hasNoExtension(const std::string &name) {
  const size_t slash = name.rfind('/');
  const size_t componentStart = slash == std::string::npos ? 0 : slash + 1;
  return name.find('.', componentStart) == std::string::npos;
}

// Opens a table file; a directory of that name is no table.
std::unique_ptr<FileStream> openTable(const std::string &name) {
  struct stat info;
  if (::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    return nullptr;
  return FileStream::open(name.c_str(), "rb");
}

// Opens the table file: the name as given, then with ".VLT" and ".vlt"
// when it has no extension. Reports TableNotFound when none opens.
bool openTableFile(EngineState &s, const char *fileName) {
  std::string name = fileName;
  s.tableSource = openTable(name);
  if (!s.tableSource && hasNoExtension(name)) {
    for (const char *extension : {".VLT", ".vlt"}) {
      s.tableSource = openTable(name + extension);
      if (s.tableSource)
        break;
    }
    name += ".VLT";
  }
  if (s.tableSource)
    return true;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  report(Message::TableNotFound, name.c_str());
  s.fatalError = true;
  return false;
}

void closeTableSource(EngineState &s) {
  if (s.tableSource) {
    s.tableSource->close();
    s.tableSource.reset();
  }
}

// Every byte of a byte-form table is one code word.
void readByteForm(CompileContext &cx, int first) {
  for (int byte = first; byte >= 0; byte = cx.source.readByte()) {
    if (byte == 0x1A)
      emitWord(cx, word(Command::Endfile));
    else if (byte < 0x80)
      emitWord(cx, static_cast<CodeWord>(byte));
    else
      emitWord(cx, static_cast<CodeWord>(0xFF00 | byte));
  }
}

// Drops a UTF-8 byte order mark after its first byte 0xEF was read; puts
// back whatever else was read.
void skipByteOrderMark(SourceReader &source) {
  const int second = source.readByte();
  if (second != 0xBB) {
    if (second >= 0)
      source.pushBack(second);
    source.pushBack(0xEF);
    return;
  }
  const int third = source.readByte();
  if (third == 0xBF)
    return;
  if (third >= 0)
    source.pushBack(third);
  source.pushBack(0xBB);
  source.pushBack(0xEF);
}

bool isWedge(const CompileContext &cx, Token t) {
  return t.end - t.start == 1 && cx.line[t.start] == '>';
}

bool isLeadingPrec(const CompileContext &cx, Token t) {
  return t.end - t.start >= 5 && std::strncmp(cx.line + t.start, "prec(", 5) == 0;
}

// Where scanning goes on after a prec element set aside: past its closing
// parenthesis, or after the word when it has none.
int32_t pastClosingParenthesis(const CompileContext &cx, Token t) {
  const char *close = std::strchr(cx.line + t.start, ')');
  return close ? static_cast<int32_t>(close - cx.line) + 1 : t.end;
}

void compileOne(CompileContext &cx, Token t, Side side) {
  const int32_t reached = compileToken(cx, t, side);
  cx.scan = std::max(t.end, reached);
}

// The prec elements set aside at the start of a search side, compiled after
// its first other element.
void compileDeferredPrecs(CompileContext &cx, int32_t from, int32_t until) {
  const int32_t resume = cx.scan;
  cx.scan = from;
  while (cx.scan < until) {
    const Token t = nextToken(cx);
    if (t.empty() || t.start >= until)
      break;
    compileOne(cx, t, Side::Search);
  }
  cx.scan = resume;
}

// The search side, up to the wedge or the end of the line. Leading prec
// elements are set aside so that the change keeps its first character as
// its first search word.
void compileSearchSide(CompileContext &cx) {
  int32_t deferredFrom = -1;
  bool otherCompiled = false;
  for (;;) {
    const Token t = nextToken(cx);
    if (t.empty() || isWedge(cx, t)) {
      cx.scan = t.end;
      return;
    }
    if (!otherCompiled && isLeadingPrec(cx, t)) {
      if (deferredFrom < 0)
        deferredFrom = t.start;
      cx.scan = pastClosingParenthesis(cx, t);
      continue;
    }
    compileOne(cx, t, Side::Search);
    if (!otherCompiled) {
      otherCompiled = true;
      if (deferredFrom >= 0)
        compileDeferredPrecs(cx, deferredFrom, t.start);
    }
  }
}

void compileReplacementSide(CompileContext &cx) {
  while (!cx.fontMet) {
    const Token t = nextToken(cx);
    if (t.empty())
      return;
    compileOne(cx, t, Side::Replace);
  }
}

void compileLines(CompileContext &cx) {
  EngineState &s = cx.state;
  s.currentLine = 0;
  while (!cx.source.atEnd()) {
    readLine(cx);
    ++s.currentLine;
    const bool change = lineStartsChange(cx);
    flushPending(cx, Side::Replace); // what was pending ends the previous line
    if (change) {
      emitWord(cx, kChangeMark);
      setLineEntry(s, s.currentLine - 1, static_cast<uint32_t>(codeLength(cx)));
      compileSearchSide(cx);
      flushPending(cx, Side::Search);
      emitWord(cx, kWedgeMark);
    } else {
      setLineEntry(s, s.currentLine - 1,
                   cx.lineLength ? static_cast<uint32_t>(codeLength(cx)) : kEmptyLine);
    }
    compileReplacementSide(cx);
    if (cx.fontMet)
      return; // the font keyword ends the table
  }
}

// The closing entry holds the code length; empty lines take the entry of
// the line after them.
void finishLineTable(EngineState &s) {
  setLineEntry(s, s.currentLine, static_cast<uint32_t>(s.code.size()));
  for (int32_t i = s.currentLine - 1; i >= 0; --i)
    if (s.lineTable[static_cast<size_t>(i)] == kEmptyLine)
      s.lineTable[static_cast<size_t>(i)] = s.lineTable[static_cast<size_t>(i) + 1];
}

bool isPredefinedStoreName(const std::string &name) {
  for (const char *prefix :
       {"velcurrentdate", "velcurrenttime", "velversionmajor", "velversionminor"})
    if (name.compare(0, std::strlen(prefix), prefix) == 0)
      return true;
  return false;
}

// Names that are referenced but never assigned, one warning per name list.
void reportUsageWarnings(const EngineState &s) {
  static constexpr Message kMessages[] = {Message::StoreNeverStored, Message::SwitchNeverSet,
                                          Message::GroupNeverDefined, Message::DefineNeverDefined};
  for (int list = Stores; list <= Defines; ++list) {
    for (const NameEntry &entry : s.names[list].entries) {
      if (entry.usage != 1)
        continue;
      if (list == Stores && s.predefinedStoreKind[static_cast<size_t>(entry.number)] != 0 &&
          isPredefinedStoreName(entry.name))
        continue;
      report(kMessages[list], entry.name.c_str());
    }
  }
}

} // namespace

void compileTable(EngineState &s, const TableSource &source) {
  reserveCodeRoom(s);
  resetCompileResults(s);

  SourceReader reader = SourceReader::fromText(source.text);
  if (source.fileName) {
    if (!openTableFile(s, source.fileName))
      return;
    reader = SourceReader::fromFile(*s.tableSource);
  }
  CompileContext cx(s, reader, compileErrorCallback());
  s.currentLine = 0;

  const int first = reader.readByte();
  if (first >= 0x80 && first != 0xEF) {
    readByteForm(cx, first);
  } else {
    if (first == 0xEF)
      skipByteOrderMark(reader);
    else if (first >= 0)
      reader.pushBack(first);
    compileLines(cx);
    flushPending(cx, Side::Replace);
    emitWord(cx, kChangeMark);
  }

  closeTableSource(s);
  finishLineTable(s);
  if (cx.fontMet)
    report(Message::FontSectionIgnored);
  if (s.tableOverflow) {
    report(Message::TableTooLarge);
    s.fatalError = true;
    return;
  }
  if (s.fatalError)
    return;
  s.code.shrink_to_fit();
  reportUsageWarnings(s);
  if (indexTable(s)) {
    sortGroups(s);
    s.candidates.build(s);
  }
}

} // namespace vel
