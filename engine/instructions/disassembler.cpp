// Turning table code back into readable text.
#include "instructions/disassembler.h"

#include <algorithm>
#include <cstdio>

#include "instructions/code_format.h"

namespace vel {
namespace {

// Prints table code as text, one labelled line for each begin section, group header or change. The
// code is cut at change marks and wedge marks, and each piece is then rendered word by word: runs
// of printable characters in quotes, other characters by name or in hex, commands with their
// parameters. Names come from the caller's lookup. Both the cutting and the rendering step over
// parameter words, since a parameter may hold the same value as a mark or a character.
NameListKind listOf(ParameterKind kind) {
  switch (kind) {
  case ParameterKind::Store:
    return Stores;
  case ParameterKind::Switch:
    return Switches;
  case ParameterKind::Group:
    return Groups;
  case ParameterKind::Define:
    return Defines;
  default:
    return NoList;
  }
}

// `head` followed by the decimal form of `value`. Built by appending: GCC 12
// warns falsely (-Wrestrict) on a literal added to a temporary string.
std::string withNumber(const char *head, int64_t value) {
  std::string text(head);
  text += std::to_string(value);
  return text;
}

std::string hexWord(int value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "x%0*X", digits, value);
  return text;
}

std::string renderParameter(const NameOf &nameOf, ParameterKind kind, CodeWord value) {
  const NameListKind list = listOf(kind);
  if (list != NoList) {
    // A number outside 1 to 1000 is shown as it stands, such as ?1200, and the name lookup is not
    // asked for it.
    if (!parameterInRange(kind, value))
      return withNumber("?", value);
    return nameOf(list, value);
  }
  // The top bit is put back for display, so a word of 0x0141 prints as x8141. Going through the
  // unsigned type keeps a negative word to four digits.
  if (kind == ParameterKind::Packed)
    return hexWord(static_cast<uint16_t>(value) | 0x8000, 4);
  return std::to_string(value);
}

// Appends `piece` to `out` with a blank between pieces.
void addPiece(std::string &out, const std::string &piece) {
  if (!out.empty())
    out += ' ';
  out += piece;
}

// The quote character is left out because it delimits the quoted runs; it prints as x27 instead.
bool printable(CodeWord w) { return w >= 32 && w < 127 && w != '\''; }

// A command word with its parameter words; returns the position after them.
int32_t renderCommand(const TableCode &s, const NameOf &nameOf, int32_t pos, int32_t to,
                      std::string &out) {
  const CodeWord w = s.code[static_cast<size_t>(pos)];
  const CommandInfo *info = commandInfo(w);
  if (!info) {
    addPiece(out, withNumber("?command(", w) + ")");
    return pos + 1;
  }
  const bool keywordForm = info->form != KeywordForm::NotKeyword;
  std::string text = keywordForm ? info->keyword : std::string("[") + info->keyword + "]";
  const int count = parameterWordCount(w);
  if (count == 0 || info->value == word(Command::Endfile)) {
    addPiece(out, text);
    return pos + 1;
  }
  std::string parameters;
  for (int k = 1; k <= count; ++k) {
    // Code may break off inside a command. A two-parameter command with only its first word, 5,
    // left before `to` ends in (5,<missing>).
    if (pos + k >= to) {
      parameters += parameters.empty() ? "<missing>" : ",<missing>";
      break;
    }
    const CodeWord p = s.code[static_cast<size_t>(pos + k)];
    const ParameterKind kind = info->parameter == ParameterKind::StoreValue
                                   ? (k == 1 ? ParameterKind::None : ParameterKind::Store)
                                   : info->parameter;
    if (!parameters.empty())
      parameters += ',';
    parameters += renderParameter(nameOf, kind, p);
  }
  addPiece(out, text + "(" + parameters + ")");
  return std::min(pos + 1 + count, to);
}

} // namespace

