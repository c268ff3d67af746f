// Decoding a file on a worker thread and appending its text in pieces.
#include "editor/stepwise_text_loader.h"

#include <QFile>
#include <QTextCursor>
#include <QThread>
#include <QTimer>

qsizetype textPieceEnd(const QString &text, qsizetype from, qsizetype size) {
  size = std::max<qsizetype>(1, size);
  if (text.size() - from <= size) {
    return text.size();
  }
  const qsizetype lineBreak = text.lastIndexOf(u'\n', from + size - 1);
  if (lineBreak >= from) {
    return lineBreak + 1;
  }
  const qsizetype end = from + size;
  if (text.at(end - 1).isHighSurrogate()) {
    // The pair stays together: in the next piece, or in this one when it
    // would be the piece's only character.
    return end - 1 > from ? end - 1 : end + 1;
  }
  return end;
}

// What the worker thread shares with the loader: the file or its bytes
// in, the text out.
struct StepwiseTextLoader::Decoding {
  QString path;
  QByteArray bytes;
  FileText result;
};

StepwiseTextLoader::~StepwiseTextLoader() { stop(); }

void StepwiseTextLoader::start(QTextDocument *document, QByteArray bytes, qsizetype pieceSize) {
  auto decoding = std::make_shared<Decoding>();
  decoding->bytes = std::move(bytes);
  startWorker(document, std::move(decoding), pieceSize);
}

void StepwiseTextLoader::startReading(QTextDocument *document, const QString &path,
                                      qsizetype pieceSize) {
  auto decoding = std::make_shared<Decoding>();
  decoding->path = path;
  startWorker(document, std::move(decoding), pieceSize);
}

void StepwiseTextLoader::startWorker(QTextDocument *document, std::shared_ptr<Decoding> decoding,
                                     qsizetype pieceSize) {
  stop();
  document_ = document;
  pieceSize_ = pieceSize;
  undoWasEnabled_ = document->isUndoRedoEnabled();
  document->setUndoRedoEnabled(false); // a file that comes in is no edit
  document->setPlainText(QString());
  document->setModified(false);
  decoding_ = std::move(decoding);
  // The thread deletes itself when done, also after the load was given up
  // or the loader is gone: nothing waits for it.
  worker_ = QThread::create([decoding = decoding_] {
    if (!decoding->path.isEmpty()) {
      QFile file(decoding->path);
      if (file.open(QIODevice::ReadOnly)) {
        decoding->bytes = file.readAll();
      }
    }
    decoding->result = decodeFileText(decoding->bytes);
    decoding->bytes = QByteArray();
  });
  connect(worker_, &QThread::finished, worker_, &QObject::deleteLater);
  connect(worker_, &QThread::finished, this, [this, generation = generation_] {
    if (generation == generation_ && decoding_) {
      takeDecodedText();
    }
  });
  worker_->start();
}

void StepwiseTextLoader::stop() {
  ++generation_;
  stepWaiting_ = false;
  if (document_) {
    document_->setUndoRedoEnabled(undoWasEnabled_);
  }
  document_ = nullptr;
  decoding_.reset();
  worker_ = nullptr;
  text_ = QString();
  next_ = 0;
}

void StepwiseTextLoader::finishNow() {
  if (!loading()) {
    return;
  }
  if (decoding_) {
    if (worker_) {
      worker_->wait();
    }
    takeDecodedText(); // the queued notice finds the decoding taken
  }
  pieceSize_ = text_.size();
  appendNextPiece();
}

void StepwiseTextLoader::takeDecodedText() {
  FileText form = std::move(decoding_->result);
  decoding_.reset();
  worker_ = nullptr;
  text_ = std::move(form.text);
  next_ = 0;
  form.text = QString();
  Q_EMIT decoded(form);
  if (loading()) {
    scheduleNextPiece();
  }
}

void StepwiseTextLoader::scheduleNextPiece() {
  QTimer::singleShot(0, this, [this, generation = generation_] {
    if (generation != generation_ || !loading() || decoding_) {
      return;
    }
    if (held_) {
      stepWaiting_ = true;
    } else {
      appendNextPiece();
    }
  });
}

void StepwiseTextLoader::setHeld(bool held) {
  held_ = held;
  if (!held && stepWaiting_) {
    stepWaiting_ = false;
    if (loading() && !decoding_) {
      scheduleNextPiece();
    }
  }
}

void StepwiseTextLoader::appendNextPiece() {
  if (!document_) {
    stop(); // the document went away
    return;
  }
  const qsizetype end = textPieceEnd(text_, next_, pieceSize_);
  if (end > next_) {
    const bool first = next_ == 0;
    QTextCursor cursor(document_);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text_.mid(next_, end - next_));
    next_ = end;
    if (first) {
      Q_EMIT firstPieceIn();
    }
  }
  document_->setModified(false);
  if (next_ >= text_.size()) {
    complete();
  } else {
    scheduleNextPiece();
  }
}

void StepwiseTextLoader::complete() {
  document_->setUndoRedoEnabled(undoWasEnabled_);
  document_->setModified(false);
  document_ = nullptr;
  text_ = QString();
  next_ = 0;
  ++generation_;
  Q_EMIT finished();
}
