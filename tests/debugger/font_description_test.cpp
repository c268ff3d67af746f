// Font descriptions: what is read from a section and the QFont made of it.
#include "editor/font_description.h"
#include "platform/ini_file.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTest>

// Writes small font sections to a settings file and checks the description read from them, then
// converts descriptions to QFont and back. The height decides most cases: 0 means no font, a
// negative value gives the pixel size and a positive one the height of the whole cell. The rows of
// the reading test share one temporary folder and rewrite the same file.
class FontDescriptionTest : public QObject {
  Q_OBJECT
  QTemporaryDir folder;

private Q_SLOTS:
  void readsASection_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("weight");
    QTest::addColumn<QString>("face");
    QTest::newRow("missing") << QByteArray() << 0 << 0 << "System";
    QTest::newRow("height 0 reads nothing else")
        << QByteArray("Height=0\nWeight=700\nFaceName=Serif\n") << 0 << 0 << "System";
    // Key names are matched without regard to case.
    QTest::newRow("a font") << QByteArray("height=-12\nWEIGHT=700\nFaceName=Serif\n") << -12 << 700
                            << "Serif";
    QTest::newRow("no face name") << QByteArray("Height=14\n") << 14 << 0 << "System";
  }
  void readsASection() {
    QFETCH(QByteArray, section);
    QFETCH(int, height);
    QFETCH(int, weight);
    QFETCH(QString, face);
    const QString path = folder.filePath(QStringLiteral("fonts.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Opening for writing empties the file, so no row sees the keys of the one before. Closing it
    // flushes the text before it is read.
    file.write("[InputFont]\n" + section);
    file.close();
    const FontDescription font = FontDescription::read(IniFile(path), QStringLiteral("InputFont"));
    QCOMPARE(font.height, height);
    QCOMPARE(font.weight, weight);
    QCOMPARE(font.faceName, face);
  }

  void makesAQFont() {
    FontDescription font;
    font.height = -20;
    font.weight = 600;
    font.italic = true;
    font.underline = true;
    font.pitchAndFamily = 0x12; // variable pitch, roman
    font.faceName = QStringLiteral("Serif");
    const QFont made = font.toFont();
    QCOMPARE(made.pixelSize(), 20);
    QCOMPARE(made.weight(), QFont::DemiBold);
    QVERIFY(made.italic());
    QVERIFY(made.underline());
    QCOMPARE(made.styleHint(), QFont::Serif);
    QCOMPARE(made.family(), QStringLiteral("Serif"));
  }

  void systemMeansTheFixedSystemFont_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("face");
    // With height 0 the face name is ignored, even though Serif is given.
    QTest::newRow("no font") << 0 << "Serif";
    QTest::newRow("System") << -15 << "System";
    QTest::newRow("empty face") << -15 << "";
  }
  void systemMeansTheFixedSystemFont() {
    QFETCH(int, height);
    QFETCH(QString, face);
    FontDescription font;
    font.height = height;
    font.faceName = face;
    QCOMPARE(font.toFont().family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
  }

  void positiveHeightIsTheCellHeight() {
    FontDescription font;
    font.height = 30;
    font.faceName = QStringLiteral("Serif");
    const int cell = QFontMetrics(font.toFont()).height();
    // The font is chosen by whole pixels, so its measured height may miss 30 by up to 2.
    QVERIFY2(qAbs(cell - 30) <= 2, qPrintable(QString::number(cell)));
  }

  void fromFontKeepsTheCharacterSet() {
    QFont font(QStringLiteral("Serif"));
    font.setPixelSize(17);
    font.setWeight(QFont::Bold);
    font.setStyleHint(QFont::Serif);
    // A QFont holds no character set, so the value is passed in separately and must come through
    // unchanged.
    const FontDescription description = FontDescription::fromFont(font, 161);
    QCOMPARE(description.height, -17);
    QCOMPARE(description.weight, 700);
    QCOMPARE(description.charSet, 161);
    // The mask keeps the family bits and leaves the pitch bits out of the check.
    QCOMPARE(description.pitchAndFamily & 0xF0, 0x10);
    QCOMPARE(description.faceName, QStringLiteral("Serif"));
    QCOMPARE(description.toFont().pixelSize(), 17);
  }
};

QTEST_MAIN(FontDescriptionTest)
#include "font_description_test.moc"
