// Reading and writing placement strings.
#include "session/window_placement.h"

#include <QRegularExpression>
#include <QStringList>
#include <climits>

namespace {

// Two unsigned fields come first and the remaining eight are signed; the pattern, the number array
// and its loop all follow from this count.
constexpr int kFieldCount = 10;

// Ten fields as a scanf-style reader takes them: white space before each
// number, the commas exactly where they stand.
const QRegularExpression &placementPattern() {
  static const QRegularExpression pattern = [] {
    // A plus sign is accepted but a minus is not, so "-1" as flags makes the whole string fail.
    const QString unsignedField = QStringLiteral("\\s*\\+?(\\d+)");
    const QString signedField = QStringLiteral("\\s*([+-]?\\d+)");
    QStringList fields{unsignedField, unsignedField};
    for (int i = 2; i < kFieldCount; ++i) {
      fields.append(signedField);
    }
    // Only the start is anchored. "0, 1" fits the first two fields, but "0 ,1" does not, as no
    // white space is allowed before a comma.
    return QRegularExpression(QLatin1Char('^') + fields.join(QLatin1Char(',')));
  }();
  return pattern;
}

} // namespace

std::optional<WindowPlacement> parsePlacement(const QString &text) {
  const QRegularExpressionMatch match = placementPattern().match(text);
  if (!match.hasMatch()) {
    return std::nullopt;
  }
  bool ok = true;
  bool fieldOk = false;
  WindowPlacement placement;
  // The pattern sets no limit on digits, so a number too large for its type, such as 4294967296
  // here, is caught by the conversion and rejects the string.
  placement.flags = match.captured(1).toUInt(&fieldOk);
  ok = ok && fieldOk;
  placement.showCommand = match.captured(2).toUInt(&fieldOk);
  ok = ok && fieldOk;
  int numbers[kFieldCount - 2];
  for (int i = 0; i < kFieldCount - 2; ++i) {
    // Captures 1 and 2 were the unsigned fields, so numbers[0] is capture 3, minX.
    numbers[i] = match.captured(i + 3).toInt(&fieldOk);
    ok = ok && fieldOk;
  }
  const int right = numbers[6];
  const int bottom = numbers[7];
  // QRect keeps the inclusive edge, one less than the string's.
  if (!ok || right == INT_MIN || bottom == INT_MIN) {
    return std::nullopt;
  }
  placement.minX = numbers[0];
  placement.minY = numbers[1];
  placement.maxX = numbers[2];
  placement.maxY = numbers[3];
  placement.normal = QRect(QPoint(numbers[4], numbers[5]), QPoint(right - 1, bottom - 1));
  return placement;
}

QString formatPlacement(const WindowPlacement &placement) {
  const QRect &normal = placement.normal;
  // The edges are widened before 1 is added, since an int holding INT_MAX would overflow.
  return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,%10")
      .arg(placement.flags)
      .arg(placement.showCommand)
      .arg(placement.minX)
      .arg(placement.minY)
      .arg(placement.maxX)
      .arg(placement.maxY)
      .arg(normal.left())
      .arg(normal.top())
      .arg(qint64(normal.right()) + 1)
      .arg(qint64(normal.bottom()) + 1);
}
