// IniFile: private-profile reading and writing over the lines of each
// section, with every section and key found through a hash.
#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace {

// The name of the section a "[name]" line opens, or a null string.
QString sectionName(const QString &line) {
  // Blanks around the line and inside the brackets do not count, and text after the "]" is
  // ignored: " [ Main ] x" opens "Main".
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
  // A commented-out pair such as ";size=4" must not count as a key, or a write could change the
  // comment.
  if (isComment(line)) {
    return QString();
  }
  const qsizetype equals = line.indexOf(u'=');
  if (equals < 0) {
    return QString();
  }
  return line.left(equals).trimmed();
}

// Only the first "=" divides the line, and blanks stay in the value: "a= b=c" gives " b=c". The
// line must hold a "=", which is so for every line listed in keyLines.
QString valueOf(const QString &line) { return line.mid(line.indexOf(u'=') + 1); }

QString folded(const QString &name) { return name.toCaseFolded(); }

bool isBlank(const QString &line) { return line.trimmed().isEmpty(); }

} // namespace

IniFile::IniFile(const QString &path) { open(path); }

IniFile::~IniFile() {
  // True only when a write was made inside an update that has not been ended.
  if (unsaved_) {
    save();
  }
}

void IniFile::open(const QString &path) {
  path_ = path;
  // Section 0 exists from the start, without a header, so that lines before the first "[name]"
  // have a place and sections_.back() is valid below.
  sections_.assign(1, Section{});
  sectionIndex_.clear();
  crlf_ = false;
  unsaved_ = false;
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
    return;
  }
  QString text = QString::fromUtf8(file.readAll());
  // A single "\r\n" anywhere makes save() end every line that way; the lines in memory carry no
  // line ends.
  crlf_ = text.contains(QStringLiteral("\r\n"));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines = text.split(u'\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) {
    lines.removeLast(); // the line end of the last line
  }
  for (const QString &line : lines) {
    const QString name = sectionName(line);
    if (name.isNull()) {
      addLine(sections_.back(), line, true);
      continue;
    }
    // The first section of a name is the one read and written.
    if (!sectionIndex_.contains(folded(name))) {
      sectionIndex_.insert(folded(name), int(sections_.size()));
    }
    // A repeated section is stored too, though not indexed, so that save() writes its lines back
    // where they stood.
    Section section;
    section.header = line;
    section.hasHeader = true;
    sections_.push_back(std::move(section));
  }
}

// Appends a line, or puts it after the section's last line that is not
// blank (where a new key of the section goes).
void IniFile::addLine(Section &section, const QString &line, bool atEnd) {
  // With the lines "a=1", "b=2" and a blank one, a new key goes in at index 2, and the blank line
  // still parts it from the next section.
  std::size_t at = section.lines.size();
  if (!atEnd) {
    while (at > 0 && (section.lines[at - 1].deleted || isBlank(section.lines[at - 1].text))) {
      --at;
    }
  }
  // Only blank or deleted lines follow `at`, and no key points at them.
  section.lines.insert(section.lines.begin() + std::ptrdiff_t(at), Line{line});
  const QString key = keyName(line);
  if (!key.isNull()) {
    section.keyLines[folded(key)].push_back(int(at));
  }
}

const IniFile::Section *IniFile::findSection(const QString &section) const {
  const auto found = sectionIndex_.constFind(folded(section));
  return found == sectionIndex_.constEnd() ? nullptr : &sections_[std::size_t(*found)];
}

int IniFile::keyLine(const Section &section, const QString &key) const {
  const auto found = section.keyLines.constFind(folded(key));
  // The first line of a repeated key is the one used. The list may be empty after removeKey(),
  // which counts as a missing key.
  return found == section.keyLines.constEnd() || found->empty() ? -1 : found->front();
}

