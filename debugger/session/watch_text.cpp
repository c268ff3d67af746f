#include "session/watch_text.h"

#include "platform/ini_file.h"
#include "session/table_names.h"

#include <QLatin1String>
#include <QStringDecoder>
#include <cstring>

namespace {

// The texts of the watch window, of Delete Watch and of the profile.
struct WatchTexts {
  QLatin1String activeGroupsHeading;
  QLatin1String noActiveGroups;
  QLatin1String activeStoreHeading;
  QLatin1String noActiveStore;
  QLatin1String storesHeading;
  QLatin1String storeValueStart;
  QLatin1String storeValueEnd;
  QLatin1String storeNotShown;
  QLatin1String switchesHeading;
  QLatin1String switchOn;
  QLatin1String switchOff;
  QLatin1String switchNotShown;
  QLatin1String notInTable;
  QLatin1String lineEnd;
  QLatin1String deleteAfterLastEntry;
  QLatin1String deleteNoEntryOnLine;
  QLatin1String storesSection;
  QLatin1String storeKey;
  QLatin1String switchesSection;
  QLatin1String switchKey;
};
constexpr WatchTexts kTexts{
    QLatin1String("======= Active Groups =======\r\n"),
    QLatin1String("No active groups. Not currently running."),
    QLatin1String("\r\n\r\n======= Active Store =======\r\n"),
    QLatin1String("No active store. Not currently running."),
    QLatin1String("\r\n\r\n======= Stores =======\r\n"),
    QLatin1String(" = \""),
    QLatin1String("\""),
    QLatin1String(" = Store cannot be displayed. Not currently running."),
    QLatin1String("\r\n======= Switches =======\r\n"),
    QLatin1String(" = On"),
    QLatin1String(" = Off"),
    QLatin1String(" = Switch cannot be displayed. Not currently running."),
    QLatin1String("(not in the table)"),
    QLatin1String("\r\n"),
    QLatin1String("Could not delete watch entry (maybe cursor is after last watch window entry)!"),
    QLatin1String("Could not delete watch entry (no watched entry on crrent line)!"),
    QLatin1String("Stores"),
    QLatin1String("Store%1"),
    QLatin1String("Switches"),
    QLatin1String("Switch%1"),
};

constexpr int kMaxProfileKeys = 127;
constexpr int kMaxDeleteLineLength = 140;

// An engine answer in `buffer` as text. A store cut to fit the buffer may
// end inside a UTF-8 sequence; that broken tail is left out rather than
// showing the whole answer as single bytes.
QString fromEngine(const char *buffer, uint32_t size) {
  const QByteArray bytes(buffer, qsizetype(strnlen(buffer, size)));
  QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = strict(bytes);
  if (!strict.hasError()) {
    return text;
  }
  if (uint32_t(bytes.size()) + 1 == size) {
    QStringDecoder tolerant(QStringDecoder::Utf8); // keeps an incomplete tail back
    text = tolerant(bytes);
    if (!tolerant.hasError()) {
      return text;
    }
  }
  return QString::fromLatin1(bytes);
}

// The name as the engine's query calls take it.
QByteArray toEngine(const QString &name) { return name.toUtf8(); }

void readList(const IniFile &profile, QLatin1String section, QLatin1String key, QStringList &list) {
  for (int number = 1; number <= kMaxProfileKeys; ++number) {
    const QString value = profile.readString(section, QString(key).arg(number));
    if (value.isEmpty()) {
      return;
    }
    addWatchedName(list, value);
  }
}

bool writeList(IniFile &profile, QLatin1String section, QLatin1String key,
               const QStringList &list) {
  bool written = true;
  int number = 1;
  for (const QString &name : list) {
    written = profile.writeString(section, QString(key).arg(number++), name) && written;
  }
  for (; number <= kMaxProfileKeys; ++number) {
    written = profile.removeKey(section, QString(key).arg(number)) && written;
  }
  return written;
}

} // namespace

QString EngineWatchQueries::activeGroups() {
  char buffer[kBufferSize] = {};
  VelGetActiveGroups(handle_, buffer, kBufferSize);
  return fromEngine(buffer, kBufferSize);
}

QString EngineWatchQueries::activeStore() {
  char buffer[kBufferSize] = {};
  VelGetActiveStore(handle_, buffer, kBufferSize);
  return fromEngine(buffer, kBufferSize);
}

std::optional<QString> EngineWatchQueries::storeContents(const QString &name) {
  char buffer[kBufferSize] = {};
  VelQueryStore(handle_, toEngine(name).constData(), buffer, kBufferSize);
  QString contents = fromEngine(buffer, kBufferSize);
  if (contents.isEmpty() && names_ != nullptr && !names_->hasStore(name)) {
    return std::nullopt;
  }
  if (textMode_) {
    contents.replace(u'\r', u'\n');
  }
  return contents;
}

