// OnOffSetting: a choice kept in the settings file's "Settings" section as
// 1 or 0 under its key. It is read at start-up and written back only when
// it changed since, so that a settings file gains the key only once the
// user has made the choice.
#pragma once

#include <QString>

class IniFile;

class OnOffSetting {
public:
  OnOffSetting(const char *key, bool byDefault);

  // The value the file holds (any number but 0 is on; the default when the
  // key is missing), remembered as the file's.
  bool read(const IniFile &settings);
  // Writes `value` when it differs from the file's, which it then is.
  void writeIfChanged(IniFile &settings, bool value);

private:
  QString key_;
  bool byDefault_;
  bool inFile_;
};
