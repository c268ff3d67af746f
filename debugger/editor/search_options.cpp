// Caret escapes and forward text search.
#include "editor/search_options.h"

namespace {

bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// A match counts as a whole word when no word character touches it on
// either side.
bool standsAlone(const QString &text, int at, int length) {
  // The text's two ends count as boundaries. "cat" stands alone in "a cat." but not in "cat_1",
  // where the underscore touches it.
  const bool before = at > 0 && isWordCharacter(text[at - 1]);
  const int end = at + length;
  const bool after = end < text.size() && isWordCharacter(text[end]);
  return !before && !after;
}

} // namespace

QString expandSearchEscapes(const QString &text) {
  QString result;
  result.reserve(text.size());
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('^')) {
      result += text[i];
      continue;
    }
    // Steps onto the escaped character, so a caret there is taken literally and starts no new
    // escape: "^^p" gives "^p".
    if (++i == text.size()) {
      break; // a caret at the very end is dropped
    }
    const QChar next = text[i];
    if (next == QLatin1Char('p')) {
      result += QLatin1Char('\n');
    } else if (next == QLatin1Char('t')) {
      result += QLatin1Char('\t');
    } else {
      result += next;
    }
  }
  return result;
}

int findForward(const QString &text, const QString &what, int from, const SearchOptions &options) {
  if (what.isEmpty()) {
    return -1;
  }
  const Qt::CaseSensitivity sensitivity =
      options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  // A negative `from` would count from the text's end in indexOf, hence the qMax. After a rejected
  // match the search moves on by one character, not by the match's length, so overlapping
  // candidates are tried too.
  for (int at = text.indexOf(what, qMax(0, from), sensitivity); at >= 0;
       at = text.indexOf(what, at + 1, sensitivity)) {
    if (!options.wholeWord || standsAlone(text, at, int(what.size()))) {
      return at;
    }
  }
  return -1;
}

bool matchesWhole(const QString &selected, const QString &what, const SearchOptions &options) {
  // With equal lengths, a match at 0 must cover the whole selection.
  return !what.isEmpty() && selected.size() == what.size() &&
         findForward(selected, what, 0, options) == 0;
}