std::optional<bool> EngineWatchQueries::switchIsSet(const QString &name) {
  const bool set = VelQuerySwitch(handle_, toEngine(name).constData()) == 1;
  if (!set && names_ != nullptr && !names_->hasSwitch(name)) {
    return std::nullopt;
  }
  return set;
}

QString escapedValue(const QString &value) {
  QString escaped;
  escaped.reserve(value.size());
  for (const QChar c : value) {
    switch (c.unicode()) {
    case u'\\':
      escaped += QLatin1String("\\\\");
      break;
    case u'"':
      escaped += QLatin1String("\\\"");
      break;
    case u'\n':
      escaped += QLatin1String("\\n");
      break;
    case u'\r':
      escaped += QLatin1String("\\r");
      break;
    case u'\t':
      escaped += QLatin1String("\\t");
      break;
    default:
      if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Separator_Line ||
          c.category() == QChar::Separator_Paragraph) {
        const unsigned code = c.unicode();
        escaped += QString::asprintf(code < 0x100 ? "\\x%02X" : "\\u%04X", code);
      } else {
        escaped += c;
      }
    }
  }
  return escaped;
}

QString notInTableText() { return kTexts.notInTable; }

QString watchText(const QStringList &stores, const QStringList &switches, WatchQueries *queries) {
  QString text = kTexts.activeGroupsHeading;
  text += queries ? queries->activeGroups() : QString(kTexts.noActiveGroups);
  text += kTexts.activeStoreHeading;
  text += queries ? queries->activeStore() : QString(kTexts.noActiveStore);
  text += kTexts.storesHeading;
  for (const QString &name : stores) {
    text += name;
    if (queries) {
      const std::optional<QString> contents = queries->storeContents(name);
      text += contents ? kTexts.storeValueStart + escapedValue(*contents) + kTexts.storeValueEnd
                       : QLatin1String(" = ") + kTexts.notInTable;
    } else {
      text += kTexts.storeNotShown;
    }
    text += kTexts.lineEnd;
  }
  text += kTexts.switchesHeading;
  for (const QString &name : switches) {
    text += name;
    if (queries) {
      const std::optional<bool> set = queries->switchIsSet(name);
      text += !set ? QLatin1String(" = ") + kTexts.notInTable
                   : QString(*set ? kTexts.switchOn : kTexts.switchOff);
    } else {
      text += kTexts.switchNotShown;
    }
    text += kTexts.lineEnd;
  }
  return text;
}

bool addWatchedName(QStringList &list, const QString &name) {
  if (list.contains(name, Qt::CaseSensitive)) {
    return false;
  }
  list.append(name);
  return true;
}

bool removeWatchedName(QStringList &list, const QString &name) { return list.removeOne(name); }

DeleteWatchDecision decideDeleteWatch(const QString &lineText, int line, int storeCount) {
  const QString text = lineText.left(kMaxDeleteLineLength);
  const qsizetype blank = text.indexOf(u' ');
  if (blank < 0) {
    return {DeleteWatchDecision::Action::Refuse, QString(), kTexts.deleteAfterLastEntry};
  }
  if (blank == 0) {
    return {DeleteWatchDecision::Action::Refuse, QString(), kTexts.deleteNoEntryOnLine};
  }
  const QString name = text.left(blank);
  if (line > switchesHeadingLine(storeCount)) {
    return {DeleteWatchDecision::Action::RemoveSwitch, name, QString()};
  }
  if (line >= firstStoreLine() && line < firstStoreLine() + storeCount) {
    return {DeleteWatchDecision::Action::RemoveStore, name, QString()};
  }
  return {};
}

bool deleteWatchEnabled(int caretLine, int storeCount, int switchCount) {
  const bool onStore = caretLine >= firstStoreLine() && caretLine < firstStoreLine() + storeCount;
  const bool onSwitch = caretLine >= firstSwitchLine(storeCount) &&
                        caretLine < firstSwitchLine(storeCount) + switchCount;
  return onStore || onSwitch;
}

void readWatches(const IniFile &profile, QStringList &stores, QStringList &switches) {
  readList(profile, kTexts.switchesSection, kTexts.switchKey, switches);
  readList(profile, kTexts.storesSection, kTexts.storeKey, stores);
}

bool writeWatches(IniFile &profile, const QStringList &stores, const QStringList &switches) {
  const bool storesWritten = writeList(profile, kTexts.storesSection, kTexts.storeKey, stores);
  const bool switchesWritten =
      writeList(profile, kTexts.switchesSection, kTexts.switchKey, switches);
  return storesWritten && switchesWritten;
}
