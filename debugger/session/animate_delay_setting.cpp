/*
 * Turns the delay's text into a checked number and back, with the same parser for settings and
 * other text.
 */
#include "session/animate_delay_setting.h"

#include "platform/ini_file.h"

namespace {

const QString kSection = QStringLiteral("Settings");
const QString kKey = QStringLiteral("AnimateDelay");

} // namespace

std::optional<unsigned> parseAnimateDelay(const QString &text) {
  const QString trimmed = text.trimmed();
  // Ten digits are at most 9999999999, which fits qulonglong, so the conversion below cannot
  // overflow. Leading zeros count towards the ten.
  if (trimmed.isEmpty() || trimmed.size() > 10) {
    return std::nullopt;
  }
  for (const QChar c : trimmed) {
    if (c < u'0' || c > u'9') {
      return std::nullopt;
    }
  }
  const qulonglong number = trimmed.toULongLong();
  if (number > kMaxAnimateDelay) {
    return std::nullopt;
  }
  return unsigned(number);
}

std::optional<unsigned> readAnimateDelay(const IniFile &settings) {
  if (!settings.contains(kSection, kKey)) {
    return std::nullopt;
  }
  return parseAnimateDelay(settings.readString(kSection, kKey));
}

void writeAnimateDelay(IniFile &settings, unsigned delay, const std::optional<unsigned> &read) {
  // With "abc" in the file, `read` is empty: a delay of 500 leaves the text alone, 200 replaces
  // it.
  const bool unusableKept = settings.contains(kSection, kKey) && !read;
  if (unusableKept && delay == kDefaultAnimateDelay) {
    return;
  }
  settings.writeString(kSection, kKey, QString::number(delay));
}
