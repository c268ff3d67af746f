// Printing: headers and footers made from the templates and their times,
// pages printed to PDF and read back with pdftotext, the page setup with
// its dialog and settings, and the preview's zoom levels.
#include "editor/edit_view.h"
#include "editor/page_header.h"
#include "editor/preview_dialog.h"
#include "editor/view_printing.h"
#include "platform/ini_file.h"
#include "scripted_dialog_port.h"
#include "scripted_message_port.h"
#include "test_files.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Holds a view with numbered lines and the printing objects around it, with scripted ports in
// place of message boxes and dialogs. Members are initialised in the order they are declared, and
// that order matters: settings and tablePath are built from folder, and printing is given
// pageSetup and dialogs. A test changes pageSetup.values, calls print and looks for text in the
// pages that come back.
struct Fixture {
  QTemporaryDir folder;
  IniFile settings{folder.filePath(QStringLiteral("z.ini"))};
  ScriptedMessagePort messages;
  ScriptedDialogPort dialogs;
  PageSetup pageSetup;
  ViewPrinting printing{pageSetup, dialogs, nullptr};
  std::unique_ptr<EditView> view;
  QString tablePath = folder.filePath(QStringLiteral("a.vlt"));

  explicit Fixture(int lines = 150) {
    // Nothing has written the settings file yet, so this leaves the default header and footer,
    // "File: &f" and "Page: &p", which the page tests look for.
    pageSetup.load(settings);
    view = std::make_unique<EditView>(QStringLiteral("VelTable"),
                                      EditServices{settings, messages, dialogs});
    QString text;
    for (int i = 1; i <= lines; ++i) {
      text += QStringLiteral("line %1\n").arg(i);
    }
    view->setPlainText(text);
    writeText(tablePath, "x");
  }

  // Prints to a PDF file through the scripted print dialog; the pages.
  QStringList print(const PrintedDocument &document) {
    const QString pdf = folder.filePath(QStringLiteral("out.pdf"));
    // Without this, a print that wrote nothing would leave the PDF of the call before, and its
    // pages would be read as new.
    QFile::remove(pdf);
    // Stands for the user in the print dialog: it sends the output to the PDF file, and true
    // accepts the dialog.
    dialogs.printers.push_back([pdf](QPrinter &printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      return true;
    });
    printing.print(*view, document);
    return pagesOf(pdf);
  }
  QStringList print() { return print({tablePath, QStringLiteral("a.vlt")}); }

  static QStringList pagesOf(const QString &pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000)) {
      return {};
    }
    // pdftotext ends each page with a form feed, so two pages split into three parts, the last one
    // empty. That part is removed below to make the size of the list the number of pages.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) {
      pages.removeLast();
    }
    return pages;
  }
};

// A text without a zone is read as local time. The header shows local time too, so "14:07" comes
// out the same in whichever zone the test runs.
std::time_t at(const char *dateTime) {
  return std::time_t(
      QDateTime::fromString(QString::fromLatin1(dateTime), Qt::ISODate).toSecsSinceEpoch());
}

int countOf(const QString &page, const QString &word) { return int(page.count(word)); }

} // namespace

class PrintingTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // QtTest calls this before the other tests and runs none of them if it fails, so a missing tool
  // gives one clear message instead of many empty page lists.
  void initTestCase() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
      QFAIL("pdftotext is missing: scripts/setup installs it (poppler-utils)");
    }
  }

  void headerTexts_data() {
    QTest::addColumn<QString>("pageTemplate");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("text");
    QTest::newRow("defaults: header") << "File: &f" << 3 << "File: /t/a.vlt";
    QTest::newRow("defaults: footer") << "Page: &p" << 3 << "Page: 3";
    // Only the first "&p" is replaced; the second stays in the text as it is.
    QTest::newRow("only the first &p") << "&p of &p" << 2 << "2 of &p";
    QTest::newRow("only the first &f") << "&f &f" << 1 << "/t/a.vlt &f";
    QTest::newRow("time conversions") << "%d.%m.%Y %H:%M" << 1 << "05.03.2021 14:07";
    QTest::newRow("127 characters fit")
        << QString(127, QLatin1Char('x')) << 1 << QString(127, QLatin1Char('x'));
    // A template one character over the limit gives no text at all, not one cut to 127.
    QTest::newRow("128 do not") << QString(128, QLatin1Char('x')) << 1 << QString();
    QTest::newRow("empty") << QString() << 1 << QString();
  }
  void headerTexts() {
    QFETCH(QString, pageTemplate);
    QFETCH(int, page);
    QFETCH(QString, text);
    QCOMPARE(
        pageHeaderText(pageTemplate, page, QStringLiteral("/t/a.vlt"), at("2021-03-05T14:07:00")),
        text);
  }

  void headerTimes() {
    Fixture f;
    const std::time_t fileTime = at("2020-01-02T10:00:00");
    const std::time_t now = at("2024-06-07T08:00:00");
    const QString bare = f.folder.filePath(QStringLiteral("table")); // no extension
    writeText(bare, "x");
    for (const QString &path : {f.tablePath, bare}) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.setFileTime(QDateTime::fromSecsSinceEpoch(fileTime),
                               QFileDevice::FileModificationTime));
    }
    // The first argument chooses the time: 0 is the file's, 1 the time of printing. The two fixed
    // times are years apart, so neither can pass for the other.
    QCOMPARE(pageHeaderTime(0, f.tablePath, now), fileTime);
    QCOMPARE(pageHeaderTime(0, bare, now), fileTime); // a path without a "." has its file's time
    QCOMPARE(pageHeaderTime(1, f.tablePath, now), now);
    QCOMPARE(pageHeaderTime(0, QString(), now), now); // no file: the time of printing
  }

  void threePagesWithHeadersAndFooters() {
    // How many lines a page holds depends on the fonts the machine has:
    // a text of two and a half pages, measured by a full first page.
    const int perPage = countOf(Fixture().print()[0], QStringLiteral("line "));
    QVERIFY(perPage > 2);
    // With 50 lines to a page this gives 125: two full pages and a third half full. The check
    // above keeps perPage / 2 from being 0, which would leave only two pages.
    const int lines = 2 * perPage + perPage / 2;
    Fixture f(lines);
    const QStringList pages = f.print();
    QCOMPARE(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
      QVERIFY2(pages[i].contains(QStringLiteral("File: ") + f.tablePath), qPrintable(pages[i]));
      QVERIFY(pages[i].contains(QStringLiteral("Page: %1").arg(i + 1)));
    }
    QVERIFY(pages[0].contains(QStringLiteral("line 1\n")));
    QVERIFY2(pages[2].contains(QStringLiteral("line %1").arg(lines)), qPrintable(pages[2]));
    // A new table has no path: its title stands in.
    const QStringList untitled = f.print({QString(), QStringLiteral("Untitled")});
    QVERIFY(untitled[0].contains(QStringLiteral("File: Untitled")));
  }

  void headerDateByTimeChoice() {
    Fixture f(3);
    QFile file(f.tablePath);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime(QDate(2019, 11, 23), QTime(12, 0)),
                             QFileDevice::FileModificationTime));
    // Changed after printing was built and still used by the next print, so the values are read at
    // each print and not kept from the start.
    f.pageSetup.values.header = QStringLiteral("%d.%m.%Y");
    QVERIFY(f.print()[0].contains(QStringLiteral("23.11.2019")));
    f.pageSetup.values.headerTime = 1;
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    QVERIFY(f.print()[0].contains(today));
  }

  void emptyFooterGivesTheBodyItsRoom() {
    Fixture f;
    const QStringList withFooter = f.print();
    f.pageSetup.values.footer.clear();
    const QStringList without = f.print();
    QVERIFY(!without[0].contains(QStringLiteral("Page:")));
    // Both texts run past the first page, so a higher count there means that the body grew into
    // the footer's room.
    QVERIFY(countOf(without[0], QStringLiteral("line ")) >
            countOf(withFooter[0], QStringLiteral("line ")));
  }

  void cancelledPrintDialogPrintsNothing() {
    Fixture f(3);
    // Calls printing directly, since the fixture's print would queue a printer. With nothing
    // queued the dialog counts as cancelled, and the request count of 1 shows that it was still
    // asked for.
    f.printing.print(*f.view, {f.tablePath, QStringLiteral("a.vlt")});
    QCOMPARE(f.dialogs.printerRequests, 1);
    QVERIFY(!QFile::exists(f.folder.filePath(QStringLiteral("out.pdf"))));
  }

  void pageSetupDialogAndSettings() {
    Fixture f(1);
    // The file names only the footer, so the header has to keep its default while the footer
    // changes.
    writeText(f.settings.path(), "[PageSetup]\nFooter=p &p\nFooterTime=1\n");
    f.settings.open(f.settings.path());
    f.pageSetup.load(f.settings);
    QCOMPARE(f.pageSetup.values.header, QStringLiteral("File: &f"));
    QCOMPARE(f.pageSetup.values.footer, QStringLiteral("p &p"));
    // Cancel keeps the previous values.
    f.dialogs.dialogs.push_back([](QDialog &dialog) {
      dynamic_cast<PageSetupDialog &>(dialog).headerEdit()->setText(QStringLiteral("lost"));
      return int(QDialog::Rejected);
    });
    f.printing.pageSetup();
    QCOMPARE(f.pageSetup.values.header, QStringLiteral("File: &f"));
    bool footerSystemShown = false;
    f.dialogs.dialogs.push_back([&footerSystemShown](QDialog &dialog) {
      auto &setup = dynamic_cast<PageSetupDialog &>(dialog);
      // Carried out through a reference and checked after the dialog, because QVERIFY can't be
      // used in a lambda that returns int. FooterTime=1 from the file has to appear as the
      // selected button.
      footerSystemShown = setup.footerSystemTime()->isChecked();
      setup.headerEdit()->setText(QStringLiteral("H %d"));
      setup.headerSystemTime()->setChecked(true);
      return int(QDialog::Accepted);
    });
    f.printing.pageSetup();
    QVERIFY(footerSystemShown);
    QCOMPARE(f.pageSetup.values.header, QStringLiteral("H %d"));
    QCOMPARE(f.pageSetup.values.headerTime, 1);
    f.pageSetup.saveChanges(f.settings); // only what changed is written
    // The footer's lines stay as they were, and the two changed header keys are added behind them
    // in the same section.
    QCOMPARE(fileText(f.settings.path()),
             QByteArray("[PageSetup]\nFooter=p &p\nFooterTime=1\nHeader=H %d\nHeaderTime=1\n"));
  }

  void previewZoomLevels() {
    PreviewZoom zoom;
    QList<int> levels;
    for (int i = 0; i < 4; ++i) {
      zoom.next();
      levels.append(zoom.level());
    }
    // next() goes round from level 0: 1, 2, 0, 1. zoomIn and zoomOut stop at the ends instead:
    // from 1, two steps in stay at 2, and three steps out stay at 0.
    QCOMPARE(levels, (QList<int>{1, 2, 0, 1}));
    zoom.zoomIn();
    zoom.zoomIn();
    QCOMPARE(zoom.level(), 2);
    zoom.zoomOut();
    zoom.zoomOut();
    zoom.zoomOut();
    QCOMPARE(zoom.level(), 0);

    Fixture f(3);
    int painted = 0;
    // The preview calls this whenever it needs its pages. It holds references to painted and f,
    // both declared before the dialog and so destroyed after it.
    PreviewDialog dialog(&f.printing.printer(), [&painted, &f](QPrinter *printer) {
      ++painted;
      printPages(*printer, f.printing.makeJob(*f.view, {f.tablePath, QString()}, *printer, 0));
    });
    dialog.show();
    // The preview paints from the event loop, so the view is looked at only after the first
    // painting.
    QVERIFY(QTest::qWaitFor([&painted] { return painted > 0; }));
    PreviewView *view = dialog.view();
    QCOMPARE(view->zoomMode(), QPrintPreviewWidget::FitInView);
    // A click moves like next(): from the fitted page to factor 1.0, and later from level 2 back
    // to the fitted page. zoomInStep between them gives factor 2.0.
    view->clickAt(QPoint(100, 100));
    QCOMPARE(view->zoomLevel(), 1);
    QCOMPARE(view->zoomFactor(), 1.0);
    view->zoomInStep();
    QCOMPARE(view->zoomFactor(), 2.0);
    view->clickAt(QPoint(10, 10));
    QCOMPARE(view->zoomLevel(), 0);
    QCOMPARE(view->zoomMode(), QPrintPreviewWidget::FitInView);
  }
};

QTEST_MAIN(PrintingTest)
#include "printing_test.moc"
