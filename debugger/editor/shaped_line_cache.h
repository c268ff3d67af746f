// ShapedLineCache: keeps the shaped glyphs of the lines a text view shows.
// A block's QTextLayout shapes its text again at every paint unless its
// cache is on, and a line drawn in several formats (the table's colours)
// is shaped run by run, so that repainting the view after a keystroke
// would shape every visible run anew. The lines in view keep their glyphs;
// a line that leaves the view gives them up, so that the memory held stays
// that of one screen however far the text is scrolled.
#pragma once

#include <QPointer>
#include <QTextDocument>

class ShapedLineCache {
public:
  // The view shows the blocks `first` to `last` (numbers) of `document`
  // now: their glyphs are kept from this paint on; the blocks kept before
  // and out of view now let theirs go.
  void keep(QTextDocument *document, int first, int last);

private:
  void release(int from, int to);

  QPointer<QTextDocument> document_;
  int first_ = 0;
  int last_ = -1;
};
