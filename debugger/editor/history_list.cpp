// The search and replace histories.
#include "editor/history_list.h"

#include "platform/ini_file.h"

#include <QComboBox>

namespace {

QString keyOf(int index) { return QStringLiteral("History%1").arg(index); }

} // namespace

void HistoryList::add(const QString &text) {
  if (text.isEmpty()) {
    return;
  }
  // Looked up before the capacity test, so repeating a known text never pushes another one out.
  const qsizetype known = texts_.indexOf(text, 0);
  if (known >= 0) {
    texts_.move(known, 0);
    return;
  }
  if (texts_.size() == capacity) {
    texts_.removeLast();
  }
  texts_.prepend(text);
}

// The present texts are dropped first. With History0, History1 and History3 stored, the gap ends
// the loop and two texts are loaded.
void HistoryList::load(const IniFile &ini, const QString &section) {
  texts_.clear();
  for (int i = 0; i < capacity; ++i) {
    const QString text = ini.readString(section, keyOf(i));
    if (text.isEmpty()) {
      break;
    }
    texts_.append(text);
  }
}

void HistoryList::save(IniFile &ini, const QString &section) const {
  for (int i = 0; i < int(texts_.size()); ++i) {
    ini.writeString(section, keyOf(i), texts_[i]);
  }
}

void HistoryList::fill(QComboBox &box, const QString &current) const {
  box.clear();
  box.addItems(texts_);
  const int index = int(texts_.indexOf(current, 0));
  // The index is -1 for a text that is not in the list. The edit text is set last because changing
  // the index overwrites it.
  box.setCurrentIndex(index);
  box.setEditText(current);
}
