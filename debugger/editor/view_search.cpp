// Search and replace on the view's document.
#include "editor/view_search.h"

#include "editor/file_text_edit.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

namespace {

// The document's text with line ends as '\n' and every character where the
// document holds it (toPlainText would turn no-break spaces into blanks).
QString documentText(const QPlainTextEdit &view) {
  if (const auto *edit = qobject_cast<const FileTextEdit *>(&view)) {
    return edit->viewText();
  }
  QString text = view.document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return text;
}

void select(QPlainTextEdit &view, int at, int length) {
  QTextCursor cursor = view.textCursor();
  cursor.setPosition(at);
  cursor.setPosition(at + length, QTextCursor::KeepAnchor);
  view.setTextCursor(cursor);
}

} // namespace

bool findInView(QPlainTextEdit &view, const QString &what, const SearchOptions &options) {
  const QString text = documentText(view);
  const QTextCursor cursor = view.textCursor();
  // A selection that is an occurrence already is passed over, so Find
  // Next moves on.
  const bool onMatch = cursor.hasSelection() &&
                       matchesWhole(text.mid(cursor.selectionStart(),
                                             cursor.selectionEnd() - cursor.selectionStart()),
                                    what, options);
  const int from = onMatch ? cursor.selectionEnd() : cursor.selectionStart();
  const int at = findForward(text, what, from, options);
  if (at < 0) {
    return false;
  }
  select(view, at, int(what.size()));
  return true;
}

bool replaceInView(QPlainTextEdit &view, const QString &what, const QString &with,
                   const SearchOptions &options) {
  QTextCursor cursor = view.textCursor();
  const QString text = documentText(view);
  const int start = cursor.selectionStart();
  if (cursor.hasSelection() &&
      matchesWhole(text.mid(start, cursor.selectionEnd() - start), what, options)) {
    cursor.insertText(with);
    view.setTextCursor(cursor);
  }
  return findInView(view, what, options);
}

int replaceAllInView(QPlainTextEdit &view, const QString &what, const QString &with,
                     const SearchOptions &options) {
  const QString text = documentText(view);
  std::vector<int> places;
  for (int at = findForward(text, what, 0, options); at >= 0;
       at = findForward(text, what, at + int(what.size()), options)) {
    places.push_back(at);
  }
  if (places.empty()) {
    return 0;
  }
  QTextCursor cursor(view.document());
  cursor.beginEditBlock();
  // From the end backwards, so the places still ahead keep their positions.
  for (auto place = places.rbegin(); place != places.rend(); ++place) {
    cursor.setPosition(*place);
    cursor.setPosition(*place + int(what.size()), QTextCursor::KeepAnchor);
    cursor.insertText(with);
  }
  cursor.endEditBlock();
  view.setTextCursor(cursor);
  return int(places.size());
}