std::string disassembleWords(const TableCode &s, const NameOf &nameOf, int32_t from, int32_t to) {
  std::string out;
  std::string quoted;
  // Characters gather in `quoted` until another kind of word comes, and must be flushed before
  // that word's piece to keep the order: a, b, 13 gives 'ab' nl.
  auto closeQuote = [&] {
    if (!quoted.empty())
      addPiece(out, "'" + quoted + "'");
    quoted.clear();
  };
  for (int32_t pos = from; pos < to;) {
    const CodeWord w = s.code[static_cast<size_t>(pos)];
    if (w >= 0 && printable(w)) {
      quoted += static_cast<char>(w);
      ++pos;
      continue;
    }
    closeQuote();
    if (w >= 0) {
      addPiece(out, w == 13 ? "nl" : w == 9 ? "tab" : hexWord(w, w > 0xFF ? 4 : 2));
      ++pos;
    } else {
      pos = renderCommand(s, nameOf, pos, to, out);
    }
  }
  closeQuote();
  return out;
}

namespace {

// The end of the words that follow `pos`: the next change mark (or wedge
// mark when `stopAtWedge`), stepping over parameter words.
int32_t sectionEnd(const TableCode &s, int32_t pos, int32_t end, bool stopAtWedge) {
  // A parameter count may carry `pos` beyond `end` when the code is cut short; the result is still
  // `end`, so callers never slice past it.
  while (pos < end) {
    const CodeWord w = s.code[static_cast<size_t>(pos)];
    if (w == kChangeMark || (stopAtWedge && w == kWedgeMark))
      return pos;
    pos += 1 + parameterWordCount(w);
  }
  return end;
}

std::string lineLabel(const TableCode &s, int32_t pos, int32_t linePos) {
  std::string label = withNumber("@", pos);
  const int32_t line = lineOfPosition(s.lineTable, linePos);
  if (line > 0 && static_cast<size_t>(line) < s.lineTable.size())
    label += " L" + std::to_string(line);
  return label + ": ";
}

} // namespace

std::string disassembleCode(const TableCode &s, const NameOf &nameOf) {
  std::string out;
  const int32_t end = std::min(s.codeEnd, static_cast<int32_t>(s.code.size()));
  int32_t pos = 0;
  // The begin section is the one that opens with a wedge mark and no change mark before it.
  if (end > 0 && s.code[0] == kWedgeMark) {
    const int32_t stop = sectionEnd(s, 1, end, false);
    const std::string body = disassembleWords(s, nameOf, 1, stop);
    out += lineLabel(s, 0, 1) + "begin >" + (body.empty() ? "" : " " + body) + "\n";
    pos = stop;
  }
  while (pos < end) {
    // Reached only at position 0, because every other path through the loop leaves `pos` on a
    // change mark or at `end`.
    if (s.code[static_cast<size_t>(pos)] != kChangeMark) {
      // Byte-form code need not start with a mark: show it as it stands.
      const int32_t stop = sectionEnd(s, pos, end, false);
      out += lineLabel(s, pos, pos) + disassembleWords(s, nameOf, pos, stop) + "\n";
      pos = stop;
      continue;
    }
    const int32_t start = pos + 1;
    if (start >= end) {
      out += withNumber("@", pos) + ": end\n";
      break;
    }
    const int32_t searchEnd = sectionEnd(s, start, end, true);
    // This must be tested before the words are rendered as a change, since a group number such as
    // 65 would otherwise print as 'A'. `pos` stays on the second mark, which also opens the
    // group's first change.
    if (searchEnd == start + 1 && (searchEnd >= end || s.code[searchEnd] == kChangeMark) &&
        s.code[static_cast<size_t>(start)] >= 0) {
      // An indexed group header: change mark, group number, change mark.
      out += lineLabel(s, pos, pos) + "group(" +
             nameOf(Groups, s.code[static_cast<size_t>(start)]) + ")\n";
      pos = searchEnd;
      continue;
    }
    std::string text = disassembleWords(s, nameOf, start, searchEnd);
    pos = searchEnd;
    if (pos < end && s.code[static_cast<size_t>(pos)] == kWedgeMark) {
      const int32_t replacementEnd = sectionEnd(s, pos + 1, end, false);
      const std::string replacement = disassembleWords(s, nameOf, pos + 1, replacementEnd);
      text += text.empty() ? ">" : " >";
      if (!replacement.empty())
        text += " " + replacement;
      pos = replacementEnd;
    }
    out += lineLabel(s, start, start) + text + "\n";
  }
  // Words from the code end onwards are not decoded; one line notes where they start.
  if (end < static_cast<int32_t>(s.code.size()))
    out += withNumber("@", end) + ": font section ignored\n";
  return out;
}

} // namespace vel
