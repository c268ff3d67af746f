// EditView: the edit view with what the user sets per kind of window and
// keeps between runs: display font, printer font, tab stops and word wrap,
// read from the settings file at construction and written back at
// destruction where they changed. It carries the view's commands; the main
// window routes them here.
#pragma once

#include "editor/edit_services.h"
#include "editor/file_text_edit.h"
#include "editor/font_description.h"

class EditView : public FileTextEdit {
  Q_OBJECT
public:
  // viewName: "VelTable", "Input", "Output", "Watch", or empty; it names
  // the font sections of the settings file.
  EditView(const QString &viewName, EditServices services, QWidget *parent = nullptr);
  ~EditView() override; // writes the settings that changed

  const QString &viewName() const { return viewName_; }

  // Shows the font (the fixed-width system font for an empty description)
  // and keeps the description for saving; the tab width follows the font.
  void setDisplayFont(const FontDescription &font);
  FontDescription displayFont() const { return displayFont_; }
  FontDescription printerFont() const { return printerFont_; }
  bool hasPrinterFont() const { return !printerFont_.isEmpty(); }

  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool on);
  // Tab stops in quarter characters, kept for saving.
  void setTabStops(int quarters);
  int tabStops() const { return tabStopQuarters(); }

  // The font dialog for a printer of that vertical resolution: the printer
  // font shown in screen units, the choice kept in printer units. False
  // when the user cancelled.
  bool choosePrinterFont(int printerDpi);

  // Writes "TabStops" and "WordWrap" and the font keys that differ from
  // what was read (or last written). Called at destruction.
  void writeSettings();

  // Find, Find Next, Replace and Go To on this view are FindReplace's;
  // Print and Print Preview, with the printer font and the page header and
  // footer, ViewPrinting's; the main window routes them there, and Copy,
  // Cut and Paste to the toolbar's search box while it has the focus.

public Q_SLOTS:
  void onToggleWordWrap();
  void onSetTabStops();
  void onSetPrinterFont();
  void onMirrorDisplayFont();

private:
  void showMessage(const QString &text);

  QString viewName_;
  EditServices services_;
  FontDescription displayFont_;
  FontDescription printerFont_;
  FontDescription displayFontLoaded_;
  FontDescription printerFontLoaded_;
  int tabStopsLoaded_ = 32;
  bool wordWrap_ = false;
  bool wordWrapLoaded_ = false;
};
