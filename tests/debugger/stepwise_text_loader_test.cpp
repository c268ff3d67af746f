// A file's text coming into a document in pieces: where the pieces are
// cut, that the whole text arrives byte for byte, and that a load given up
// or hurried behaves.
#include "editor/file_text_edit.h"
#include "editor/stepwise_text_loader.h"

#include <QPlainTextDocumentLayout>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

namespace {

QString documentText(const QTextDocument &document) {
  QStringList lines;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    lines.append(block.text());
  }
  return lines.join(u'\n');
}

// Files whose pieces of a few characters fall on every kind of place:
// inside CR LF pairs, UTF-8 sequences and surrogate pairs, on lone CRs.
QByteArray mixedFile() {
  return QByteArray("alpha\r\n\xce\xb1\xce\xb2\xce\xb3 \xf0\x9f\x98\x80\xf0\x9f\x98\x80\r\n"
                    "no line end here but a long line\r\nlone\rcr\r\n\r\nend");
}

} // namespace

class StepwiseTextLoaderTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void cutsPiecesAfterLineBreaksAndBetweenCharacters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("end");
    const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80"); // two UTF-16 units
    QTest::newRow("the rest fits") << "ab\ncd" << 0 << 10 << 5;
    QTest::newRow("after the last line break") << "ab\ncd\nef" << 0 << 7 << 6;
    QTest::newRow("a line break just inside") << "abc\ndef" << 0 << 4 << 4;
    QTest::newRow("from the middle") << "ab\ncd\nef\ngh" << 3 << 5 << 6;
    QTest::newRow("one long line: cut at the size") << "abcdef" << 0 << 4 << 4;
    QTest::newRow("a pair at the cut goes on") << "ab" + emoji + "cd" << 0 << 3 << 2;
    QTest::newRow("a pair alone is kept whole") << emoji + "x" << 0 << 1 << 2;
  }
  void cutsPiecesAfterLineBreaksAndBetweenCharacters() {
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, size);
    QFETCH(int, end);
    QCOMPARE(textPieceEnd(text, from, size), qsizetype(end));
  }

  // Pieces of every size down to one character give the file's text, and
  // the view writes back the file's bytes; the load leaves no undo step
  // and no modified mark.
  void theWholeTextArrives_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("pieceSize");
    QTest::newRow("UTF-8 with CR LF, pieces of 1") << mixedFile() << 1;
    QTest::newRow("UTF-8 with CR LF, pieces of 5") << mixedFile() << 5;
    QTest::newRow("Latin-1, pieces of 3") << QByteArray("caf\xe9\nna\xefve\n\xff") << 3;
    QTest::newRow("empty") << QByteArray() << 4;
  }
  void theWholeTextArrives() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, pieceSize);
    QTextDocument document;
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    document.setPlainText(QStringLiteral("old text"));
    StepwiseTextLoader loader;
    QSignalSpy decoded(&loader, &StepwiseTextLoader::decoded);
    QSignalSpy finished(&loader, &StepwiseTextLoader::finished);
    loader.start(&document, bytes, pieceSize);
    QVERIFY(loader.loading());
    QVERIFY(documentText(document).isEmpty()); // the old text is gone at once
    QTRY_VERIFY(!loader.loading());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(decoded.count(), 1);
    FileText form = decoded.at(0).at(0).value<FileText>();
    const FileText expected = decodeFileText(bytes);
    QCOMPARE(documentText(document), expected.text);
    form.text = documentText(document);
    QCOMPARE(encodeFileText(form), bytes);
    QVERIFY(!document.isModified());
    QVERIFY(!document.isUndoAvailable());
    QVERIFY(document.isUndoRedoEnabled());
  }

  // A file named by its path is read on the worker as well; one that
  // cannot be read gives an empty text and still ends the load.
  void readsTheFileOnTheWorker() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("input.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(mixedFile());
    file.close();
    for (const QString &name : {path, folder.filePath(QStringLiteral("missing.txt"))}) {
      QTextDocument document;
      document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
      StepwiseTextLoader loader;
      loader.startReading(&document, name, 7);
      QTRY_VERIFY(!loader.loading());
      QCOMPARE(documentText(document), name == path ? decodeFileText(mixedFile()).text : QString());
    }
  }

  void aViewTakesItsReadOnlyStateAtTheEnd_data() {
    QTest::addColumn<bool>("askedMeanwhile");
    QTest::newRow("editable") << false;
    QTest::newRow("read-only") << true;
  }
  void aViewTakesItsReadOnlyStateAtTheEnd() {
    QFETCH(bool, askedMeanwhile);
    FileTextEdit view;
    view.setFileBytesInSteps(mixedFile());
    QVERIFY(view.isLoading());
    view.setReadOnly(askedMeanwhile);
    QVERIFY(view.isReadOnly()); // until the text is in
    QTRY_VERIFY(!view.isLoading());
    QCOMPARE(view.isReadOnly(), askedMeanwhile);
    QCOMPARE(view.fileBytes(), mixedFile());
  }

  // A load given up keeps the pieces it has: no later piece lands.
  void aLoadGivenUpStops() {
    QTextDocument document;
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    StepwiseTextLoader loader;
    loader.start(&document, QByteArray("line\n").repeated(20000), 10);
    QTRY_VERIFY(!document.isEmpty());
    QVERIFY(loader.loading());
    loader.stop();
    const QString kept = documentText(document);
    for (int i = 0; i < 20; ++i) {
      QCoreApplication::processEvents();
    }
    QVERIFY(!loader.loading());
    QCOMPARE(documentText(document), kept);
  }

  // Held, a load takes no piece while the decoding goes on and ends it;
  // let go, it brings the whole text.
  void aHeldLoadWaitsUntilLetGo() {
    QTextDocument document;
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    StepwiseTextLoader loader;
    QSignalSpy decoded(&loader, &StepwiseTextLoader::decoded);
    loader.setHeld(true);
    loader.start(&document, mixedFile(), 4);
    QTRY_COMPARE(decoded.count(), 1);
    for (int i = 0; i < 20; ++i) {
      QCoreApplication::processEvents();
    }
    QVERIFY(document.isEmpty());
    loader.setHeld(false);
    QTRY_VERIFY(!loader.loading());
    QCOMPARE(documentText(document), decodeFileText(mixedFile()).text);
  }

  // New text in a view ends its load.
  void newTextInAViewEndsItsLoad() {
    FileTextEdit view;
    QSignalSpy finished(&view, &FileTextEdit::loadingFinished);
    view.setFileBytesInSteps(mixedFile());
    view.setPlainText(QStringLiteral("engine input"));
    QVERIFY(!view.isLoading());
    QCOMPARE(finished.count(), 1);
    QVERIFY(!view.isReadOnly());
    QCOMPARE(view.viewText(), QStringLiteral("engine input"));
  }

  void finishingNowGivesTheRestAtOnce() {
    FileTextEdit view;
    view.setFileBytesInSteps(mixedFile());
    view.finishLoading();
    QVERIFY(!view.isLoading());
    QCOMPARE(view.fileBytes(), mixedFile());
  }
};

QTEST_MAIN(StepwiseTextLoaderTest)
#include "stepwise_text_loader_test.moc"
