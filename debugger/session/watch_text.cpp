/*
 * Builds the watch text from fixed pieces, watched names and the engine's answers, and keeps the
 * names in the profile as numbered keys. The pieces carry their own line ends, and the line
 * functions in the header count on exactly that layout, so a line end added or dropped here shifts
 * them. Reading and writing the profile share the section names, key patterns and key limit, and
 * reading adds names by the same duplicate check as addWatchedName's other callers.
 */
#include "session/watch_text.h"

#include "platform/ini_file.h"

#include <QLatin1String>

namespace {

// The texts of the watch window and of the profile.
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
    QLatin1String("Stores"),
    QLatin1String("Store%1"),
    QLatin1String("Switches"),
    QLatin1String("Switch%1"),
};

constexpr int kMaxProfileKeys = 127;

void readList(const IniFile &profile, QLatin1String section, QLatin1String key, QStringList &list) {
  for (int number = 1; number <= kMaxProfileKeys; ++number) {
    const QString value = profile.readString(section, QString(key).arg(number));
    // The first missing or empty key ends the list: with Store1, Store2 and Store4 present, Store4
    // is not read. Numbers must therefore run without gaps.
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
    // The call stands left of && so that it runs even after an earlier failure; one failed key
    // does not keep the rest from being written.
    written = profile.writeString(section, QString(key).arg(number++), name) && written;
  }
  // Numbering goes on where the names ended. After a list of 3, keys 4 to 127 are removed; a
  // leftover key 4 would be read back as a watched name.
  for (; number <= kMaxProfileKeys; ++number) {
    written = profile.removeKey(section, QString(key).arg(number)) && written;
  }
  return written;
}

} // namespace

QString escapedValue(const QString &value) {
  QString escaped;
  escaped.reserve(value.size());
  for (const QChar c : value) {
    switch (c.unicode()) {
    // Doubling the backslash keeps a typed backslash and n, shown as \\n, distinct from a real
    // line feed, shown as \n.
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
      // An empty store shows as = "" and an unknown name without quotes, so a store that really
      // contains the words "(not in the table)" still looks different.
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
      // !set asks whether there is an answer at all; *set is the switch's state. A clear switch
      // thus shows Off, not the text for unknown names.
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

// Removing one occurrence is enough for a list filled through addWatchedName, which holds a name
// once.
bool removeWatchedName(QStringList &list, const QString &name) { return list.removeOne(name); }

void readWatches(const IniFile &profile, QStringList &stores, QStringList &switches) {
  readList(profile, kTexts.switchesSection, kTexts.switchKey, switches);
  readList(profile, kTexts.storesSection, kTexts.storeKey, stores);
}

bool writeWatches(IniFile &profile, const QStringList &stores, const QStringList &switches) {
  // Both results are taken before they are combined, so the switches are written even when the
  // stores failed.
  const bool storesWritten = writeList(profile, kTexts.storesSection, kTexts.storeKey, stores);
  const bool switchesWritten =
      writeList(profile, kTexts.switchesSection, kTexts.switchKey, switches);
  return storesWritten && switchesWritten;
}
