// StepwiseTextLoader: fills a document with a big file's text in pieces
// between the window's events, so that the window paints at once and
// answers keys and commands while a file of many megabytes comes in.
//
// The file's bytes are decoded on a worker thread (decodeFileText); then
// every turn of the event loop appends one piece of whole lines at the
// document's end. Appending in pieces also keeps the document lean: a text
// set in one go is laid out line by line when first shown, at several
// times the memory of the text.
#pragma once

#include "editor/file_text.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTextDocument>
#include <QThread>
#include <memory>

// Where the piece of `text` that begins at `from` ends: after the last line
// break within `size` characters, or after `size` characters when there is
// none (never between the two halves of a surrogate pair), or at the text's
// end. Always beyond `from` while text remains.
qsizetype textPieceEnd(const QString &text, qsizetype from, qsizetype size);

class StepwiseTextLoader : public QObject {
  Q_OBJECT
public:
  // Characters appended in one step: a few milliseconds of the document's
  // work, so that events wait little between the steps.
  static constexpr qsizetype defaultPieceSize = 64 * 1024;

  explicit StepwiseTextLoader(QObject *parent = nullptr) : QObject(parent) {}
  ~StepwiseTextLoader() override; // waits for a decoding still under way

  // Empties `document` and starts filling it with the text of `bytes`; a
  // load under way is given up first.
  void start(QTextDocument *document, QByteArray bytes, qsizetype pieceSize = defaultPieceSize);
  // The same with the bytes of the file at `path`, read on the worker
  // thread too (a file that cannot be read gives an empty text).
  void startReading(QTextDocument *document, const QString &path,
                    qsizetype pieceSize = defaultPieceSize);
  bool loading() const { return document_ != nullptr; }
  // Gives up the load; the document keeps the pieces it has.
  void stop();
  // Decodes and appends all that is left at once (for a caller that needs
  // the whole text now).
  void finishNow();
  // Held, the load appends no piece (the decoding goes on) until let go.
  void setHeld(bool held);

Q_SIGNALS:
  // The bytes are decoded: the file's encoding and line-end style are known.
  void decoded(const FileText &form);
  // The first piece is in the document: the views' carets, which stood in
  // the empty document where it was inserted, have moved past it.
  void firstPieceIn();
  // The last piece is in the document.
  void finished();

private:
  struct Decoding;

  void startWorker(QTextDocument *document, std::shared_ptr<Decoding> decoding,
                   qsizetype pieceSize);

  void takeDecodedText();
  void appendNextPiece();
  void scheduleNextPiece();
  void complete();

  QPointer<QTextDocument> document_;
  std::shared_ptr<Decoding> decoding_;
  QPointer<QThread> worker_;
  QString text_;
  qsizetype next_ = 0;
  qsizetype pieceSize_ = defaultPieceSize;
  bool undoWasEnabled_ = true;
  bool held_ = false;
  // A step came while held: the next one is scheduled when let go.
  bool stepWaiting_ = false;
  // Counts the loads, so that a step queued for one given up does nothing.
  unsigned generation_ = 0;
};
