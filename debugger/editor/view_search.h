// Search and replace carried out on an edit view: the found text becomes
// the selection; replacing goes through the view's undo history, Replace
// All as one step.
#pragma once

#include "editor/search_options.h"

class QPlainTextEdit;

// Selects the next occurrence after the selection start (after the
// selection when it is one already); false when there is none.
bool findInView(QPlainTextEdit &view, const QString &what, const SearchOptions &options);
// Replaces the selection when it is an occurrence of `what`, then selects
// the next occurrence; false when none follows.
bool replaceInView(QPlainTextEdit &view, const QString &what, const QString &with,
                   const SearchOptions &options);
// Replaces every occurrence in the text as one undo step; the count.
int replaceAllInView(QPlainTextEdit &view, const QString &what, const QString &with,
                     const SearchOptions &options);
