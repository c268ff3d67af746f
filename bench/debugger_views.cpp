// Measures the debugger's edit view: opening a 16 MiB input file in the
// input window's view (decode, setFileBytes, first paint; and saving it
// back), typing into a 16,000-line table, each character until it is
// painted, and the table's syntax highlighting: the whole table, and the
// lines one keystroke highlights again. Prints one line per figure. Built
// and run by bench/debugger-views.
#include "editor/edit_view.h"
#include "editor/text_highlighter.h"
#include "platform/qt_dialog_port.h"
#include "platform/qt_message_port.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Lines of words up to 72 bytes, the same bytes on every run.
QByteArray inputText(qsizetype bytes) {
  // The fixed seed repeats the text from run to run, but the standard leaves the distributions'
  // algorithm to the library, so another standard library may give other bytes.
  std::mt19937 random(20240613);
  std::uniform_int_distribution<int> letter('a', 'z'), wordLength(1, 9);
  QByteArray text;
  // The last word can overshoot: from bytes - 1, a newline, nine letters, a blank and the final
  // newline reach bytes + 11, within the 80 spare.
  text.reserve(bytes + 80);
  qsizetype lineStart = 0;
  while (text.size() < bytes) {
    const int length = wordLength(random);
    // The blank after a word is not counted here: 66 bytes plus a word of 6 stay on the line,
    // which then holds 73 with its blank.
    if (text.size() - lineStart + length > 72) {
      text.append('\n');
      lineStart = text.size();
    }
    for (int i = 0; i < length; ++i) {
      text.append(char(letter(random)));
    }
    text.append(' ');
  }
  text.append('\n');
  return text;
}

QByteArray tableText(int lines) {
  QByteArray text = "begin > store(total) '0' use(main)\r\n\r\ngroup(main)\r\n";
  for (int i = 3; i < lines; ++i) {
    text += "'w" + QByteArray::number(i) + "' > 'x" + QByteArray::number(i) +
            "' incr(total)\tc change " + QByteArray::number(i) + "\r\n";
  }
  return text;
}

double ms(qint64 ns) { return ns / 1e6; }

void measureOpen(EditServices services) {
  const QByteArray bytes = inputText(16 * 1024 * 1024);
  QElapsedTimer timer;
  timer.start();
  const qsizetype decodedSize = decodeFileText(bytes).text.size();
  const qint64 decode = timer.nsecsElapsed();
  timer.restart();
  EditView view(QStringLiteral("Input"), services);
  view.resize(800, 600);
  view.setFileBytes(bytes);
  const qint64 loaded = timer.nsecsElapsed();
  view.show();
  view.viewport()->repaint();
  const qint64 shown = timer.nsecsElapsed();
  timer.restart();
  const QByteArray saved = view.fileBytes();
  const qint64 save = timer.nsecsElapsed();
  std::printf("decode 16 MiB alone: %.0f ms (%lld characters)\n", ms(decode),
              static_cast<long long>(decodedSize));
  std::printf("open 16 MiB input (%d lines): setFileBytes %.0f ms, shown %.0f ms; "
              "fileBytes %.0f ms; bytes %s\n",
              view.document()->blockCount(), ms(loaded), ms(shown), ms(save),
              saved == bytes ? "identical" : "DIFFER");
  // The same file as a table in colours: every line highlighted as it
  // comes in.
  timer.restart();
  EditView table(QStringLiteral("VelTable"), services);
  table.resize(800, 600);
  table.setTableSyntax(TableColours::forPalette(table.palette()));
  table.setFileBytes(bytes);
  std::printf("the same 16 MiB as a highlighted table: setFileBytes %.0f ms\n",
              ms(timer.nsecsElapsed()));
}

// How a keystroke is painted: the whole view repainted at once, or what
// the view's own update requests ask for, painted as the event loop does.
enum class Painting { WholeView, Updates };