bool IniFile::contains(const QString &section, const QString &key) const {
  const Section *place = findSection(section);
  return place != nullptr && keyLine(*place, key) >= 0;
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const {
  const Section *place = findSection(section);
  const int line = place ? keyLine(*place, key) : -1;
  return line < 0 ? defaultValue : valueOf(place->lines[std::size_t(line)].text);
}

int IniFile::readInt(const QString &section, const QString &key, int defaultValue) const {
  // Tested first because a missing key gives the default, while a key whose value has no number
  // gives 0.
  if (!contains(section, key)) {
    return defaultValue;
  }
  const QString value = readString(section, key).trimmed();
  qsizetype end = 0;
  if (end < value.size() && (value[end] == u'-' || value[end] == u'+')) {
    ++end;
  }
  // isDigit() also accepts digits of other scripts, hence the limit to ASCII. " 12px" gives 12,
  // "-7.5" gives -7, and "on" leaves nothing to convert and gives 0.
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

IniFile::Section &IniFile::sectionForWriting(const QString &section) {
  const auto found = sectionIndex_.constFind(folded(section));
  if (found != sectionIndex_.constEnd()) {
    return sections_[std::size_t(*found)];
  }
  // A new section follows the file's last line, after a blank line
  // unless that line is blank.
  for (auto section = sections_.rbegin(); section != sections_.rend(); ++section) {
    // Sections without a header or a live line are passed over. In an empty file that is the only
    // one, so the first section added gets no blank line above it.
    const auto last = std::find_if(section->lines.rbegin(), section->lines.rend(),
                                   [](const Line &line) { return !line.deleted; });
    if (last != section->lines.rend() || section->hasHeader) {
      if (last == section->lines.rend() || !isBlank(last->text)) {
        section->lines.push_back(Line{QString()});
      }
      break;
    }
  }
  Section added;
  added.header = u'[' + section + u']';
  added.hasHeader = true;
  // This may move all sections in memory, so a Section pointer or reference obtained earlier must
  // not be used afterwards.
  sections_.push_back(std::move(added));
  sectionIndex_.insert(folded(section), int(sections_.size()) - 1);
  return sections_.back();
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value) {
  Section &place = sectionForWriting(section);
  const int line = keyLine(place, key);
  if (line >= 0) {
    QString &text = place.lines[std::size_t(line)].text;
    // The text up to the "=" stays as it was, which keeps the key's spelling: "Size =3" set to 4
    // becomes "Size =4".
    text = text.left(text.indexOf(u'=') + 1) + value;
  } else {
    addLine(place, key + u'=' + value, false);
  }
  return changed();
}

bool IniFile::writeInt(const QString &section, const QString &key, int value) {
  return writeString(section, key, QString::number(value));
}

bool IniFile::removeKey(const QString &section, const QString &key) {
  const auto found = sectionIndex_.constFind(folded(section));
  if (found == sectionIndex_.constEnd()) {
    // A missing section or key counts as success and does not touch the disk.
    return true;
  }
  Section &place = sections_[std::size_t(*found)];
  const auto lines = place.keyLines.find(folded(key));
  if (lines == place.keyLines.end() || lines->empty()) {
    return true;
  }
  place.lines[std::size_t(lines->front())].deleted = true;
  // If the key is repeated, its next line now becomes the one read: after "a=1" and "a=2", one
  // removal leaves "a=2".
  lines->erase(lines->begin());
  // Marked lines at the very end can really go, since no index in keyLines points at them or past
  // them.
  while (!place.lines.empty() && place.lines.back().deleted) {
    place.lines.pop_back();
  }
  return changed();
}

void IniFile::beginUpdate() { ++updateDepth_; }

bool IniFile::endUpdate() {
  // The order matters: the depth is lowered only when it is not 0, so an unmatched call does no
  // harm. Ending an inner update takes it from 2 to 1 and writes nothing.
  if (updateDepth_ == 0 || --updateDepth_ > 0 || !unsaved_) {
    return true;
  }
  // Cleared before the attempt, so the destructor does not repeat a failed save. The changes stay
  // in memory and go out with the next write that succeeds.
  unsaved_ = false;
  return save();
}

bool IniFile::changed() {
  if (updateDepth_ > 0) {
    unsaved_ = true;
    return true;
  }
  return save();
}

bool IniFile::save() const {
  if (path_.isEmpty()) {
    return false;
  }
  // QSaveFile does not create folders, so the first write to a new place needs this.
  QDir().mkpath(QFileInfo(path_).absolutePath());
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) {
    return false;
  }
  const QString end = crlf_ ? QStringLiteral("\r\n") : QStringLiteral("\n");
  QString text;
  for (const Section &section : sections_) {
    if (section.hasHeader) {
      text += section.header;
      text += end;
    }
    for (const Line &line : section.lines) {
      if (!line.deleted) {
        text += line.text;
        text += end;
      }
    }
  }
  // The result needs no test here: after a failed write, commit() returns false and leaves the old
  // file as it was.
  file.write(text.toUtf8());
  return file.commit();
}
