// The edit view's settings (fonts, tab stops, word wrap) and its font,
// tab and wrap commands.
#include "editor/edit_view.h"

#include "editor/tab_stops_dialog.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <cmath>

namespace {

const QString settingsSection = QStringLiteral("Settings");
const QString tabStopsKey = QStringLiteral("TabStops");
const QString wordWrapKey = QStringLiteral("WordWrap");
// In quarter characters, so 32 is a tab stop every 8 characters.
constexpr int defaultTabStops = 32;

double screenDpiY() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInchY() : 96.0;
}

// Converts a height between resolutions and keeps its sign: -13 at 96 dpi becomes -81 at 600 dpi
// (-81.25 rounded). A small height can round to 0 when `to` is lower than `from`.
int scaleHeight(int height, double from, double to) {
  return static_cast<int>(std::lround(height * to / from));
}

} // namespace

EditView::EditView(const QString &viewName, EditServices services, QWidget *parent)
    : FileTextEdit(parent), viewName_(viewName), services_(services) {
  // The values read here stay in the Loaded members as the baseline that writeSettings compares
  // with.
  const IniFile &ini = services_.settings;
  displayFontLoaded_ = FontDescription::read(ini, displayFontSection(viewName_));
  printerFontLoaded_ = FontDescription::read(ini, printerFontSection(viewName_));
  printerFont_ = printerFontLoaded_;
  tabStopsLoaded_ = ini.readInt(settingsSection, tabStopsKey, defaultTabStops);
  wordWrapLoaded_ = ini.readInt(settingsSection, wordWrapKey, 0) != 0;
  setTabStopQuarters(tabStopsLoaded_);
  setDisplayFont(displayFontLoaded_);
  setWordWrap(wordWrapLoaded_);
}

// The settings file is written here, so it must outlive every view.
EditView::~EditView() { writeSettings(); }

void EditView::setDisplayFont(const FontDescription &font) {
  displayFont_ = font;
  setFont(font.toFont()); // the font change sets the tab width again
}

void EditView::setWordWrap(bool on) {
  wordWrap_ = on;
  setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void EditView::setTabStops(int quarters) { setTabStopQuarters(quarters); }

void EditView::onToggleWordWrap() { setWordWrap(!wordWrap_); }

void EditView::onSetTabStops() {
  // The dialog works in whole characters, so a stored 30 is offered as 7, and accepting that
  // stores 28.
  TabStopsDialog dialog(tabStops() / 4, services_.messages, this);
  if (services_.dialogs.run(dialog) == QDialog::Accepted) {
    setTabStops(dialog.characters() * 4);
  }
}

void EditView::onSetPrinterFont() {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    showMessage(QStringLiteral("Cannot get printer device defaults."));
    return;
  }
  // The printer is created only to learn its resolution; nothing is printed.
  QPrinter printer(info, QPrinter::HighResolution);
  if (!printer.isValid() || printer.resolution() <= 0) {
    showMessage(QStringLiteral("Cannot get printer device context."));
    return;
  }
  choosePrinterFont(printer.resolution());
}

bool EditView::choosePrinterFont(int printerDpi) {
  const double screen = screenDpiY();
  // Without a printer font the dialog starts from the display font, which is already in screen
  // units and so is not scaled.
  FontDescription initial = hasPrinterFont() ? printerFont_ : displayFont_;
  if (hasPrinterFont()) {
    initial.height = scaleHeight(initial.height, printerDpi, screen);
  }
  const std::optional<QFont> chosen =
      services_.dialogs.chooseFont(initial.toFont(), QStringLiteral("Font"), this);
  if (!chosen) {
    return false;
  }
  // The character set is carried over from the previous printer font, since the QFont is passed
  // without one.
  FontDescription font = FontDescription::fromFont(*chosen, printerFont_.charSet);
  font.height = scaleHeight(font.height, screen, printerDpi);
  // Height 0 is what onMirrorDisplayFont sets to give up the printer font, so a rounded 0 must not
  // be stored for a font the user chose.
  if (font.height == 0) {
    font.height = -1; // a font too small to scale is still a font
  }
  printerFont_ = font;
  return true;
}

void EditView::onMirrorDisplayFont() {
  if (hasPrinterFont()) {
    // Only the height is cleared; the other fields stay in the description.
    printerFont_.height = 0;
  }
}

void EditView::writeSettings() {
  IniFile &ini = services_.settings;
  // A default that was never changed is not written, so its key stays absent. Moving the baseline
  // after each write keeps a second call from writing the same value again.
  if (tabStops() != tabStopsLoaded_) {
    ini.writeInt(settingsSection, tabStopsKey, tabStops());
    tabStopsLoaded_ = tabStops();
  }
  if (wordWrap_ != wordWrapLoaded_) {
    ini.writeInt(settingsSection, wordWrapKey, wordWrap_ ? 1 : 0);
    wordWrapLoaded_ = wordWrap_;
  }
  displayFont_.writeChanges(ini, displayFontSection(viewName_), displayFontLoaded_);
  displayFontLoaded_ = displayFont_;
  printerFont_.writeChanges(ini, printerFontSection(viewName_), printerFontLoaded_);
  printerFontLoaded_ = printerFont_;
}

void EditView::showMessage(const QString &text) {
  services_.messages.show(MessageRequest{QStringLiteral("Velora Debugger"), text,
                                         MessageIcon::Warning, MessageButtons::Ok, nullptr, true});
}
