// Keyword compiler: the two keyword tables derived from the command table,
// and the compiling forms plain, counts, doublebyte and names.
#include "compiler/keywords.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "compiler/compile_errors.h"
#include "compiler/lexer.h"
#include "compiler/names.h"
#include "table/report.h"

namespace vel {
namespace {

constexpr size_t kKeywordRoom = 20; // only the first 20 characters count

// One side's keyword table: nl and tab, then every command of that side.
std::vector<Keyword> buildKeywordTable(uint8_t sideBit) {
  std::vector<Keyword> table = {{"nl", nullptr, 13}, {"tab", nullptr, 9}};
  for (const CommandInfo &command : allCommands())
    if ((command.sides & sideBit) && command.form != KeywordForm::NotKeyword)
      table.push_back({command.keyword, &command, 0});
  return table;
}

const std::vector<Keyword> &keywordTable(Side side) {
  static const std::vector<Keyword> search = buildKeywordTable(command_side::Search);
  static const std::vector<Keyword> replace = buildKeywordTable(command_side::Replace);
  return side == Side::Search ? search : replace;
}

bool isArithmetic(Command c) {
  return c == Command::Add || c == Command::Sub || c == Command::Mul || c == Command::Div ||
         c == Command::Mod;
}

// Keywords whose store may be one of the predefined stores.
bool readsPredefinedStore(Command c) {
  switch (c) {
  case Command::Out:
  case Command::Outs:
  case Command::Wrstore:
  case Command::Ifeq:
  case Command::Ifneq:
  case Command::Ifgt:
  case Command::Ifngt:
  case Command::Iflt:
  case Command::Ifnlt:
    return true;
  default:
    return false;
  }
}

// The predefined store kind (1-4) a parameter text begins with, or 0.
uint8_t predefinedKindAt(const CompileContext &cx, int32_t pos) {
  static constexpr const char *kPrefixes[] = {"velcurrentdate", "velcurrenttime", "velversionmajor",
                                              "velversionminor"};
  const char *text = cx.line + std::min(pos, cx.lineLength);
  for (uint8_t i = 0; i < 4; ++i)
    if (std::strncmp(text, kPrefixes[i], std::strlen(kPrefixes[i])) == 0)
      return static_cast<uint8_t>(i + 1);
  return 0;
}

void emitCommand(CompileContext &cx, const CommandInfo &command, int32_t parameter) {
  emitWord(cx, command.value);
  emitWord(cx, static_cast<CodeWord>(parameter));
}

// After an argument: a comma leads to the next one (true), a closing
// parenthesis ends the list, anything else is reported.
bool nextArgument(CompileContext &cx, int32_t &pos) {
  const char c = cx.at(pos);
  if (c == ',')
    return true;
  if (c == ')') {
    ++pos;
    return false;
  }
  cx.errorPos = pos;
  reportCompileError(cx, CompileError::NoCloseParenthesis);
  return false;
}

// Requires the opening parenthesis of a parameter list at `pos`.
bool openingParenthesis(CompileContext &cx, int32_t pos) {
  if (cx.at(pos) == '(')
    return true;
  cx.errorPos = pos;
  reportCompileError(cx, CompileError::MissingParenthesis);
  return false;
}

int32_t compilePlain(CompileContext &cx, const Keyword &keyword, int32_t nameEnd) {
  const char next = cx.at(nameEnd);
  if (next != ' ' && next != '\0') {
    reportCompileError(cx, CompileError::IllegalParenthesis);
    return nameEnd;
  }
  emitWord(cx, keyword.command ? keyword.command->value : keyword.characterWord);
  return nameEnd;
}

// back, fwd, omit and their u forms: counts of 1 to 1000, 1 without a list.
int32_t compileCounts(CompileContext &cx, const CommandInfo &command, int32_t pos) {
  if (cx.at(pos) != '(') {
    emitCommand(cx, command, 1);
    return pos;
  }
  do {
    ++pos;
    cx.errorPos = pos;
    if (!std::isdigit(static_cast<unsigned char>(cx.at(pos)))) {
      reportCompileError(cx, CompileError::BadNumber);
      return pos;
    }
    int32_t value = 0;
    while (std::isdigit(static_cast<unsigned char>(cx.at(pos))))
      value = std::min(value * 10 + (cx.line[pos++] - '0'), 100000);
    if (value > kMaxNameNumber) {
      reportCompileError(cx, CompileError::NumberTooBig);
      return pos;
    }
    if (value == 0) {
      reportCompileError(cx, CompileError::NumberZero);
      return pos;
    }
    emitCommand(cx, command, value);
  } while (nextArgument(cx, pos));
  return pos;
}

// One doublebyte argument: d then decimal, x then hexadecimal, else octal.
// Returns -1 when it has no digit.
int32_t readDoublebyteNumber(CompileContext &cx, int32_t &pos) {
  int radix = 8;
  const char marker = static_cast<char>(cx.at(pos) | 0x20);
  if (marker == 'd' || marker == 'x') {
    radix = marker == 'd' ? 10 : 16;
    ++pos;
  }
  int32_t value = 0;
  bool anyDigit = false;
  for (;; ++pos) {
    const char c = cx.at(pos);
    int digit;
    if (std::isdigit(static_cast<unsigned char>(c)))
      digit = c - '0';
    else if (radix == 16 && std::isxdigit(static_cast<unsigned char>(c)))
      digit = (c | 0x20) - 'a' + 10;
    else
      break;
    if (radix == 8 && digit > 7) {
      cx.errorPos = pos;
      reportCompileError(cx, CompileError::DoublebyteIllegalOctal);
    }
    anyDigit = true;
    value = std::min(value * radix + digit, 0x7FFF);
  }
  return anyDigit ? value : -1;
}

int32_t compileDoublebyte(CompileContext &cx, const CommandInfo &command, int32_t pos) {
  cx.doublebyteMode = true;
  if (cx.at(pos) != '(') {
    emitCommand(cx, command, 1);
    return pos;
  }
  do {
    ++pos;
    cx.errorPos = pos;
    const int32_t value = readDoublebyteNumber(cx, pos);
    if (value < 0) {
      reportCompileError(cx, CompileError::BadNumber);
      return pos;
    }
    if (value == 0) {
      reportCompileError(cx, CompileError::NumberZero);
      return pos;
    }
    if (value >= 256) {
      reportCompileError(cx, CompileError::DoublebyteTooBig);
    } else if (cx.doublebyteValuesSeen < 2) {
      (cx.doublebyteValuesSeen == 0 ? cx.state.leadMinimum : cx.state.trailMinimum) = value;
      ++cx.doublebyteValuesSeen;
    } else {
      report(Message::DoublebyteTooManyArguments);
    }
    emitCommand(cx, command, value);
  } while (nextArgument(cx, pos));
  return pos;
}

// Commands with names: one command word and number per argument.
int32_t compileNames(CompileContext &cx, const CommandInfo &command, int32_t pos) {
  if (!openingParenthesis(cx, pos))
    return pos;
  const bool predefinedAllowed = readsPredefinedStore(static_cast<Command>(command.value));
  do {
    const uint8_t kind = predefinedAllowed ? predefinedKindAt(cx, pos + 1) : 0;
    const int32_t number = readName(cx, command.nameList, command.usage, pos);
    if (!number)
      return pos;
    emitCommand(cx, command, number);
    if (kind)
      cx.state.predefinedStoreKind[static_cast<size_t>(number)] = kind;
  } while (nextArgument(cx, pos));
  return pos;
}

// use(a, b, ...): the group reset, then incl for every group named.
int32_t compileUse(CompileContext &cx, int32_t pos) {
  emitWord(cx, word(Command::GroupReset));
  if (!openingParenthesis(cx, pos))
    return pos;
  do {
    const int32_t number = readName(cx, Groups, 1, pos);
    if (!number)
      return pos;
    emitWord(cx, word(Command::Incl));
    emitWord(cx, static_cast<CodeWord>(number));
  } while (nextArgument(cx, pos));
  return pos;
}

int32_t compileByForm(CompileContext &cx, const Keyword &keyword, int32_t nameEnd) {
  if (!keyword.command)
    return compilePlain(cx, keyword, nameEnd);
  switch (keyword.command->form) {
  case KeywordForm::Counts:
    return compileCounts(cx, *keyword.command, nameEnd);
  case KeywordForm::Doublebyte:
    return compileDoublebyte(cx, *keyword.command, nameEnd);
  case KeywordForm::Names:
    return compileNames(cx, *keyword.command, nameEnd);
  case KeywordForm::Plain:
  case KeywordForm::NotKeyword:
    break;
  }
  return compilePlain(cx, keyword, nameEnd);
}

// Keywords that shape the table instead of compiling through a table:
// begin on the search side, begin without a wedge, use and font. Returns
// true when the keyword was one of them.
bool compileStructureKeyword(CompileContext &cx, std::string_view name, Side side, int32_t nameEnd,
                             int32_t &reached) {
  std::vector<CodeWord> &code = cx.state.code;
  if (side == Side::Search) {
    if (name != "begin")
      return false;
    // The begin line's code starts with its wedge mark: its change mark goes.
    if (code.size() == 1 && code[0] == kChangeMark && !cx.beginAccepted) {
      code.pop_back();
      cx.beginAccepted = true;
    } else {
      reportCompileError(cx, CompileError::BeginNotFirst);
    }
    return true;
  }
  if (name == "begin" && code.empty()) {
    reportCompileError(cx, CompileError::NoWedgeOnBegin);
    return true;
  }
  if (name == "use") {
    reached = compileUse(cx, nameEnd);
    return true;
  }
  if (name == "font") {
    cx.fontMet = true;
    reached = cx.lineLength;
    return true;
  }
  return false;
}

} // namespace

const Keyword *findKeyword(Side side, std::string_view name) {
  for (const Keyword &keyword : keywordTable(side))
    if (keyword.name == name)
      return &keyword;
  return nullptr;
}

int32_t compileToken(CompileContext &cx, Token token, Side side) {
  cx.side = side;
  if (cx.beginAccepted && cx.state.code.empty()) {
    reportCompileError(cx, CompileError::IllegalBeginSearch);
    return token.end;
  }
  if (isLiteralToken(cx, token)) {
    compileLiteral(cx, token);
    return token.end;
  }
  if (token.empty() || cx.line[token.start] == '(')
    return token.end;
  flushPending(cx, side);

  int32_t nameEnd = token.start;
  while (nameEnd < token.end && cx.line[nameEnd] != '(')
    ++nameEnd;
  char name[kKeywordRoom];
  const size_t nameLength = std::min(static_cast<size_t>(nameEnd - token.start), kKeywordRoom);
  for (size_t i = 0; i < nameLength; ++i)
    name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(cx.line[token.start + i])));
  const std::string_view keywordName(name, nameLength);

  int32_t reached = token.end;
  if (compileStructureKeyword(cx, keywordName, side, nameEnd, reached))
    return std::max(reached, token.end);

  const Keyword *keyword = findKeyword(side, keywordName);
  if (!keyword) {
    reportCompileError(cx, CompileError::UnrecognizedKeyword);
    return token.end;
  }
  const Command command = keyword->command ? static_cast<Command>(keyword->command->value)
                                           : Command::ChangeMark; // nl, tab: no command
  if (command == Command::Read)
    return token.end;
  if (command == Command::Cont) {
    cx.arithmeticOperand = false;
  } else if (cx.arithmeticOperand) {
    reportCompileError(cx, CompileError::IllegalAfterArithmetic);
    cx.arithmeticOperand = false;
  }
  reached = compileByForm(cx, *keyword, nameEnd);
  cx.arithmeticOperand = isArithmetic(command);
  return std::max(reached, token.end);
}

} // namespace vel
