// MarginAccessible: what a screen reader gets of the table window's
// margin: besides its name, its description (the breakpoints, the stop
// line, the line numbers and hit counts shown) as the margin's text, so
// that it is read as the strip's content rather than as a remark on it.
#pragma once

#include <QAccessibleWidget>

class MarginAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
  explicit MarginAccessible(QWidget *margin);
  // Makes every BreakpointMargin answer through a MarginAccessible.
  static void install();

  void *interface_cast(QAccessible::InterfaceType type) override;

  // QAccessibleTextInterface: a read-only text without selection or caret.
  void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint &) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
  QString content() const;
};
