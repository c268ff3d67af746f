// The search behind Find, Find Next, Replace and the toolbar's search box:
// the caret escapes of the dialogs' texts, and forward search over a
// view's text with the match-case and whole-word options.
//
// Texts are searched as a view holds them: lines joined by '\n', so an
// index into the text is a position in the view's document.
#pragma once

#include <QString>

struct SearchOptions {
  bool matchCase = false;
  bool wholeWord = false;
};

// "^p" becomes a line end, "^t" a tab, "^" with any other character that
// character; a "^" at the very end is dropped.
QString expandSearchEscapes(const QString &text);

// The first occurrence of `what` at or after `from`, or -1. An empty
// `what` is never found.
int findForward(const QString &text, const QString &what, int from, const SearchOptions &options);

// Whether `selected` is exactly one occurrence of `what` under the options.
bool matchesWhole(const QString &selected, const QString &what, const SearchOptions &options);
