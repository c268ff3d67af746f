#include "session/margin_settings.h"

#include "platform/ini_file.h"

namespace {

const QString kSection = QStringLiteral("Settings");
const QString kLineNumbers = QStringLiteral("LineNumbers");
const QString kHitCounts = QStringLiteral("HitCounts");

} // namespace

void MarginSettings::load(const IniFile &settings) {
  const MarginColumns defaults;
  loaded_.lineNumbers = settings.readInt(kSection, kLineNumbers, defaults.lineNumbers ? 1 : 0) != 0;
  loaded_.hitCounts = settings.readInt(kSection, kHitCounts, defaults.hitCounts ? 1 : 0) != 0;
  columns = loaded_;
}

void MarginSettings::saveChanges(IniFile &settings) {
  if (columns.lineNumbers != loaded_.lineNumbers) {
    settings.writeInt(kSection, kLineNumbers, columns.lineNumbers ? 1 : 0);
  }
  if (columns.hitCounts != loaded_.hitCounts) {
    settings.writeInt(kSection, kHitCounts, columns.hitCounts ? 1 : 0);
  }
  loaded_ = columns;
}
