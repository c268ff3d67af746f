// PickWatchName: finds the keyword of the parentheses around the caret and
// the name under it. Only the first 132 characters of a line are looked at.
#include "session/watch_name_pick.h"

#include "platform/dialog_port.h"
#include "platform/message_port.h"
#include "resources/breakpoint_messages.h"
#include "resources/string_table.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <optional>

namespace {

constexpr int kLineLimit = 132;

QChar charAt(const QString &text, int index) {
  return index >= 0 && index < text.size() ? text[index] : QChar();
}

// A visible 7-bit character that is not a delimiter (blank, double quote,
// apostrophe, parentheses, comma).
bool isNameChar(QChar c) {
  const char16_t u = c.unicode();
  if (u <= u' ' || u > u'~') {
    return false;
  }
  return u != u'"' && u != u'\'' && u != u'(' && u != u')' && u != u',';
}

bool isLetter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// The column of the "(" nearest left of `column`, or -1 when a ")" closes
// the parentheses first or the line start comes first.
int openingParenthesis(const QString &line, int column) {
  for (int j = column; j >= 1; --j) {
    if (charAt(line, j) == u'(') {
      return j;
    }
    if (charAt(line, j - 1) == u')') {
      return -1;
    }
  }
  return -1;
}

// The letters right before the "(" at `paren`, with the "(".
QString keywordAt(const QString &line, int paren) {
  int start = paren;
  while (start > 0 && isLetter(line[start - 1])) {
    --start;
  }
  return line.mid(start, paren - start + 1);
}

std::optional<WatchKind> kindOf(const QString &keyword) {
  for (const char *none : {"do(", "define(", "group(", "use("}) {
    if (keyword == QLatin1String(none)) {
      return std::nullopt;
    }
  }
  for (const char *switchKeyword : {"if(", "ifn(", "set(", "clear("}) {
    if (keyword == QLatin1String(switchKeyword)) {
      return WatchKind::Switch;
    }
  }
  return WatchKind::Store;
}

// The run of name characters around `column`; with the caret right before
// a ")" the name to its left.
QString nameAround(const QString &line, int column) {
  const int from = charAt(line, column) == u')' ? column - 1 : column;
  int begin = from + 1;
  while (isNameChar(charAt(line, begin - 1))) {
    --begin;
  }
  int end = column;
  while (isNameChar(charAt(line, end))) {
    ++end;
  }
  return end > begin ? line.mid(begin, end - begin) : QString();
}

WatchNamePick problem(PickProblem kind) {
  WatchNamePick pick;
  pick.problem = kind;
  return pick;
}

} // namespace

WatchNamePick pickWatchName(const QString &line, int column, const QString &selectedText) {
  if (selectedText.size() > kLineLimit) {
    return problem(PickProblem::AreaTooLarge);
  }
  const QString copied = line.left(kLineLimit);
  if (copied.isEmpty()) {
    return problem(PickProblem::LineUnreadable);
  }
  if (column <= 0 || column > copied.size()) {
    return problem(PickProblem::NoName);
  }
  const int paren = openingParenthesis(copied, column);
  if (paren < 0) {
    return problem(PickProblem::NoName);
  }
  const std::optional<WatchKind> kind = kindOf(keywordAt(copied, paren));
  if (!kind) {
    return problem(PickProblem::NoName);
  }
  WatchNamePick pick;
  pick.name = selectedText.isEmpty() ? nameAround(copied, column) : selectedText;
  if (pick.name.isEmpty()) {
    return problem(PickProblem::NoName);
  }
  pick.problem = PickProblem::None;
  pick.kind = *kind;
  return pick;
}

WatchNamePick pickWatchName(const QTextCursor &cursor, bool report, MessagePort &messages,
                            QWidget *owner) {
  const int start = cursor.selectionStart();
  const QTextBlock block = cursor.document()->findBlock(start);
  QString selected = cursor.selectedText();
  selected.replace(QChar::ParagraphSeparator, u'\n');
  const WatchNamePick pick = pickWatchName(block.text(), start - block.position(), selected);
  if (report && !pick.found()) {
    MessageRequest request;
    request.caption = text(StringId::CaptionDebugger);
    request.text = pickProblemText(pick.problem);
    request.icon = MessageIcon::Error;
    request.owner = owner;
    request.beep = true;
    messages.show(request);
  }
  return pick;
}

QString pickProblemText(PickProblem problem) {
  switch (problem) {
  case PickProblem::None:
    break;
  case PickProblem::AreaTooLarge:
    return breakpointText(BreakpointText::PickAreaTooLarge);
  case PickProblem::LineUnreadable:
    return breakpointText(BreakpointText::PickLineUnreadable);
  case PickProblem::NoName:
    return breakpointText(BreakpointText::PickNoName);
  }
  return QString();
}
