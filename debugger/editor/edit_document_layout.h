// EditDocumentLayout: the plain-text layout of the edit view's documents,
// which repaints only the line an edit changed also when the line was
// highlighted again. A highlighter marks the whole line changed, and the
// plain-text layout counts the characters removed and added together, so
// that the line's change seems to reach into the lines after it: they
// would be laid out again and the whole view repainted at every keystroke.
// Here a change whose new text lies in one line in view, with the number
// of lines unchanged, is passed on as the change of that line alone. Lines
// out of view are left to the plain-text layout, which lays them out only
// when they are needed: a whole table highlighted again would otherwise
// lay out every line at once.
#pragma once

#include <QPlainTextDocumentLayout>

class EditDocumentLayout : public QPlainTextDocumentLayout {
  Q_OBJECT
public:
  explicit EditDocumentLayout(QTextDocument *document);

  // The lines (block numbers) the view shows, told at each paint.
  void setShownLines(int first, int last) {
    firstShown_ = first;
    lastShown_ = last;
  }

protected:
  void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
  int blockCount_;
  int firstShown_ = 0;
  int lastShown_ = -1;
};
