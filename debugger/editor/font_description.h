// FontDescription: a font as the settings file keeps it for an edit view
// (height, weight, italic, underline, pitch and family, character set and
// face name), read from and written back to one section, and the QFont
// made from it.
#pragma once

#include <QFont>
#include <QString>

class IniFile;

struct FontDescription {
  // Negative: the character height in pixels; positive: the cell height
  // (character plus internal leading); 0: no font of its own.
  int height = 0;
  int weight = 0; // 0 (any) or 100-900, Qt's scale
  bool italic = false;
  bool underline = false;
  int pitchAndFamily = 0; // pitch in the low two bits, family in the high nibble
  int charSet = 0;        // kept as read and written back; Qt chooses by script
  QString faceName = QStringLiteral("System");

  bool isEmpty() const { return height == 0; }
  bool operator==(const FontDescription &) const = default;

  // The description in a section ("Height" 0 or missing: empty, nothing else read).
  static FontDescription read(const IniFile &ini, const QString &section);
  // Writes "Height" when it differs from the loaded description and, for a
  // height other than 0, each other key that differs.
  void writeChanges(IniFile &ini, const QString &section, const FontDescription &loaded) const;

  // The font to show. "System" (or an empty face name, or no font of its
  // own) is the platform's fixed-width system font, so tables line up.
  QFont toFont() const;
  // The description of a font, heights as negative pixel heights; the
  // character set is not a Qt notion and is carried over as given.
  static FontDescription fromFont(const QFont &font, int keepCharSet);
};

// The section names of a view's fonts: view name + "Font" / + "PrintFont".
QString displayFontSection(const QString &viewName);
QString printerFontSection(const QString &viewName);