void measureTyping(EditServices services, bool wrap, bool syntax,
                   Painting painting = Painting::WholeView) {
  EditView view(QStringLiteral("VelTable"), services);
  view.setWordWrap(wrap);
  if (syntax) {
    view.setTableSyntax(TableColours::forPalette(view.palette()));
  }
  view.resize(800, 600);
  view.setFileBytes(tableText(16000));
  view.show();
  QApplication::processEvents();
  QTextCursor cursor(view.document()->findBlockByNumber(8000));
  view.setTextCursor(cursor);
  view.centerCursor();
  view.viewport()->repaint();

  std::vector<double> times;
  QElapsedTimer timer;
  const QString typed = QStringLiteral("store(name) 'abc' > dup ");
  for (int round = 0; round < 10; ++round) {
    for (QChar c : typed) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
      timer.start();
      QApplication::sendEvent(&view, &press);
      QApplication::sendEvent(&view, &release);
      if (painting == Painting::WholeView) {
        view.viewport()->repaint(); // paint now, as the next frame would
      } else {
        QApplication::processEvents(); // the update requests of the edit
      }
      times.push_back(ms(timer.nsecsElapsed()));
    }
  }
  std::sort(times.begin(), times.end());
  std::printf("type into a 16,000-line table (%s, %s%s): %zu characters, median %.2f ms, "
              "99th percentile %.2f ms, slowest %.2f ms\n",
              wrap ? "word wrap" : "no wrap", syntax ? "highlighted" : "plain",
              painting == Painting::Updates ? ", painting the updates" : "", times.size(),
              times[times.size() / 2], times[times.size() * 99 / 100], times.back());
}

// Median and slowest of `rounds` timings of `step`, in milliseconds.
template <typename Step> std::pair<double, double> timed(int rounds, Step step) {
  std::vector<double> times;
  QElapsedTimer timer;
  for (int round = 0; round < rounds; ++round) {
    timer.start();
    step(round);
    times.push_back(ms(timer.nsecsElapsed()));
  }
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.back()};
}

// The 16,000-line table highlighted whole (as when the window opens or
// the toggle is switched on), and the work one keystroke makes: the line
// typed in, and a keystroke that changes what the lines after it are (a
// c that makes the begin line a comment ends the begin section there).
void measureHighlighting(EditServices services) {
  EditView view(QStringLiteral("VelTable"), services);
  view.resize(800, 600);
  view.setFileBytes(tableText(16000));
  view.show();
  QApplication::processEvents();
  QElapsedTimer timer;
  timer.start();
  view.setTableSyntax(TableColours::forPalette(view.palette()));
  auto *highlighter = view.document()->findChild<TextHighlighter *>();
  highlighter->rehighlight();
  const double first = ms(timer.nsecsElapsed());
  const auto whole = timed(5, [&](int) { highlighter->rehighlight(); });
  std::printf("highlight a 16,000-line table whole: first %.1f ms, then median %.1f ms, "
              "slowest %.1f ms\n",
              first, whole.first, whole.second);

  QTextCursor middle(view.document()->findBlockByNumber(8000));
  middle.movePosition(QTextCursor::EndOfBlock);
  const auto line = timed(200, [&](int round) {
    if (round % 2 == 0) {
      middle.insertText(QStringLiteral("x"));
    } else {
      middle.deletePreviousChar();
    }
  });
  const auto beginEnds = timed(20, [&](int round) {
    QTextCursor start(view.document());
    if (round % 2 == 0) {
      start.insertText(QStringLiteral("c "));
    } else {
      start.setPosition(2, QTextCursor::KeepAnchor);
      start.removeSelectedText();
    }
  });
  std::printf("one keystroke, highlighting included: in line 8,000 median %.3f ms, slowest "
              "%.3f ms; ending the begin section median %.3f ms, slowest %.3f ms\n",
              line.first, line.second, beginEnds.first, beginEnds.second);
}

} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QTemporaryDir folder;
  IniFile settings(folder.filePath(QStringLiteral("zavevuve.ini")));
  QtMessagePort messages;
  QtDialogPort dialogs;
  const EditServices services{settings, messages, dialogs};
  // "typing" measures only the typing without wrap, plain and in colours,
  // in turn, for a profiler or for side-by-side runs.
  if (argc > 1 && QByteArray(argv[1]) == "typing") {
    for (int run = 0; run < 3; ++run) {
      measureTyping(services, false, false);
      measureTyping(services, false, true);
      measureTyping(services, false, false, Painting::Updates);
      measureTyping(services, false, true, Painting::Updates);
    }
    return 0;
  }
  measureOpen(services);
  measureTyping(services, false, false);
  measureTyping(services, true, false);
  measureTyping(services, false, true);
  measureTyping(services, true, true);
  measureTyping(services, false, false, Painting::Updates);
  measureTyping(services, false, true, Painting::Updates);
  measureHighlighting(services);
  return 0;
}
