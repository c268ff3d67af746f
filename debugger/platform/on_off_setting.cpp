/*
 * Compares a new choice with the value last read or written. A missing key counts as the default,
 * so choosing the default then writes nothing.
 */
#include "platform/on_off_setting.h"

#include "platform/ini_file.h"

namespace {

const QString kSection = QStringLiteral("Settings");

} // namespace

OnOffSetting::OnOffSetting(const char *key, bool byDefault)
    : key_(QString::fromLatin1(key)), byDefault_(byDefault), inFile_(byDefault) {}

bool OnOffSetting::read(const IniFile &settings) {
  inFile_ = settings.readInt(kSection, key_, byDefault_ ? 1 : 0) != 0;
  return inFile_;
}

void OnOffSetting::writeIfChanged(IniFile &settings, bool value) {
  if (value != inFile_) {
    settings.writeInt(kSection, key_, value ? 1 : 0);
    inFile_ = value;
  }
}
