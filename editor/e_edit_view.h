/*
 * Puts a fixed name, a reference to shared services and a font description on top of the plain
 * edit view, whose byte and caret methods it inherits unchanged.
 */
#pragma once
#include "edit_services.h"
#include "font_description.h"
#include "l_edit_view.h"
class CEEditView : public CLEditView {
  Q_OBJECT
public:
  CEEditView(const QString &viewName, EditServices &services, QWidget *parent = nullptr)
      : CLEditView(parent), name_(viewName), services_(services) {}
  const QString &viewName() const { return name_; }
  bool wordWrap() const { return false; }
  bool hasPrinterFont() const { return false; }
  void onToggleWordWrap() {}
  void onSetTabStops() {}
  void onSetPrinterFont() {}
  void onMirrorDisplayFont() {}
  void setDisplayFont(const FontDescription &d) { font_ = d; }
  FontDescription displayFont() const { return font_; }

private:
  QString name_;
  /* Held by reference, so it must outlive the view. */
  EditServices &services_;
  FontDescription font_;
};
