// A big file shown in part: which files are, where the part ends, what the
// window says of it, and Save As copying the whole file.
#include "editor/file_part.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeBytes(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray readBytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

class FilePartTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void bigFilesAreShownInPart() {
    QVERIFY(!showsInPart(FilePart::partFromBytes - 1));
    QVERIFY(showsInPart(FilePart::partFromBytes));
    // The part is a small share of the smallest file shown in part.
    QVERIFY(FilePart::partShownBytes * 4 <= FilePart::partFromBytes);
  }

  void partEndsAfterALineBreak_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("end");
    QTest::newRow("head within the limit: whole") << QByteArray("ab\ncd") << 5 << 5;
    QTest::newRow("after the last LF") << QByteArray("ab\ncd\nef") << 7 << 6;
    QTest::newRow("LF as the last byte shown") << QByteArray("abc\ndef") << 4 << 4;
    QTest::newRow("after CR LF") << QByteArray("a\r\nb\r\ncd") << 7 << 6;
    QTest::newRow("CR lines without LF") << QByteArray("ab\rcd\ref") << 7 << 6;
    QTest::newRow("CR at the limit keeps its LF") << QByteArray("ab\r\ncd") << 3 << 4;
    QTest::newRow("one long line: at the limit") << QByteArray("abcdefgh") << 4 << 4;
    // α is CE B1, € E2 82 AC, 😀 F0 9F 98 80.
    QTest::newRow("not inside a two-byte character") << QByteArray("ab\xce\xb1z") << 3 << 2;
    QTest::newRow("after a whole character") << QByteArray("ab\xce\xb1z") << 4 << 4;
    QTest::newRow("not inside a three-byte one") << QByteArray("a\xe2\x82\xacz") << 3 << 1;
    QTest::newRow("not inside a four-byte one") << QByteArray("a\xf0\x9f\x98\x80z") << 4 << 1;
    QTest::newRow("Latin-1 bytes are bytes") << QByteArray("ab\xe9\xe9z") << 3 << 3;
  }
  void partEndsAfterALineBreak() {
    QFETCH(QByteArray, head);
    QFETCH(int, limit);
    QFETCH(int, end);
    QCOMPARE(partEnd(head, limit), qsizetype(end));
  }

  void linesAreCountedAsTheWindowShowsThem() {
    QCOMPARE(lineCount("a\nb\n"), qsizetype(2));
    QCOMPARE(lineCount("a\nb"), qsizetype(2));
    QCOMPARE(lineCount("a\r\nb\r\n"), qsizetype(2));
    QCOMPARE(lineCount(""), qsizetype(0));
  }

  void theNoticeSaysHowMuchOfWhichFileIsShown() {
    FilePart part;
    part.path = QStringLiteral("/data/big input.txt");
    part.shownBytes = 4 * 1048576 - 20;
    part.fileBytes = 64 * 1048576;
    part.shownLines = 73221;
    QCOMPARE(partNotice(part),
             QStringLiteral("Shown: the first 4.0 MiB (73,221 lines) of 64.0 MiB in big input.txt, "
                            "read-only; Find and Go To see only this part."));
  }

  // Save As of a window showing a part: the whole file, byte for byte,
  // also onto itself; a source that is gone leaves the target as it was.
  void copiesTheWholeFile() {
    QTemporaryDir folder;
    const QString from = folder.filePath("big.txt");
    const QString to = folder.filePath("copy.txt");
    QByteArray bytes;
    for (int i = 0; i < 300000; ++i) {
      bytes += QByteArray::number(i) + (i % 7 ? "\n" : "\r\n\xce\xb1\xff");
    }
    writeBytes(from, bytes);
    QVERIFY(copyWholeFile(from, to));
    QCOMPARE(readBytes(to), bytes);
    QVERIFY(copyWholeFile(from, from));
    QCOMPARE(readBytes(from), bytes);
    writeBytes(to, "kept");
    QVERIFY(!copyWholeFile(folder.filePath("gone.txt"), to));
    QCOMPARE(readBytes(to), QByteArray("kept"));
    QVERIFY(!copyWholeFile(from, folder.filePath("no such folder/copy.txt")));
  }
};

QTEST_GUILESS_MAIN(FilePartTest)
#include "file_part_test.moc"
