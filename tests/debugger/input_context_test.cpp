// The input in context: where the engine's match lies in the input file
// (compared with the offsets found by counting the file's bytes, through
// the run's own file reading and the engine's query), the part of a big
// file shown around it, a byte offset's place in the text the window
// shows, and the match's line and column.
#include "editor/file_text.h"
#include "editor/file_text_offsets.h"
#include "session/engine_input.h"
#include "session/input_context.h"
#include "session/input_context_window.h"
#include "session/input_line_counter.h"
#include "session/input_position.h"
#include "session/run_files.h"
#include "test_files.h"
#include "velora.h"

#include <QTemporaryDir>
#include <QTest>
#include <vector>

namespace {

// What the match callback saw: the span located at each match, or
// nothing where it could not be located.
struct Located {
  RunFiles *files = nullptr;
  bool textMode = true;
  bool endGiven = false; // the filter has given the end of the input
  QString path;
  std::vector<std::optional<InputSpan>> spans;
  std::vector<qint64> lines;
};
Located *located = nullptr;

QByteArray readFile(const QString &path, qint64 offset, qint64 length) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || !file.seek(offset)) {
    return {};
  }
  return file.read(length);
}

int32_t onMatch(TableHandle handle, int32_t) {
  const EngineInput input = queryEngineInput(handle);
  const QString path = located->path;
  located->spans.push_back(InputPosition::locate(
      input.text, input.matchedBytes, located->files->inputFileRead(),
      located->files->lastReadStart(), located->endGiven, located->textMode,
      [&path](qint64 offset, qint64 length) { return readFile(path, offset, length); }));
  return 1;
}

int32_t onMatchWithContext(TableHandle handle, int32_t) {
  static InputContext context;
  const std::optional<InputContext::Stop> stop = context.locate(
      queryEngineInput(handle), located->files->inputFileRead(), located->files->lastReadStart(),
      located->endGiven, located->textMode, located->path);
  located->spans.push_back(stop ? std::optional<InputSpan>(stop->span) : std::nullopt);
  located->lines.push_back(stop ? stop->line : -1);
  return 1;
}

int32_t readInput(char *buffer, int32_t size, int32_t *) {
  const int count = located->files->read(buffer, size);
  located->endGiven = count == 0;
  return count;
}

// Runs `table` over the file at `path` as a debug run does (the run's
// file reading, 1024 bytes at a time, through VelGetBuffer) and gives
// what the match callback located.
Located runAndLocate(const QByteArray &table, const QString &path, bool utf8 = false,
                     VelDebugCallback callback = onMatch) {
  TableHandle handle = nullptr;
  const int32_t loaded = VelLoadTableFromBuffer(table.constData(), &handle);
  RunFiles files;
  Located result;
  result.files = &files;
  result.textMode = loaded == 0;
  result.path = path;
  if (loaded != 0 && loaded != 1) {
    return result;
  }
  if (utf8) {
    VelSetUTF8Encoding(handle, 1);
  }
  files.openInput(path, loaded == 1);
  located = &result;
  VelSetUpInputFilter(handle, readInput, 0);
  VelSetDebugCallbacks(handle, callback, nullptr);
  char output[1024];
  int32_t status = 0;
  do {
    int32_t length = sizeof output;
    status = VelGetBuffer(handle, output, &length);
  } while (status == 0);
  located = nullptr;
  VelUnloadTable(handle);
  result.files = nullptr;
  return result;
}

// The offsets of every `x` in the input, found by counting.
std::vector<qint64> offsetsOf(const QByteArray &input, char wanted) {
  std::vector<qint64> offsets;
  for (qsizetype i = 0; i < input.size(); ++i) {
    if (input[i] == wanted) {
      offsets.push_back(i);
    }
  }
  return offsets;
}

// `unit` `count` times, each time after its number, so that the input
// never repeats itself.
QByteArray numbered(const QByteArray &unit, int count) {
  QByteArray input;
  for (int i = 0; i < count; ++i) {
    input += QByteArray::number(i) + unit;
  }
  return input;
}

// A line of `length` letters.
QByteArray letters(int length) {
  QByteArray line;
  for (int i = 0; i < length; ++i) {
    line += char('a' + i % 23);
  }
  return line;
}

} // namespace

class InputContextTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init() { QVERIFY(dir_.isValid()); }

  // Every match of x is placed at the offset counting gives, over reads
  // of 1024 bytes that cut lines and line ends, in every kind of input.
  void matchAtCountedOffset_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("utf8");
    const QByteArray text = "'x' > 'y'\n";
    const QByteArray binary = "begin > binary\n'x' > 'y'\n";
    QByteArray lf;
    QByteArray crLf;
    for (int i = 0; i < 300; ++i) {
      lf += letters(i % 37) + 'x' + letters(i % 11) + '\n';
      crLf += letters(i % 41) + QByteArray::number(i) + 'x' + "\r\n";
    }
    QTest::newRow("LF lines") << text << lf << false;
    QTest::newRow("CR LF lines") << text << crLf << false;
    QTest::newRow("a CR LF cut by a read")
        << text << QByteArray(1023, 'a') + "\r\nx" + QByteArray(1022, 'b') + "\r\r\nx" << false;
    QTest::newRow("zero bytes and lone CRs dropped")
        << text << numbered(QByteArray("a\0x\rbx\r\r\n\0\0x", 12), 200) << false;
    QTest::newRow("UTF-8 text") << text << numbered("\xc3\xa9t\xc3\xa9 x \xe2\x82\xac\nx", 150)
                                << false;
    QTest::newRow("UTF-8 mode") << text << numbered("\xc3\xa9x\xf0\x9f\x98\x80x\n", 150) << true;
    QTest::newRow("binary: every byte")
        << binary << numbered(QByteArray("\0\r\nx\xff\r\r\n\nx\0", 11), 250) << false;
    QTest::newRow("double-byte pairs") << QByteArray("begin > doublebyte(x81,x40)\n'x' > 'y'\n")
                                       << numbered("\x82\xa0x\x83\xa1\r\nx\x81", 200) << false;
    QTest::newRow("a match in the last bytes") << text << QByteArray(5000, 'a') + 'x' << false;
  }
  void matchAtCountedOffset() {
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, input);
    QFETCH(bool, utf8);
    const QString path = dir_.filePath(QStringLiteral("input.txt"));
    writeText(path, input);
    const Located result = runAndLocate(table, path, utf8);
    const std::vector<qint64> expected = offsetsOf(input, 'x');
    QCOMPARE(result.spans.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      QVERIFY2(result.spans[i].has_value(), qPrintable(QString::number(i)));
      QCOMPARE(result.spans[i]->matchStart, expected[i]);
      QCOMPARE(result.spans[i]->matchEnd, expected[i] + 1);
    }
  }

  // An input that repeats itself within a piece read can hold the
  // engine's text at more than one place: the place shown holds the
  // match's text and is said to be uncertain.
  void repeatingInput() {
    const QByteArray input = QByteArray("abcx").repeated(3000);
    const QString path = dir_.filePath(QStringLiteral("repeats.txt"));
    writeText(path, input);
    const Located result = runAndLocate("'x' > 'y'\n", path);
    QCOMPARE(result.spans.size(), std::size_t(3000));
    QVERIFY(result.spans[0].has_value());
    QVERIFY(result.spans[0]->uncertain);
    QCOMPARE(input.at(result.spans[0]->matchStart), 'x');
    QVERIFY(!result.spans.back()->uncertain); // the end of the input leaves one place
  }

  // The place of each match, as "start-end" in bytes of the file, or
  // "none" where the engine's text is no place of it.
  void placeOfEachMatch_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("places");
    // An endfile match holds nothing: the place is the end of the input.
    QTest::newRow("endfile at the end")
        << QByteArray("endfile > 'E' endfile\n") << QByteArray("abc\n") << QStringList{"4-4"};
    // A line end is matched from its CR (when the file has CR LF) to after
    // its LF.
    QTest::newRow("line ends") << QByteArray("nl > dup\n") << QByteArray("ab\r\ncd\nef\r\n")
                               << QStringList{"2-4", "6-7", "9-11"};
    // Text a replacement put back in front of the input is no place of the
    // file: it is never shown at one. The matches: a, the x put back, a, x.
    QTest::newRow("text put back")
        << QByteArray("'a' > 'x' back(1)\n'x' > 'z'\n") << QByteArray("1a2a3")
        << QStringList{"1-2", "none", "3-4", "none"};
  }
  void placeOfEachMatch() {
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, places);
    const QString path = dir_.filePath(QStringLiteral("input.txt"));
    writeText(path, input);
    QStringList found;
    for (const std::optional<InputSpan> &span : runAndLocate(table, path).spans) {
      found.append(span ? QStringLiteral("%1-%2").arg(span->matchStart).arg(span->matchEnd)
                        : QStringLiteral("none"));
    }
    QCOMPARE(found, places);
  }

  // In a file bigger than the part shown, the part holds the match, a few
  // blocks around it, and begins and ends at line ends; a stop nearby
  // shows the same part; the line is the one counting gives.
  void partOfABigFile() {
    QByteArray input;
    std::vector<qint64> lineOf; // the line of each x
    for (int line = 1; input.size() < 3 * 1024 * 1024; ++line) {
      input += letters(line % 97);
      if (line % 1000 == 0) {
        input += 'x';
        lineOf.push_back(line);
      }
      input += "\r\n";
    }
    const QString path = dir_.filePath(QStringLiteral("big.txt"));
    writeText(path, input);
    const Located result = runAndLocate("'x' > 'y'\n", path, false, onMatchWithContext);
    const std::vector<qint64> expected = offsetsOf(input, 'x');
    QCOMPARE(result.spans.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      QVERIFY(result.spans[i].has_value());
      QCOMPARE(result.spans[i]->matchStart, expected[i]);
      QCOMPARE(result.lines[i], lineOf[i]);
    }
    const auto read = [&input](qint64 offset, qint64 length) { return input.mid(offset, length); };
    const qint64 middle = expected[expected.size() / 2];
    const InputContextWindow::Part part =
        InputContextWindow::around(middle, middle + 1, input.size(), read);
    QVERIFY(!part.whole());
    QVERIFY(part.start <= middle - InputContextWindow::kBlock);
    QVERIFY(part.start + part.bytes.size() >= middle + InputContextWindow::kBlock);
    QVERIFY(part.bytes.size() <= 6 * InputContextWindow::kBlock);
    QCOMPARE(input.at(part.start - 1), '\n');
    QVERIFY(part.bytes.endsWith("\r\n"));
    QCOMPARE(part.bytes.mid(middle - part.start, 1), QByteArray("x"));
    const qint64 sameBlock = middle - middle % InputContextWindow::kBlock;
    const InputContextWindow::Part nearby =
        InputContextWindow::around(sameBlock, sameBlock + 1, input.size(), read);
    QCOMPARE(nearby.start, part.start);
    QCOMPARE(nearby.bytes.size(), part.bytes.size());
    const InputContextWindow::Part small =
        InputContextWindow::around(10, 11, 1000, [&input](qint64 offset, qint64 length) {
          return input.left(1000).mid(offset, length);
        });
    QVERIFY(small.whole());
  }

  // The line above the input window's text: the part shown of a big file
  // and a place that may be a repeat away, either, both or neither.
  void noteAboveTheText_data() {
    QTest::addColumn<bool>("whole");
    QTest::addColumn<bool>("uncertain");
    QTest::addColumn<QString>("note");
    const QString part = QStringLiteral("Shown: bytes 262,144 to 917,504 of 10.0 MiB in big.txt, "
                                        "around the run's position; the text before the match "
                                        "is dimmed.");
    const QString repeat = QStringLiteral("The input repeats itself here: the place shown may be "
                                          "a repeat away from the engine's.");
    QTest::newRow("whole, certain") << true << false << QString();
    QTest::newRow("part") << false << false << part;
    QTest::newRow("whole, repeating") << true << true << repeat;
    QTest::newRow("part, repeating") << false << true << part + u' ' + repeat;
  }
  void noteAboveTheText() {
    QFETCH(bool, whole);
    QFETCH(bool, uncertain);
    QFETCH(QString, note);
    InputContext::Stop stop;
    stop.part.fileBytes = 10 * 1024 * 1024;
    stop.part.start = whole ? 0 : 2 * InputContextWindow::kBlock;
    stop.part.bytes = QByteArray(whole ? stop.part.fileBytes : 5 * InputContextWindow::kBlock, 'a');
    stop.span.uncertain = uncertain;
    QCOMPARE(inputContextNote(stop, QStringLiteral("/data/big.txt")), note);
  }

  // A part of a file without line ends near its edges is never cut inside
  // a UTF-8 character.
  void edgesWithoutLineEnds() {
    const QByteArray euros = QByteArray("\xe2\x82\xac").repeated(20000);
    QCOMPARE(InputContextWindow::firstLineStart(euros.mid(1)), qsizetype(2));
    QCOMPARE(InputContextWindow::lastLineEnd(euros.left(3001)), qsizetype(3000));
    QCOMPARE(InputContextWindow::lastLineEnd(euros.left(3000)), qsizetype(3000));
    QCOMPARE(InputContextWindow::firstLineStart("abc\ndef"), qsizetype(4));
  }

  // The character a byte offset begins, in every text form the windows
  // show: the same as the length of the text that encodes to the bytes
  // before it.
  void characterOfAByteOffset_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII") << QByteArray("abc\ndef\n");
    QTest::newRow("CR LF") << QByteArray("ab\r\ncd\r\n\r\ne");
    QTest::newRow("a lone CR") << QByteArray("ab\rcd\ne");
    QTest::newRow("UTF-8") << QByteArray("\xc3\xa9t\xe2\x82\xac\xf0\x9f\x98\x80z\n");
    QTest::newRow("byte marks") << QByteArray("\xc3\xa9 \xff\xfe ok");
    QTest::newRow("Latin-1") << QByteArray("caf\xe9\r\n\xe0 la");
  }
  void characterOfAByteOffset() {
    QFETCH(QByteArray, bytes);
    const FileText form = decodeFileText(bytes);
    for (qsizetype characters = 0; characters <= form.text.size(); ++characters) {
      if (characters > 0 && form.text.at(characters - 1).isHighSurrogate()) {
        continue;
      }
      const QByteArray before =
          encodeFileText(form.text.left(characters), form.encoding, form.lineEnd, form.crMark);
      QCOMPARE(characterAtByte(form, before.size()), characters);
    }
  }

  // Lines counted forward from the last count and again from the start
  // for an offset before it or another file.
  void linesCounted() {
    const QByteArray bytes = "a\nb\n\nc\nd";
    const auto read = [&bytes](qint64 offset, qint64 length) { return bytes.mid(offset, length); };
    InputLineCounter counter;
    QCOMPARE(counter.lineAt(QStringLiteral("f"), 0, read), qint64(1));
    QCOMPARE(counter.lineAt(QStringLiteral("f"), 5, read), qint64(4));
    QCOMPARE(counter.lineAt(QStringLiteral("f"), 8, read), qint64(5));
    QCOMPARE(counter.lineAt(QStringLiteral("f"), 2, read), qint64(2));
    QCOMPARE(counter.lineAt(QStringLiteral("g"), 4, read), qint64(3));
  }

  // The whole stop: line, column in characters and the match's characters
  // in the part's text.
  void stopInAFile() {
    const QByteArray input = "first\r\n\xc3\xa9t\xc3\xa9 x\r\nlast";
    const QString path = dir_.filePath(QStringLiteral("stop.txt"));
    writeText(path, input);
    InputContext context;
    const std::optional<InputContext::Stop> stop =
        context.locate({QByteArray("x\r\nlast"), 1}, input.size(), 0, true, true, path);
    QVERIFY(stop.has_value());
    QVERIFY(stop->part.whole());
    QCOMPARE(stop->span.matchStart, qint64(input.indexOf('x')));
    QCOMPARE(stop->line, qint64(2));
    QCOMPARE(stop->column, qint64(5));
    QCOMPARE(context.form().text.mid(stop->matchFrom, stop->matchTo - stop->matchFrom),
             QStringLiteral("x"));
    QCOMPARE(inputPositionText(*stop), QStringLiteral("Input line 2, column 5, byte 13"));
    QVERIFY(!context.locate({QByteArray("y\r\nlast"), 1}, input.size(), 0, true, true, path));
  }

private:
  QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(InputContextTest)
#include "input_context_test.moc"
