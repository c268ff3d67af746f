// The edit views: fonts, tab stops and word wrap read from the settings
// file and written back only where they changed; their commands and
// messages; the plain-text clipboard; line geometry; read-only keys.
#include "editor/edit_view.h"
#include "editor/tab_stops_dialog.h"
#include "scripted_dialog_port.h"
#include "scripted_message_port.h"
#include "test_files.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <memory>

namespace {

// Answers the Set Tab Stops dialog with a value and OK.
std::function<int(QDialog &)> enterTabStops(const QString &value) {
  // The value is captured by copy, since the answer runs later, when the dialog opens. The
  // dialog's own result is returned, so a value that accept() refuses is not reported as accepted.
  return [value](QDialog &dialog) {
    auto &tabs = dynamic_cast<TabStopsDialog &>(dialog);
    tabs.tabStopsEdit()->setText(value);
    tabs.accept();
    return tabs.result();
  };
}

// A printer font for the view named VelTable, whose name begins the section's name. The height is
// in printer units: 50 of them are 10 pixels where the printer has five times the screen's
// resolution.
const QByteArray printFont16 = "[VelTablePrintFont]\nHeight=-50\nWeight=700\nFaceName=Serif\n";

} // namespace

// The tests of EditView run it over an ini file in a temporary folder and play the user through
// two scripted ports: answers are queued before a command, and the messages and requests it caused
// are checked afterwards. A view saves its settings when it is destroyed, so a test of the file
// resets the view first. The tests of plain line handling use a bare FileTextEdit and need no
// settings.
class EditViewTest : public QObject {
  Q_OBJECT
  QTemporaryDir folder;
  // Null until openSettings has run; makeView dereferences it, so openSettings has to come first.
  std::unique_ptr<IniFile> settings;
  ScriptedMessagePort messages;
  ScriptedDialogPort dialogs;

  QString path() const { return folder.filePath(QStringLiteral("zavevuve.ini")); }
  // Removes what the previous test left before writing. Empty text leaves no file at all, which is
  // what lets a test check that closing a view created none.
  void openSettings(const QByteArray &text) {
    QFile::remove(path());
    if (!text.isEmpty()) {
      writeText(path(), text);
    }
    settings = std::make_unique<IniFile>(path());
  }
  // The name picks the view's font sections: "VelTable" goes with [VelTableFont] and
  // [VelTablePrintFont], "Input" with [InputFont].
  std::unique_ptr<EditView> makeView(const QString &name = QStringLiteral("VelTable")) {
    return std::make_unique<EditView>(name, EditServices{*settings, messages, dialogs});
  }

private Q_SLOTS:
  // Qt Test calls this before each test function and each data row. The ports live as long as the
  // test object, so answers left in a queue or old messages would otherwise reach the next test.
  void init() {
    messages.clear();
    dialogs.dialogs.clear();
    dialogs.fonts.clear();
    dialogs.fontRequests.clear();
    dialogs.dialogTitles.clear();
  }

