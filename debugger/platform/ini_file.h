// IniFile: the settings file and the per-table profiles, read and written
// with private-profile rules.
//
// Sections and keys are found without regard to letter case and keep the
// spelling they were first written with; values are read and written as
// they stand (no quoting or escaping); reading a missing key gives the
// caller's default. Every write goes to disk at once, through a temporary
// file beside the target that is renamed over it, so a crash never leaves
// a half-written file; between beginUpdate() and endUpdate() the writes
// are kept and go to disk together, as one replacement of the file. Lines
// the program does not know (other sections, keys, comments) keep their
// text and order. Each read and write takes the same time however many
// keys the file holds.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class IniFile {
public:
  explicit IniFile(const QString &path = QString());
  // Writes that an update still holds go to disk.
  ~IniFile();
  IniFile(const IniFile &) = delete;
  IniFile &operator=(const IniFile &) = delete;

  // Switches to another file and reads it; a missing file reads as empty.
  void open(const QString &path);
  const QString &path() const { return path_; }

  bool contains(const QString &section, const QString &key) const;
  QString readString(const QString &section, const QString &key,
                     const QString &defaultValue = QString()) const;
  // The leading decimal number of the value (optionally signed); 0 when the
  // value holds none; the default when the key is missing.
  int readInt(const QString &section, const QString &key, int defaultValue) const;

  // Each returns false when the file could not be written (inside an
  // update: true; endUpdate() tells).
  bool writeString(const QString &section, const QString &key, const QString &value);
  bool writeInt(const QString &section, const QString &key, int value);
  // Deletes a key; a key that does not exist is no change.
  bool removeKey(const QString &section, const QString &key);

  // Updates nest; the end of the outermost one writes the file once, if
  // anything changed, and returns false when it could not be written.
  void beginUpdate();
  bool endUpdate();
  bool updating() const { return updateDepth_ > 0; }

private:
  // A line of the file; a deleted key's line stays in place, marked, so
  // that no other line moves, and is left out when the file is written.
  struct Line {
    QString text;
    bool deleted = false;
  };
  // The lines of one section after its "[name]" line (the lines before
  // the first section form a section without a header).
  struct Section {
    QString header;
    bool hasHeader = false;
    std::vector<Line> lines;
    QHash<QString, std::vector<int>> keyLines; // lower-case key → its lines, in order
  };
  const Section *findSection(const QString &section) const;
  int keyLine(const Section &section, const QString &key) const;
  Section &sectionForWriting(const QString &section);
  void addLine(Section &section, const QString &line, bool atEnd);
  bool changed();
  bool save() const;

  QString path_;
  std::vector<Section> sections_;
  QHash<QString, int> sectionIndex_; // lower-case name → the first section of that name
  bool crlf_ = false;
  int updateDepth_ = 0;
  bool unsaved_ = false;
};
