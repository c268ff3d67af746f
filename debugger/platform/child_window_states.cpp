// The child-window state codes as the settings file keeps them.
#include "platform/child_window_states.h"

#include <QRegularExpression>

namespace {

// The value of one "%u" field: optional white space and plus sign, digits.
const QString kUnsignedField = QStringLiteral("\\s*\\+?(\\d+)");

} // namespace

ChildWindowStates ChildWindowStates::parse(const QString &text) {
  static const QRegularExpression pattern(
      QStringLiteral("^in%1,vlt%1,out%1,watch%1").arg(kUnsignedField));
  const QRegularExpressionMatch match = pattern.match(text);
  if (!match.hasMatch()) {
    return {};
  }
  int codes[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    codes[i] = match.captured(i + 1).toInt(&ok);
    if (!ok) {
      return {};
    }
  }
  return {codes[0], codes[1], codes[2], codes[3]};
}

QString ChildWindowStates::format() const {
  return QStringLiteral("in%1,vlt%2,out%3,watch%4").arg(input).arg(table).arg(output).arg(watch);
}