  void freshSettingsGiveTheSystemFontAndWriteNothing() {
    openSettings({});
    auto view = makeView();
    const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QCOMPARE(view->font().family(), system.family());
    QVERIFY(view->displayFont().isEmpty());
    QCOMPARE(view->tabStops(), 32);
    // Tab stops are kept in quarters of the average character width, so 32 means eight characters;
    // adding 2 before dividing by 4 rounds to the nearest pixel. With a width of 7 that is (224 +
    // 2) / 4 = 56.
    QCOMPARE(view->tabWidth(), (view->averageCharWidth() * 32 + 2) / 4);
    QCOMPARE(view->tabStopDistance(), qreal(view->tabWidth()));
    QVERIFY(!view->wordWrap());
    QCOMPARE(view->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(!view->hasPrinterFont());
    // Destroying the view is the moment it would write, so the file is looked for only after this.
    view.reset();
    QVERIFY(!QFile::exists(path()));
  }

  void readsItsSettings() {
    openSettings("[Settings]\nTabStops=16\nWordWrap=1\n[InputFont]\nHeight=-20\nWeight=700\n"
                 "Italic=1\nCharSet=161\nFaceName=Serif\n" +
                 printFont16);
    auto view = makeView(QStringLiteral("Input"));
    QCOMPARE(view->tabStops(), 16);
    QVERIFY(view->wordWrap());
    QCOMPARE(view->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // A negative height is a size in pixels without its sign: -20 gives 20.
    QCOMPARE(view->font().pixelSize(), 20);
    QVERIFY(view->font().bold());
    QCOMPARE(view->displayFont().charSet, 161);
    QVERIFY(!view->hasPrinterFont()); // that printer font belongs to another view
  }

  // Each action on a view of "VelTable" and what closing it adds to or
  // changes in the settings file.
  void closingWritesOnlyWhatChanged_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("after");
    // The dialog takes characters while the file keeps quarters of one: 4 is stored as 16.
    QTest::newRow("tab stops of 4 characters")
        << QByteArray() << "tabs 4" << QByteArray("[Settings]\nTabStops=16\n");
    QTest::newRow("tab stops set to what they were")
        << QByteArray("[Settings]\nTabStops=16\n") << "tabs 4"
        << QByteArray("[Settings]\nTabStops=16\n");
    QTest::newRow("word wrap on") << QByteArray() << "wrap"
                                  << QByteArray("[Settings]\nWordWrap=1\n");
    // Two toggles end at the value that was loaded, so nothing is written, although commands were
    // run.
    QTest::newRow("word wrap on and off") << QByteArray() << "wrap wrap" << QByteArray();
    // Having no printer font of its own is stored as a height of 0; the weight and face name stay
    // in the file.
    QTest::newRow("mirror after a printer font")
        << printFont16 << "mirror"
        << QByteArray("[VelTablePrintFont]\nHeight=0\nWeight=700\nFaceName=Serif\n");
    QTest::newRow("mirror without a printer font") << QByteArray() << "mirror" << QByteArray();
    QTest::newRow("a display font")
        << QByteArray() << "font"
        << QByteArray("[VelTableFont]\nHeight=-18\nWeight=700\nItalic=1\nFaceName=Serif\n");
    QTest::newRow("one key of a display font")
        << QByteArray("[VelTableFont]\nHeight=-18\nWeight=400\nItalic=1\nFaceName=Serif\n")
        << "font"
        << QByteArray("[VelTableFont]\nHeight=-18\nWeight=700\nItalic=1\nFaceName=Serif\n");
    QTest::newRow("the system font again")
        << QByteArray("[VelTableFont]\nHeight=-18\nWeight=400\nFaceName=Serif\n") << "system"
        << QByteArray("[VelTableFont]\nHeight=0\nWeight=400\nFaceName=Serif\n");
  }
  void closingWritesOnlyWhatChanged() {
    QFETCH(QByteArray, before);
    QFETCH(QString, action);
    QFETCH(QByteArray, after);
    openSettings(before);
    auto view = makeView();
    // Steps are parted by spaces. The "4" of "tabs 4" matches no branch and is passed over; the
    // value typed is set in the tabs branch.
    for (const QString &step : action.split(u' ')) {
      if (step == u"tabs") {
        // Queued first, because the dialog opens and is answered while onSetTabStops is still
        // running.
        dialogs.dialogs.push_back(enterTabStops(QStringLiteral("4")));
        view->onSetTabStops();
      } else if (step == u"wrap") {
        view->onToggleWordWrap();
      } else if (step == u"mirror") {
        view->onMirrorDisplayFont();
        QVERIFY(!view->hasPrinterFont());
      } else if (step == u"font") {
        FontDescription font;
        font.height = -18;
        font.weight = 700;
        font.italic = true;
        font.faceName = QStringLiteral("Serif");
        view->setDisplayFont(font);
      } else if (step == u"system") {
        view->setDisplayFont(FontDescription());
      }
    }
    view.reset();
    // The whole file is compared, so a key or section written without need fails as well.
    QCOMPARE(fileText(path()), after);
  }

  void setTabStopsRefusesOutOfRange_data() {
    QTest::addColumn<QString>("refused");
    QTest::newRow("0") << "0";
    QTest::newRow("17") << "17";
    QTest::newRow("not a number") << "four";
    QTest::newRow("empty") << "";
  }
  void setTabStopsRefusesOutOfRange() {
    QFETCH(QString, refused);
    openSettings({});
    auto view = makeView();
    int shownValue = 0;
    bool stayedOpen = false;
    // One answer makes both tries: the refused text, which must leave the dialog open, then 2, so
    // that the command ends with an accepted value. The locals are captured by reference, which
    // holds because the answer runs inside onSetTabStops.
    dialogs.dialogs.push_back([&](QDialog &dialog) {
      auto &tabs = dynamic_cast<TabStopsDialog &>(dialog);
      shownValue = tabs.tabStopsEdit()->text().toInt();
      int finished = 0;
      // result() alone cannot tell an open dialog from a cancelled one, as it is Rejected for
      // both; counting the finished signal shows that it did not close.
      connect(&tabs, &QDialog::finished, [&] { ++finished; });
      tabs.tabStopsEdit()->setText(refused);
      tabs.accept();
      stayedOpen = finished == 0 && tabs.result() != QDialog::Accepted;
      return enterTabStops(QStringLiteral("2"))(dialog);
    });
    view->onSetTabStops();
    // The dialog shows characters: 32 / 4 = 8. The 8 expected of the view further down is a
    // different one, the 2 entered times 4.
    QCOMPARE(shownValue, 8);
    QVERIFY(stayedOpen);
    QCOMPARE(dialogs.dialogTitles, QStringList{"Set Tab Stops"});
    QCOMPARE(messages.texts(), QStringList{"Please enter an integer between 1 and 16."});
    QCOMPARE(view->tabStops(), 8);
    QCOMPARE(view->tabWidth(), (view->averageCharWidth() * 8 + 2) / 4);
  }

  void cancelledTabStopsChangeNothing() {
    openSettings({});
    auto view = makeView();
    view->onSetTabStops(); // nothing queued: the dialog is cancelled
    QCOMPARE(view->tabStops(), 32);
  }

  void printerFontNeedsAPrinter() {
    if (!QPrinterInfo::defaultPrinter().isNull()) {
      QSKIP("this machine has a default printer");
    }
    openSettings(printFont16);
    auto view = makeView();
    view->onSetPrinterFont();
    QCOMPARE(messages.texts(), QStringList{"Cannot get printer device defaults."});
    QCOMPARE(messages.shown[0].caption, QStringLiteral("Velora Debugger"));
    QVERIFY(messages.shown[0].beep);
    // The refusal comes before the font dialog is asked for, and the stored font keeps its height.
    QVERIFY(dialogs.fontRequests.empty());
    QCOMPARE(view->printerFont().height, -50);
  }

  // The font dialog sees the printer font in screen units; the choice is
  // kept in printer units.
  void printerFontConvertsUnits() {
    openSettings(printFont16);
    auto view = makeView();
    const int screenDpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    QFont chosen(QStringLiteral("Serif"));
    chosen.setPixelSize(20);
    dialogs.fonts.push_back(chosen);
    // The argument is the printer's resolution. Five times the screen's gives a factor of 5 on
    // whatever screen the test runs: the stored -50 is offered as 10 pixels, and the 20 chosen is
    // stored as -100.
    QVERIFY(view->choosePrinterFont(screenDpi * 5));
    QCOMPARE(dialogs.fontRequests.at(0).pixelSize(), 10); // 50 printer units / 5
    QCOMPARE(view->printerFont().height, -100);
    QVERIFY(view->hasPrinterFont());
    QVERIFY(!view->choosePrinterFont(screenDpi)); // cancelled
    QCOMPARE(view->printerFont().height, -100);
  }

  void copyPutsPlainTextOnly() {
    openSettings({});
    auto view = makeView();
    // A bold font gives the view some formatting that a rich-text copy could carry along.
    FontDescription bold;
    bold.height = -16;
    bold.weight = 700;
    view->setDisplayFont(bold);
    view->setPlainText(QStringLiteral("a > b\n\tc"));
    view->selectAll();
    view->copy();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // The whole list is compared, so any further format, such as HTML, fails.
    QCOMPARE(data->formats(), QStringList{"text/plain"});
    QCOMPARE(data->text(), QStringLiteral("a > b\n\tc"));
  }

  void pasteInsertsPlainText_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text"); // null: the clipboard holds HTML only
    QTest::addColumn<QString>("pasted");
    QTest::newRow("HTML only") << "<b>bold</b> <i>text</i>" << QString() << "bold text";
    QTest::newRow("HTML and text") << "<b>bold</b>"
                                   << "plain"
                                   << "plain";
  }
  void pasteInsertsPlainText() {
    QFETCH(QString, html);
    QFETCH(QString, text);
    QFETCH(QString, pasted);
    openSettings({});
    auto view = makeView();
    // Not deleted here: the clipboard takes ownership in setMimeData.
    auto *data = new QMimeData;
    data->setHtml(html);
    // Null, not empty, marks the row with HTML only; even an empty text would add a plain-text
    // format to the clipboard.
    if (!text.isNull()) {
      data->setText(text);
    }
    QGuiApplication::clipboard()->setMimeData(data);
    view->paste();
    QCOMPARE(view->viewText(), pasted);
    QTextCursor first(view->document());
    // A cursor reports the format of the character before it, so position 1 reads the first pasted
    // letter.
    first.setPosition(1);
    QVERIFY(!first.charFormat().hasProperty(QTextFormat::FontWeight)); // no bold came along
  }

