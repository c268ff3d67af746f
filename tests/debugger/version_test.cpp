// One version wherever a user reads it: the About box, zavevuve --version
// and velora --version all name the project's version; the About box is
// wide enough for its caption.
#include "windows/about_dialog.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// The version in project() of the top CMakeLists.txt.
QString projectVersion() {
  QFile file(QStringLiteral(ZAVEVUVE_SOURCE_DIR "/CMakeLists.txt"));
  if (!file.open(QIODevice::ReadOnly)) {
    return QString();
  }
  const QRegularExpression project(QStringLiteral("project\\(velora VERSION ([0-9.]+)"));
  return project.match(QString::fromUtf8(file.readAll())).captured(1);
}

} // namespace

class VersionTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void aboutBoxNamesTheVersion() {
    const QString version = projectVersion();
    QVERIFY(!version.isEmpty());
    AboutDialog dialog;
    QStringList lines;
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
      lines << label->text();
    }
    QCOMPARE(lines, (QStringList{"Velora Debugger", "ZavEvuve App", "Version " + version}));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About ZavEvuve"));
    QVERIFY(dialog.minimumWidth() >=
            dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) + 120);
  }

  void programsNameTheVersion_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("name");
    QTest::newRow("zavevuve") << QStringLiteral(ZAVEVUVE_PROGRAM) << "zavevuve";
    QTest::newRow("velora") << QStringLiteral(VELORA_TOOL) << "velora";
  }
  void programsNameTheVersion() {
    QFETCH(QString, program);
    QFETCH(QString, name);
    QProcess process;
    process.start(program, {QStringLiteral("--version")});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
             name + u' ' + projectVersion() + u'\n');
  }
};

QTEST_MAIN(VersionTest)
#include "version_test.moc"
