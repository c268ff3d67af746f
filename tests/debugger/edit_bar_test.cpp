// The toolbar's button images: the desktop's icon theme first, the drawn
// or standard pictures where the theme has none, and the grey set.
#include "windows/edit_bar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

// Checks which picture editBarIcon gives a command, against a throwaway icon theme that holds
// three red images. initTestCase writes that theme and makes it the current one before the tests
// run. The tests then tell a theme picture from a drawn or standard one by the icon's name and the
// colour of its centre.
Q_DECLARE_METATYPE(CommandId)

class EditBarTest : public QObject {
  Q_OBJECT

private:
  // A member, so that the folder lasts as long as the tests: Qt reads a theme's image files when
  // an icon is drawn, not when the theme is named.
  QTemporaryDir themes_;

  // A theme of 24-pixel action icons, each a plain red square.
  void writeTheme(const QStringList &icons) {
    QDir root(themes_.path());
    root.mkpath(QStringLiteral("fixture/24x24/actions"));
    QFile index(root.filePath(QStringLiteral("fixture/index.theme")));
    QVERIFY(index.open(QIODevice::WriteOnly));
    // Qt finds the images through this index: without the Directories entry and its section the
    // PNG files would be ignored.
    index.write("[Icon Theme]\nName=fixture\nDirectories=24x24/actions\n\n"
                "[24x24/actions]\nSize=24\nType=Fixed\n");
    index.close();
    QImage red(24, 24, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0));
    for (const QString &name : icons) {
      QVERIFY(red.save(root.filePath(QStringLiteral("fixture/24x24/actions/%1.png").arg(name))));
    }
  }

  static QColor middlePixel(const QIcon &icon) {
    return icon.pixmap(24, 24).toImage().pixelColor(12, 12);
  }

private Q_SLOTS:
  void initTestCase() {
    writeTheme({QStringLiteral("document-new"), QStringLiteral("media-playback-start"),
                QStringLiteral("process-stop")});
    QIcon::setThemeSearchPaths({themes_.path()});
    QIcon::setFallbackThemeName(QStringLiteral("fixture"));
    QIcon::setThemeName(QStringLiteral("fixture"));
  }

  void takesTheThemesPictureWhereItHasOne_data() {
    QTest::addColumn<CommandId>("command");
    QTest::addColumn<QString>("themeName"); // empty: not the theme's picture
    QTest::newRow("New, in the theme") << CommandId::NewVelTable << "document-new";
    QTest::newRow("Go, in the theme") << CommandId::Go << "media-playback-start";
    QTest::newRow("Abort, in the theme") << CommandId::AbortProcessing << "process-stop";
    QTest::newRow("Cut, not in the theme: drawn") << CommandId::Cut << "";
    QTest::newRow("Save, not in the theme: the style's") << CommandId::Save << "";
    QTest::newRow("Toggle Breakpoint, no freedesktop name") << CommandId::ToggleBreakpoint << "";
  }
  void takesTheThemesPictureWhereItHasOne() {
    QFETCH(CommandId, command);
    QFETCH(QString, themeName);
    const QIcon icon = editBarIcon(command, true, *QApplication::style());
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.name(), themeName);
    // Checked in both directions: a theme row must be red in the middle, and a row with an empty
    // name must not be.
    QCOMPARE(middlePixel(icon) == QColor(255, 0, 0), !themeName.isEmpty());
  }

  void theGreySetGreysTheThemesPictureToo() {
    const QColor grey =
        middlePixel(editBarIcon(CommandId::NewVelTable, false, *QApplication::style()));
    // Equal channels alone would also hold for black, hence the test above zero; an ungreyed red
    // would be 255, 0, 0 and fail the next line.
    QVERIFY(grey.red() > 0);
    QCOMPARE(grey.green(), grey.red());
    QCOMPARE(grey.blue(), grey.red());
  }
};

QTEST_MAIN(EditBarTest)
#include "edit_bar_test.moc"