  void readOnlyStillMovesTheCaretByKeys() {
    openSettings({});
    auto view = makeView();
    view->setPlainText(QStringLiteral("one\ntwo\nthree"));
    view->setReadOnly(true);
    QTest::keyClick(view.get(), Qt::Key_Down);
    QTest::keyClick(view.get(), Qt::Key_Down);
    QCOMPARE(view->caretLine(), 3);
    QTest::keyClick(view.get(), Qt::Key_X);
    QCOMPARE(view->viewText(), QStringLiteral("one\ntwo\nthree"));
  }

  // A line goes together with the break after it. The last line has none and takes the break
  // before it, so no empty line stays behind. Numbers outside 1 to 3 change nothing.
  void deleteLineTakesItsBreak_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("after");
    QTest::newRow("first") << 1 << "b\nc";
    QTest::newRow("middle") << 2 << "a\nc";
    QTest::newRow("last") << 3 << "a\nb";
    QTest::newRow("beyond the end") << 4 << "a\nb\nc";
    QTest::newRow("zero") << 0 << "a\nb\nc";
  }
  void deleteLineTakesItsBreak() {
    QFETCH(int, line);
    QFETCH(QString, after);
    FileTextEdit view;
    view.setPlainText(QStringLiteral("a\nb\nc"));
    view.deleteLine(line);
    QCOMPARE(view.viewText(), after);
  }

  void lineAtPointCountsFromTheFirstVisibleLine() {
    FileTextEdit view;
    view.resize(300, 200);
    QStringList lines;
    for (int i = 1; i <= 100; ++i) {
      lines.append(QString::number(i));
    }
    view.setPlainText(lines.join(u'\n'));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const auto middleOf = [&](int line) { // viewport y of a line's middle
      return view.cursorRect(QTextCursor(view.document()->findBlockByNumber(line - 1)))
          .center()
          .y();
    };
    // Kept as a plain height in the viewport: after scrolling, the same y must give the line that
    // has moved there.
    const int topLine = middleOf(1);
    QCOMPARE(view.lineAtPoint(topLine), 1);
    QCOMPARE(view.lineAtPoint(middleOf(3)), 3);
    view.verticalScrollBar()->setValue(10); // line 11 on top
    QCOMPARE(view.lineAtPoint(topLine), 11);

    view.setPlainText(QStringLiteral("x\ny"));
    QCOMPARE(view.lineAtPoint(middleOf(2) + 2 * view.lineHeight()), 4); // below the text
  }

  void caretLineIsTheSelectionStart() {
    FileTextEdit view;
    view.setPlainText(QStringLiteral("a\nb\nc"));
    QTextCursor cursor = view.textCursor();
    // Positions count the breaks too: a is at 0, b at 2 and c at 4.
    cursor.setPosition(4);
    cursor.setPosition(2, QTextCursor::KeepAnchor); // selected backwards from line 3 to 2
    view.setTextCursor(cursor);
    QCOMPARE(view.caretLine(), 2);
  }
};

QTEST_MAIN(EditViewTest)
#include "edit_view_test.moc"
