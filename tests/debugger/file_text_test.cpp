// A file's bytes survive being shown in an edit view and saved again, for
// both encodings, both line-end styles and the awkward files in between;
// bytes UTF-8 cannot show are kept and marked.
#include "editor/file_text.h"
#include "editor/file_text_edit.h"

#include <QTest>

// Raw bytes go through decodeFileText and back through encodeFileText, then through FileTextEdit
// by setFileBytes and fileBytes, so the plain functions and the widget answer for the same result.
// The data rows also fix which encoding and line end are detected, because edits are saved in that
// style. Later tests type into a loaded view and ask canEncodeFileText what an encoding can hold.
// The metatype declarations let the two enums travel as QVariant from the data rows to QFETCH.
Q_DECLARE_METATYPE(FileText::Encoding)
Q_DECLARE_METATYPE(FileText::LineEnd)

class FileTextTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void bytesSurviveAViewRoundTrip_data() {
    using E = FileText::Encoding;
    using L = FileText::LineEnd;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<E>("encoding");
    QTest::addColumn<L>("lineEnd");
    // Counts text blocks, which is line breaks plus one: two CR LF pairs give 3, the last block
    // being empty.
    QTest::addColumn<int>("lines"); // as the view shows them
    QTest::newRow("empty file") << QByteArray() << E::Utf8 << L::Lf << 1;
    QTest::newRow("Latin-1, CR LF")
        << QByteArray("caf\xe9\r\nna\xefve\r\n") << E::Latin1 << L::CrLf << 3;
    QTest::newRow("UTF-8, CR LF") << QByteArray("caf\xc3\xa9\r\n\xce\xb1\xce\xb2\r\n") << E::Utf8
                                  << L::CrLf << 3;
    // The literal is split because a hex escape takes every hex digit after it, so the "a" would
    // join \xbf.
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbf"
                                                  "a > b\n")
                                    << E::Utf8 << L::Lf << 2;
    QTest::newRow("no final line end") << QByteArray("a\r\nb") << E::Utf8 << L::CrLf << 2;
    // One LF without a CR makes the whole file Lf. The two CRs then stay in the text as
    // characters, and the three LFs give 4 blocks.
    QTest::newRow("mixed ends: CRs shown as marks")
        << QByteArray("a\r\nb\nc\r\n") << E::Utf8 << L::Lf << 4;
    // Every LF here follows a CR, so the style is CrLf; the CR after "a" breaks no line.
    QTest::newRow("lone CR in a CR LF file")
        << QByteArray("a\rb\r\nc\r\n") << E::Utf8 << L::CrLf << 3;
    QTest::newRow("CRs only") << QByteArray("a\rb\r") << E::Utf8 << L::Lf << 1;
    QTest::newRow("CR before CR LF") << QByteArray("a\r\r\n") << E::Utf8 << L::CrLf << 2;
    // The length is given because QByteArray would otherwise stop at the first NUL and test only
    // "a".
    QTest::newRow("NUL bytes") << QByteArray("a\0b\n\0", 5) << E::Utf8 << L::Lf << 2;
    QTest::newRow("Latin-1 no-break space") << QByteArray("a\xa0"
                                                          "b\n")
                                            << E::Latin1 << L::Lf << 2;
    QTest::newRow("UTF-8 no-break space") << QByteArray("a\xc2\xa0"
                                                        "b")
                                          << E::Utf8 << L::Lf << 1;
    // C0 80 is not valid UTF-8 and nothing else in the file speaks for UTF-8, so it is read as
    // Latin-1. The same bytes followed by a Greek letter stay UTF-8 with marks, as the bad-byte
    // rows below show.
    QTest::newRow("overlong UTF-8") << QByteArray("a\xc0\x80") << E::Latin1 << L::Lf << 1;
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << E::Latin1 << L::Lf << 1;
    QTest::newRow("cut UTF-8 sequence") << QByteArray("a\xce") << E::Latin1 << L::Lf << 1;
    // Well-formed UTF-8, but U+2029 would start a new block in the document and come back as a
    // line end, so it counts as bytes that cannot be shown.
    QTest::newRow("UTF-8 paragraph separator") << QByteArray("a\xe2\x80\xa9"
                                                             "b")
                                               << E::Latin1 << L::Lf << 1;
    QTest::newRow("UTF-8 line separator") << QByteArray("a\xe2\x80\xa8"
                                                        "b")
                                          << E::Utf8 << L::Lf << 1;
    QTest::newRow("the CR mark itself, no CR")
        << QByteArray("\xe2\x90\x8d\r\n") << E::Utf8 << L::CrLf << 2;
    // A lone CR is shown as U+240D, so a real U+240D beside it would be ambiguous. With no other
    // UTF-8 text, the file falls back to Latin-1.
    QTest::newRow("the CR mark itself and a lone CR")
        << QByteArray("\xe2\x90\x8d\r") << E::Latin1 << L::Lf << 1;
  }
  void bytesSurviveAViewRoundTrip() {
    QFETCH(QByteArray, bytes);
    QFETCH(FileText::Encoding, encoding);
    QFETCH(FileText::LineEnd, lineEnd);
    QFETCH(int, lines);

    // Encoding and line end are compared first, since equal bytes alone prove little: Latin-1 maps
    // any byte to a character and back.
    const FileText decoded = decodeFileText(bytes);
    QCOMPARE(decoded.encoding, encoding);
    QCOMPARE(decoded.lineEnd, lineEnd);
    QCOMPARE(encodeFileText(decoded), bytes);

    FileTextEdit view;
    view.setFileBytes(bytes);
    QCOMPARE(view.document()->blockCount(), lines);
    QCOMPARE(view.fileBytes(), bytes);

    // What the view holds is the decoded text as QPlainTextEdit keeps it.
    QPlainTextEdit plain;
    // Equal block counts show that the decoded text holds no stray character that QPlainTextEdit
    // would take for a line break.
    plain.setPlainText(decoded.text);
    QCOMPARE(plain.document()->blockCount(), lines);
    // toPlainText turns a no-break space into a blank and a line separator
    // into '\n'; the view reads its blocks instead.
    if (!decoded.text.contains(QChar::Nbsp) && !decoded.text.contains(QChar::LineSeparator)) {
      QCOMPARE(plain.toPlainText(), decoded.text);
    }
  }

  // A UTF-8 file with bytes it cannot show keeps them byte for byte, each
  // shown as one marked character, and its UTF-8 text reads as UTF-8.
  void badBytesAreKeptAndMarked_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // A kept byte is shown as U+F700 plus its value: FF becomes U+F7FF, CE becomes U+F7CE.
    QTest::newRow("a stray byte before Greek")
        << QByteArray("c bad byte: \xff\n\xce\xb1\xce\xac\n")
        << QStringLiteral("c bad byte: \uf7ff\n\u03b1\u03ac\n");
    QTest::newRow("a cut sequence at the end")
        << QByteArray("\xce\xb1\xce") << QStringLiteral("\u03b1\uf7ce");
    QTest::newRow("an overlong form")
        << QByteArray("\xc0\x80\xce\xb1") << QStringLiteral("\uf7c0\uf780\u03b1");
    QTest::newRow("a paragraph separator")
        << QByteArray("\xce\xb1\xe2\x80\xa9") << QStringLiteral("\u03b1\uf7e2\uf780\uf7a9");
    // EF 9E 80 is valid UTF-8 for U+F780, the mark for byte 80. Kept as that character it would be
    // saved as the single byte 80, so its three bytes are marked one by one.
    QTest::newRow("a byte mark's own character")
        << QByteArray("\xef\x9e\x80\xce\xb1\xff")
        << QStringLiteral("\uf7ef\uf79e\uf780\u03b1\uf7ff");
    QTest::newRow("the CR mark itself with a lone CR")
        << QByteArray("\xe2\x90\x8d\r\xce\xb1") << QStringLiteral("\uf7e2\uf790\uf78d\u240d\u03b1");
    QTest::newRow("CR LF ends") << QByteArray("\xce\xb1\xff\r\n")
                                << QStringLiteral("\u03b1\uf7ff\n");
  }
  void badBytesAreKeptAndMarked() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const FileText decoded = decodeFileText(bytes);
    QCOMPARE(decoded.encoding, FileText::Encoding::Utf8);
    QVERIFY(decoded.hasByteMarks);
    QCOMPARE(decoded.text, text);
    QCOMPARE(encodeFileText(decoded), bytes);
    // Marks must pass this check too, although they are not ordinary text of the file.
    QVERIFY(canEncodeFileText(decoded.text, decoded.encoding));
    FileTextEdit view;
    view.setFileBytes(bytes);
    QCOMPARE(view.fileBytes(), bytes);
  }

  void aCharacterTypedBesideABadByteIsSavedAsUtf8() {
    FileTextEdit view;
    view.setFileBytes("c \xff\n\xce\xb1\n");
    // The text ends in a line break, so the cursor lands in the empty last block and the new
    // letter follows the final LF.
    view.moveCursor(QTextCursor::End);
    view.insertPlainText(QStringLiteral("\u03b2"));
    QCOMPARE(view.fileBytes(), QByteArray("c \xff\n\xce\xb1\n\xce\xb2"));
  }

  void editsAreSavedInTheFileStyle() {
    FileTextEdit view;
    view.setFileBytes("caf\xe9\r\n");
    view.moveCursor(QTextCursor::End);
    view.insertPlainText(QStringLiteral("\u00e0 b\n"));
    // The typed U+00E0 becomes the single byte E0 and the typed line break becomes CR LF, both
    // taken from the loaded file.
    QCOMPARE(view.fileBytes(), QByteArray("caf\xe9\r\n\xe0 b\r\n"));
  }

  void latin1TellsWhatItCannotHold() {
    QVERIFY(canEncodeFileText(QStringLiteral("caf\u00e9"), FileText::Encoding::Latin1));
    QVERIFY(!canEncodeFileText(QStringLiteral("\u03b1"), FileText::Encoding::Latin1));
    // A mark stands for one raw byte, so Latin-1 can hold it although U+F7FF lies outside its
    // range.
    QVERIFY(canEncodeFileText(QStringLiteral("\uf7ff"), FileText::Encoding::Latin1));
    QVERIFY(canEncodeFileText(QStringLiteral("\u03b1"), FileText::Encoding::Utf8));
  }
};

// The views are widgets and need the application object that this macro creates; the GUI-less
// variant would not do.
QTEST_MAIN(FileTextTest)
#include "file_text_test.moc"
