// Reading, writing and converting the font descriptions of the edit views.
#include "editor/font_description.h"

#include "platform/ini_file.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace {

const QString heightKey = QStringLiteral("Height");
const QString weightKey = QStringLiteral("Weight");
const QString italicKey = QStringLiteral("Italic");
const QString underlineKey = QStringLiteral("Underline");
const QString pitchKey = QStringLiteral("PitchAndFamily");
const QString charSetKey = QStringLiteral("CharSet");
const QString faceKey = QStringLiteral("FaceName");
const QString systemFace = QStringLiteral("System");

// Pitch (low two bits) and family (high nibble) of a font description.
constexpr int fixedPitch = 1;
constexpr int variablePitch = 2;
constexpr int familyRoman = 0x10;
constexpr int familySwiss = 0x20;
constexpr int familyModern = 0x30;
constexpr int familyScript = 0x40;
constexpr int familyDecorative = 0x50;

// The family decides first and the pitch only when the family is none of the five: 0x31 gives
// Monospace through its family 0x30, 0x01 gives it through the fixed pitch, and 0x02 gives
// AnyStyle.
QFont::StyleHint styleHintOf(int pitchAndFamily) {
  switch (pitchAndFamily & 0xF0) {
  case familyRoman:
    return QFont::Serif;
  case familySwiss:
    return QFont::SansSerif;
  case familyModern:
    return QFont::Monospace;
  case familyScript:
    return QFont::Cursive;
  case familyDecorative:
    return QFont::Decorative;
  default:
    return (pitchAndFamily & 3) == fixedPitch ? QFont::Monospace : QFont::AnyStyle;
  }
}

// The reverse of styleHintOf for the family bits. Two hints share the modern family, so a
// TypeWriter font comes back as Monospace; hints without a family give 0.
int familyOf(QFont::StyleHint hint) {
  switch (hint) {
  case QFont::Serif:
    return familyRoman;
  case QFont::SansSerif:
    return familySwiss;
  case QFont::Monospace:
  case QFont::TypeWriter:
    return familyModern;
  case QFont::Cursive:
    return familyScript;
  case QFont::Decorative:
    return familyDecorative;
  default:
    return 0;
  }
}

// A cell height is the character height plus the font's internal leading:
// measure the font at that pixel size and scale so its line height fits.
int pixelSizeForCellHeight(QFont font, int cellHeight) {
  font.setPixelSize(cellHeight);
  const int measured = QFontMetrics(font).height();
  // Without a usable measurement the cell height itself serves as the pixel size, which also
  // avoids a division by zero.
  if (measured <= 0) {
    return cellHeight;
  }
  // For a cell height of 16 where the font measures 20, this gives 16 * 16 / 20 = 12.8, rounded to
  // 13. The lower bound of 1 keeps the size valid for setPixelSize.
  return std::max(1, static_cast<int>(std::lround(double(cellHeight) * cellHeight / measured)));
}

// The 96 dpi fallback applies when the application has no screen.
double screenDpiY() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInchY() : 96.0;
}

} // namespace

FontDescription FontDescription::read(const IniFile &ini, const QString &section) {
  FontDescription font;
  font.height = ini.readInt(section, heightKey, 0);
  if (font.height == 0) {
    return font;
  }
  font.weight = ini.readInt(section, weightKey, 0);
  font.italic = ini.readInt(section, italicKey, 0) != 0;
  font.underline = ini.readInt(section, underlineKey, 0) != 0;
  font.pitchAndFamily = ini.readInt(section, pitchKey, 0);
  font.charSet = ini.readInt(section, charSetKey, 0);
  font.faceName = ini.readString(section, faceKey, systemFace);
  return font;
}

// `loaded` must be the description as last read from the section. Keys that still match it are not
// written, so values that came from defaults do not appear in the file.
void FontDescription::writeChanges(IniFile &ini, const QString &section,
                                   const FontDescription &loaded) const {
  if (height != loaded.height) {
    ini.writeInt(section, heightKey, height);
  }
  // The other keys may stay as they are: read stops at a height of 0 and does not look at them.
  if (height == 0) {
    return;
  }
  // The two flags pass through here as 0 or 1, the form in which read tests them.
  const auto writeIntChange = [&](const QString &key, int now, int before) {
    if (now != before) {
      ini.writeInt(section, key, now);
    }
  };
  writeIntChange(weightKey, weight, loaded.weight);
  writeIntChange(italicKey, italic, loaded.italic);
  writeIntChange(underlineKey, underline, loaded.underline);
  writeIntChange(pitchKey, pitchAndFamily, loaded.pitchAndFamily);
  writeIntChange(charSetKey, charSet, loaded.charSet);
  if (faceName != loaded.faceName) {
    ini.writeString(section, faceKey, faceName);
  }
}

// An empty description gives the plain fixed-width system font. A "System" face with a height
// starts from that same font but still takes the size, weight and styles below.
QFont FontDescription::toFont() const {
  const bool system =
      isEmpty() || faceName.isEmpty() || faceName.compare(systemFace, Qt::CaseInsensitive) == 0;
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  if (isEmpty()) {
    return font;
  }
  if (!system) {
    // Family and hints are set before the size, because a positive height is converted by
    // measuring this very font.
    font.setFamilies({faceName});
    font.setStyleHint(styleHintOf(pitchAndFamily));
    font.setFixedPitch((pitchAndFamily & 3) == fixedPitch);
  }
  // A height of -13 means 13 pixels directly; a positive one is a cell height and is scaled by
  // measurement.
  font.setPixelSize(height < 0 ? -height : pixelSizeForCellHeight(font, height));
  // Weight 0 leaves the base font's weight alone; others are held within Qt's range of 1 to 1000.
  if (weight > 0) {
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
  }
  font.setItalic(italic);
  font.setUnderline(underline);
  return font;
}

FontDescription FontDescription::fromFont(const QFont &font, int keepCharSet) {
  FontDescription description;
  int pixels = font.pixelSize();
  // A font set in points reports a pixel size of -1, so it is converted: 10 points at 96 dpi are
  // 13.33, rounded to 13 pixels.
  if (pixels <= 0) {
    pixels = static_cast<int>(std::lround(font.pointSizeF() * screenDpiY() / 72.0));
  }
  // At least one pixel is stored, since a height of 0 would mark the description as empty.
  description.height = -std::max(1, pixels);
  description.weight = font.weight();
  description.italic = font.italic();
  description.underline = font.underline();
  // QFontInfo tells the pitch of the font actually matched on this system, whereas the QFont holds
  // only what was requested.
  const int pitch = QFontInfo(font).fixedPitch() ? fixedPitch : variablePitch;
  description.pitchAndFamily = pitch | familyOf(font.styleHint());
  description.charSet = keepCharSet;
  description.faceName = font.family();
  return description;
}

QString displayFontSection(const QString &viewName) { return viewName + QStringLiteral("Font"); }

QString printerFontSection(const QString &viewName) {
  return viewName + QStringLiteral("PrintFont");
}
