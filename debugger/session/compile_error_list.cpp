/*
 * Keeps compile errors and warnings, moves their positions along with edits, and steps through
 * them in both directions. Entries are appended, applyEdit then shifts or drops them as the text
 * changes, and listing prints them so that entryAtListingLine can map a printed line back. next
 * and previous share current_: an entry's index, -1 after a clear or a finished forward walk, or
 * the entry count after a finished backward walk. errorPosition and byteColumn convert between
 * UTF-8 byte columns and QChar offsets, both through utf8Width.
 */
#include "session/compile_error_list.h"

#include "editor/file_text.h"

#include <QLatin1String>
#include <algorithm>

namespace {

// The texts of the error listing and of the walk's status notices.
struct CompileErrorTexts {
  QLatin1String heading;
  QLatin1String headingWithWarnings;
  // Both formats take the line and then the column, since listing passes the same arguments to
  // whichever it picks.
  const char *lineFormat; // printf form, the message follows it
  const char *warningLineFormat;
  QLatin1String withoutPlace;
  QLatin1String warningWithoutPlace;
  QLatin1String lineEnd;
  QLatin1String endReached;
  QLatin1String beginningReached;
};
constexpr CompileErrorTexts kTexts{
    QLatin1String("======= Compile Errors =======\r\n"),
    QLatin1String("======= Compile Errors and Warnings =======\r\n"),
    "Error at line %5d, column %d: ",
    "Warning at line %5d, column %d: ",
    QLatin1String("Error: "),
    QLatin1String("Warning: "),
    QLatin1String("\r\n"),
    QLatin1String("End of error list reached."),
    QLatin1String("Beginning of error list reached."),
};

// Either line end is a single QChar, so positions agree whichever of them the text uses.
bool isLineEnd(QChar c) { return c == u'\n' || c == QChar::ParagraphSeparator; }

// Index of the first character of `line` (from 1); the text's length when
// the text has fewer lines.
qsizetype lineStart(const QString &text, int line) {
  qsizetype index = 0;
  for (int current = 1; current < line; ++current) {
    while (index < text.size() && !isLineEnd(text.at(index))) {
      ++index;
    }
    if (index == text.size()) {
      return index;
    }
    ++index;
  }
  return index;
}

// Bytes of the UTF-8 form of the character that starts at `index`, and
// how many QChars it takes.
void utf8Width(const QString &text, qsizetype index, int &bytes, int &units) {
  const char16_t c = text.at(index).unicode();
  units = 1;
  if (c < 0x80 || isByteMark(QChar(c))) {
    bytes = 1; // a byte mark stands for one byte of the file
  } else if (c < 0x800) {
    bytes = 2;
  } else if (QChar::isHighSurrogate(c) && index + 1 < text.size() &&
             QChar::isLowSurrogate(text.at(index + 1).unicode())) {
    bytes = 4;
    // The pair is one character in two QChars, so callers advance by units, not by one.
    units = 2;
  } else {
    bytes = 3; // also a lone surrogate, which the encoder writes as U+FFFD
  }
}

} // namespace

void CompileErrorList::clear() {
  entries_.clear();
  current_ = -1;
}

void CompileErrorList::append(const QString &message, int line, int position, Severity severity) {
  // Clamped at 0 because -1 is the position of an entry without a place.
  entries_.append(CompileError{message, line, std::max(position, 0), severity});
}

void CompileErrorList::appendWithoutPlace(const QString &message, Severity severity) {
  entries_.append(CompileError{message, 0, -1, severity});
}

int CompileErrorList::count(Severity severity) const {
  return int(std::count_if(entries_.begin(), entries_.end(),
                           [severity](const CompileError &e) { return e.severity == severity; }));
}

std::optional<CompileError> CompileErrorList::next() {
  const int n = count();
  if (n == 0) {
    current_ = -1; // the commands are disabled then; never index an empty list
    return std::nullopt;
  }
  if (current_ < n - 1) {
    ++current_;
    return entries_.at(current_);
  }
  if (current_ == n) {
    current_ = 0;
    return entries_.at(0);
  }
  // Stepping past the last entry returns nothing once. After that, next starts over at entry 0 and
  // previous returns the last entry.
  current_ = -1;
  return std::nullopt;
}

