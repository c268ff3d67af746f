/*
 * Lets a screen reader read the margin's accessible description as plain text. Once installed, the
 * factory gives Qt a MarginAccessible for a breakpoint margin, interface_cast hands out its text
 * side, and the text methods fetch the widget's description anew at each call, so nothing is
 * cached here.
 */
#include "windows/margin_accessible.h"

#include "windows/breakpoint_margin.h"

namespace {

QAccessibleInterface *marginFactory(const QString &className, QObject *object) {
  if (className == QLatin1String(BreakpointMargin::staticMetaObject.className()) &&
      object->isWidgetType()) {
    return new MarginAccessible(static_cast<QWidget *>(object));
  }
  // Null passes the object on to Qt's other factories.
  return nullptr;
}

} // namespace

MarginAccessible::MarginAccessible(QWidget *margin) : QAccessibleWidget(margin) {}

void MarginAccessible::install() {
  // Installed once for the program; a second factory would answer the same.
  static const bool installed = [] {
    QAccessible::installFactory(marginFactory);
    return true;
  }();
  (void)installed;
}

void *MarginAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) {
    return static_cast<QAccessibleTextInterface *>(this);
  }
  return QAccessibleWidget::interface_cast(type);
}

QString MarginAccessible::content() const { return widget()->accessibleDescription(); }

void MarginAccessible::selection(int, int *startOffset, int *endOffset) const {
  *startOffset = 0;
  *endOffset = 0;
}

QString MarginAccessible::text(int startOffset, int endOffset) const {
  const QString all = content();
  // A negative or too large end means the end of the text: of ten characters, text(4, -1) gives
  // the last six and text(12, 20) an empty string.
  if (endOffset < 0 || endOffset > all.size()) {
    endOffset = int(all.size());
  }
  startOffset = std::clamp(startOffset, 0, endOffset);
  return all.mid(startOffset, endOffset - startOffset);
}

int MarginAccessible::characterCount() const { return int(content().size()); }

QString MarginAccessible::attributes(int offset, int *startOffset, int *endOffset) const {
  *startOffset = offset;
  *endOffset = offset;
  return QString();
}
