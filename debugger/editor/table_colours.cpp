/*
 * Builds the text formats for the token kinds from a fixed table holding a light and a dark colour
 * for each entry. forPalette() picks one column by the palette's base colour, fills the format
 * array indexed by token kind, then adds the error underline and the begin section's background.
 * The result is a plain value with no tie to the palette, so a changed palette needs a new call.
 */
#include "editor/table_colours.h"

#include <QFont>

namespace {

// `kind` selects the slot in the format array, so the entries need not follow the enum's order.
struct Style {
  TokenClass kind;
  QRgb light;
  QRgb dark;
  bool bold = false;
  bool italic = false;
};

// 0 leaves the text in the palette's own colour.
constexpr Style kStyles[] = {
    {TokenClass::Comment, 0x707070, 0x8c8c8c, false, true},
    {TokenClass::String, 0xa31515, 0xce9178},
    {TokenClass::Number, 0x098658, 0xb5cea8},
    {TokenClass::Wedge, 0xc7254e, 0xf07178, true},
    {TokenClass::Keyword, 0x7f0055, 0xcc7832, true},
    {TokenClass::Begin, 0x8b4513, 0xe5a05a, true},
    {TokenClass::GroupHeader, 0x00627a, 0x4ec9b0, true},
    {TokenClass::StoreName, 0x795e26, 0xdcdcaa},
    {TokenClass::SwitchName, 0x0b6e99, 0x9cdcfe},
    {TokenClass::GroupName, 0x00627a, 0x4ec9b0},
    {TokenClass::DefineName, 0x6f42c1, 0xc586c0},
    {TokenClass::Unknown, 0, 0},
    {TokenClass::Stranded, 0, 0},
    {TokenClass::NotCompiled, 0x909090, 0x6e6e6e, false, true},
};

// One style for every kind of token.
static_assert(std::size(kStyles) == kTokenClassCount);

} // namespace

bool TableColours::isDark(const QPalette &palette) {
  // Lightness runs from 0 to 255: a base of 127 counts as dark, 128 as light.
  return palette.color(QPalette::Base).lightness() < 128;
}

TableColours TableColours::forPalette(const QPalette &palette) {
  TableColours colours;
  colours.dark_ = isDark(palette);
  for (const Style &style : kStyles) {
    QTextCharFormat &format = colours.formats_[static_cast<std::size_t>(style.kind)];
    const QRgb rgb = colours.dark_ ? style.dark : style.light;
    // Without a foreground set, the text keeps the colour of whatever palette it is drawn with.
    if (rgb != 0) {
      format.setForeground(QColor::fromRgb(rgb));
    }
    if (style.bold) {
      format.setFontWeight(QFont::Bold);
    }
    format.setFontItalic(style.italic);
  }
  // What the compiler will refuse: a wavy red line under it.
  for (TokenClass kind : {TokenClass::Unknown, TokenClass::Stranded}) {
    // Taken by reference to add to the format filled above; a copy would lose the underline.
    QTextCharFormat &format = colours.formats_[static_cast<std::size_t>(kind)];
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(colours.dark_ ? QColor(0xf4, 0x47, 0x47) : QColor(0xd0, 0, 0));
  }
  colours.beginBackground_ = colours.dark_ ? QColor(0x3a, 0x33, 0x20) : QColor(0xff, 0xf5, 0xdc);
  return colours;
}
