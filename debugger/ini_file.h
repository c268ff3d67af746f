// IniFile: the settings file and the per-table profiles, read and written
// with private-profile rules.
//
// Sections and keys are found without regard to letter case and keep the
// spelling they were first written with; values are read and written as
// they stand (no quoting or escaping); reading a missing key gives the
// caller's default. Every write goes to disk at once, through a temporary
// file beside the target that is renamed over it, so a crash never leaves
// a half-written file. Lines the program does not know (other sections,
// keys, comments) keep their text and order.
#pragma once

#include <QString>
#include <QStringList>

class IniFile {
public:
  explicit IniFile(const QString &path = QString());

  // Switches to another file and reads it; a missing file reads as empty.
  void open(const QString &path);
  const QString &path() const { return path_; }

  bool contains(const QString &section, const QString &key) const;
  QString readString(const QString &section, const QString &key,
                     const QString &defaultValue = QString()) const;
  // The leading decimal number of the value (optionally signed); 0 when the
  // value holds none; the default when the key is missing.
  int readInt(const QString &section, const QString &key, int defaultValue) const;

  // Each returns false when the file could not be written.
  bool writeString(const QString &section, const QString &key, const QString &value);
  bool writeInt(const QString &section, const QString &key, int value);
  // Deletes a key; a key that does not exist is no change.
  bool removeKey(const QString &section, const QString &key);

private:
  struct Place {
    int sectionLine = -1; // the "[section]" line, -1 when missing
    int keyLine = -1;     // the key's line, -1 when missing
    int endLine = 0;      // where a new key of the section goes
  };
  Place find(const QString &section, const QString &key) const;
  bool save() const;

  QString path_;
  QStringList lines_;
  bool crlf_ = false;
};
