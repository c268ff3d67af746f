// Header and footer texts.
#include "editor/page_header.h"

#include <QFileInfo>
#include <array>

QString pageHeaderText(const QString &pageTemplate, int page, const QString &filePath,
                       std::time_t time) {
  QString text = pageTemplate;
  // The page number goes in before the path, so a "&p" inside a file path is left as it is.
  if (const qsizetype at = text.indexOf(QStringLiteral("&p")); at >= 0) {
    text.replace(at, 2, QString::number(page));
  }
  if (const qsizetype at = text.indexOf(QStringLiteral("&f")); at >= 0) {
    text.replace(at, 2, filePath);
  }
  std::tm parts{};
  localtime_r(&time, &parts);
  std::array<char, 128> buffer{};
  const QByteArray format = text.toLocal8Bit();
  const std::size_t length =
      std::strftime(buffer.data(), buffer.size(), format.constData(), &parts);
  // strftime returns 0 when the result does not fit, and the buffer's contents are then
  // unspecified; passing the length yields an empty text in that case.
  return QString::fromLocal8Bit(buffer.data(), qsizetype(length));
}

// Each choice other than 1 counts as the file's time, with `now` as the fallback.
std::time_t pageHeaderTime(int timeChoice, const QString &filePath, std::time_t now) {
  if (timeChoice == 1 || filePath.isEmpty()) {
    return now;
  }
  const QFileInfo file(filePath);
  if (!file.exists()) {
    return now;
  }
  return std::time_t(file.lastModified().toSecsSinceEpoch());
}
