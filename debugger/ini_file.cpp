// IniFile: private-profile reading and writing over a list of lines.
#include "ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The name of the section a "[name]" line opens, or a null string.
QString sectionName(const QString &line) {
  // Spaces around the line and inside the brackets are ignored, as is text after the first "]": "
  // [ Run ] x" opens "Run". A line without "]" opens nothing.
  const QString trimmed = line.trimmed();
  if (!trimmed.startsWith(u'[')) {
    return QString();
  }
  const qsizetype close = trimmed.indexOf(u']');
  if (close < 0) {
    return QString();
  }
  return trimmed.mid(1, close - 1).trimmed();
}

bool isComment(const QString &line) {
  const QString trimmed = line.trimmed();
  return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

// The key of a "key=value" line, or a null string.
QString keyName(const QString &line) {
  // Tested first, or "; size=3" would give a key named "; size".
  if (isComment(line)) {
    return QString();
  }
  const qsizetype equals = line.indexOf(u'=');
  if (equals < 0) {
    return QString();
  }
  return line.left(equals).trimmed();
}

// Only the first "=" divides, so "a=b=c" gives "b=c", and spaces are kept. The line must contain
// one.
QString valueOf(const QString &line) { return line.mid(line.indexOf(u'=') + 1); }

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

IniFile::IniFile(const QString &path) { open(path); }

void IniFile::open(const QString &path) {
  // State is reset before the file is opened, so a failed open leaves no lines and the path still
  // set for later writes.
  path_ = path;
  lines_.clear();
  crlf_ = false;
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
    return;
  }
  QString text = QString::fromUtf8(file.readAll());
  crlf_ = text.contains(QStringLiteral("\r\n"));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines_ = text.split(u'\n');
  // "a\nb\n" splits into "a", "b" and an empty piece; keeping that piece would add a blank line at
  // each save, as save ends every line itself.
  if (!lines_.isEmpty() && lines_.last().isEmpty()) {
    lines_.removeLast(); // the line end of the last line
  }
}

IniFile::Place IniFile::find(const QString &section, const QString &key) const {
  Place place;
  // The first section with the name is used, and in it the first matching key; a later section of
  // the same name is not searched.
  for (int i = 0; i < lines_.size(); ++i) {
    const QString name = sectionName(lines_[i]);
    if (name.isNull()) {
      continue;
    }
    if (place.sectionLine >= 0) {
      break; // the next section begins
    }
    if (sameName(name, section)) {
      place.sectionLine = i;
    }
  }
  if (place.sectionLine < 0) {
    place.endLine = int(lines_.size());
    return place;
  }
  // New keys go after the section's last non-blank line, or right after the header if it has none.
  // For "[A]", "x=1", a blank line and "[B]", endLine is 2, which keeps the blank line before
  // "[B]".
  int lastContent = place.sectionLine;
  for (int i = place.sectionLine + 1; i < lines_.size(); ++i) {
    const QString &line = lines_[i];
    if (!sectionName(line).isNull()) {
      break;
    }
    if (!line.trimmed().isEmpty()) {
      lastContent = i;
    }
    if (place.keyLine < 0 && sameName(keyName(line), key)) {
      place.keyLine = i;
    }
  }
  place.endLine = lastContent + 1;
  return place;
}

bool IniFile::contains(const QString &section, const QString &key) const {
  return find(section, key).keyLine >= 0;
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const {
  const Place place = find(section, key);
  return place.keyLine < 0 ? defaultValue : valueOf(lines_[place.keyLine]);
}

int IniFile::readInt(const QString &section, const QString &key, int defaultValue) const {
  const Place place = find(section, key);
  if (place.keyLine < 0) {
    return defaultValue;
  }
  const QString value = valueOf(lines_[place.keyLine]).trimmed();
  qsizetype end = 0;
  if (end < value.size() && (value[end] == u'-' || value[end] == u'+')) {
    ++end;
  }
  // isDigit also accepts digits of other scripts, so the limit below 128 keeps this to ASCII.
  // "12px" yields 12; "px" leaves an empty piece, whose conversion fails and gives 0.
  while (end < value.size() && value[end].isDigit() && value[end].unicode() < 128) {
    ++end;
  }
  bool ok = false;
  const long long number = value.left(end).toLongLong(&ok);
  if (!ok) {
    return 0;
  }
  return int(number);
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value) {
  const Place place = find(section, key);
  if (place.keyLine >= 0) {
    QString &line = lines_[place.keyLine];
    // Text up to the "=" stays: writing 7 over "Size = 5" gives "Size =7".
    line = line.left(line.indexOf(u'=') + 1) + value;
  } else if (place.sectionLine >= 0) {
    lines_.insert(place.endLine, key + u'=' + value);
  } else {
    if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty()) {
      lines_.append(QString());
    }
    lines_.append(u'[' + section + u']');
    lines_.append(key + u'=' + value);
  }
  // When this fails, the change stays in lines_ and goes out with the next successful save.
  return save();
}

bool IniFile::writeInt(const QString &section, const QString &key, int value) {
  return writeString(section, key, QString::number(value));
}

bool IniFile::removeKey(const QString &section, const QString &key) {
  const Place place = find(section, key);
  if (place.keyLine < 0) {
    return true;
  }
  lines_.removeAt(place.keyLine);
  return save();
}

bool IniFile::save() const {
  if (path_.isEmpty()) {
    return false;
  }
  // Creates the folder first, as opening the file would fail without it.
  QDir().mkpath(QFileInfo(path_).absolutePath());
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) {
    return false;
  }
  const QString end = crlf_ ? QStringLiteral("\r\n") : QStringLiteral("\n");
  QString text;
  for (const QString &line : lines_) {
    text += line;
    text += end;
  }
  file.write(text.toUtf8());
  // commit also returns false after a failed write, so write needs no check of its own.
  return file.commit();
}