std::optional<CompileError> CompileErrorList::previous() {
  const int n = count();
  if (n == 0) {
    current_ = -1;
    return std::nullopt;
  }
  if (current_ >= 1) {
    --current_;
    return entries_.at(current_);
  }
  if (current_ == -1) {
    current_ = n - 1;
    return entries_.at(current_);
  }
  current_ = n;
  return std::nullopt;
}

void CompileErrorList::shiftPositions(int position, int lengthChange) {
  for (qsizetype i = 0; i < entries_.size();) {
    CompileError &entry = entries_[i];
    if (entry.hasPlace() && entry.position >= position) {
      entry.position += lengthChange;
      // The entry's text was deleted. Removing 5 characters at 10 takes an entry at 12 to 7 and
      // drops it, while one at 15 moves to 10 and stays.
      if (entry.position < position) {
        entries_.removeAt(i);
        continue; // the entry that moved into place i is examined too
      }
    }
    ++i;
  }
  // With entries gone, a larger current_ would make previous index past the end.
  current_ = std::min(current_, count());
}

void CompileErrorList::applyEdit(int position, int removed, int added) {
  // Removal and insertion are applied separately: replacing 5 characters at 10 by 2 drops an entry
  // at 13, whereas a single shift by -3 would keep it at 10.
  if (removed > 0) {
    shiftPositions(position, -removed);
  }
  if (added > 0) {
    shiftPositions(position, added);
  }
}

QString CompileErrorList::listing(const std::function<ErrorPlace(int position)> &placeOf) const {
  if (entries_.isEmpty()) {
    return QString();
  }
  const bool warnings = count(Severity::Warning) > 0;
  QString text = warnings ? kTexts.headingWithWarnings : kTexts.heading;
  for (const CompileError &entry : entries_) {
    const bool warning = entry.severity == Severity::Warning;
    if (entry.hasPlace()) {
      // The place comes from the shifted position, not from entry.line, which edits leave
      // unchanged.
      const ErrorPlace place = placeOf(entry.position);
      text += QString::asprintf(warning ? kTexts.warningLineFormat : kTexts.lineFormat, place.line,
                                place.column);
    } else {
      text += warning ? kTexts.warningWithoutPlace : kTexts.withoutPlace;
    }
    text += entry.message;
    text += kTexts.lineEnd;
  }
  return text;
}

std::optional<CompileError> CompileErrorList::entryAtListingLine(int listingLine) const {
  const int index = listingLine - 2;
  if (listingLine < 2 || index >= count()) {
    return std::nullopt;
  }
  return entries_.at(index);
}

int errorPosition(const QString &tableText, int line, int byteColumn) {
  qsizetype index = lineStart(tableText, std::max(line, 1));
  int bytesLeft = byteColumn;
  while (index < tableText.size() && !isLineEnd(tableText.at(index))) {
    int bytes = 0;
    int units = 0;
    utf8Width(tableText, index, bytes, units);
    // A column inside a character gives that character's start: with é first on the line, 1 gives
    // offset 0 and 2 gives offset 1. A column past the line's text stops at the line end.
    if (bytes > bytesLeft) {
      break;
    }
    bytesLeft -= bytes;
    index += units;
  }
  return int(index);
}

int byteColumn(const QString &lineText, int offset, bool oneBytePerCharacter) {
  const qsizetype end = std::clamp<qsizetype>(offset, 0, lineText.size());
  if (oneBytePerCharacter) {
    return int(end) + 1;
  }
  int bytes = 0;
  // For aé and offset 2 the widths 1 and 2 give column 4. An offset between the halves of a
  // surrogate pair counts the whole pair.
  for (qsizetype index = 0; index < end;) {
    int width = 0;
    int units = 0;
    utf8Width(lineText, index, width, units);
    bytes += width;
    index += units;
  }
  return bytes + 1;
}

CompileErrorStep nextErrorStep(CompileErrorList &errors) {
  std::optional<CompileError> entry = errors.next();
  // The message is copied here, before the entry is moved into the result.
  const QString pane = entry ? entry->message : QString(kTexts.endReached);
  return {std::move(entry), pane};
}

CompileErrorStep previousErrorStep(CompileErrorList &errors) {
  std::optional<CompileError> entry = errors.previous();
  const QString pane = entry ? entry->message : QString(kTexts.beginningReached);
  return {std::move(entry), pane};
}
