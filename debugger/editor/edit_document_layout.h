// EditDocumentLayout: the plain-text layout of the edit view's documents,
// which repaints only the line an edit changed also when the line was
// highlighted again. A highlighter marks the whole line changed, and the
// plain-text layout counts the characters removed and added together, so
// that the line's change seems to reach into the lines after it: they
// would be laid out again and the whole view repainted at every keystroke.
// Here a change whose new text lies in one line, with the number of lines
// unchanged, is passed on as the change of that line alone.
#pragma once

#include <QPlainTextDocumentLayout>

class EditDocumentLayout : public QPlainTextDocumentLayout {
  Q_OBJECT
public:
  explicit EditDocumentLayout(QTextDocument *document);

protected:
  void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
  int blockCount_;
};
