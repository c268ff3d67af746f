/*
 * Builds a table's outline once from its text and the lint's model, then answers lookups from
 * plain lists. fromModel() splits the lines, numbers the group names, lists the groups that head
 * changes and takes over what readDefines() found. The numbering has to come before the group
 * list, which asks groupNumber() for each header. A define is known by its index in the name list,
 * and the tables by line are indexed from 1, so their entry 0 stays unused.
 */
#include "session/table_outline.h"

#include <algorithm>
#include <tuple>

namespace {

QString nameOf(std::string_view name) {
  return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// A name's leading decimal value (an optional sign, then digits), or 0.
int leadingValue(const QString &name) {
  qsizetype i = 0;
  bool negative = false;
  if (i < name.size() && (name[i] == u'+' || name[i] == u'-')) {
    negative = name[i] == u'-';
    ++i;
  }
  qint64 value = 0;
  bool digits = false;
  // isDigit() also accepts digits of other scripts, and subtracting '0' is right only for the
  // ASCII ones.
  for (; i < name.size() && name[i].isDigit() && name[i].unicode() < 0x80; ++i) {
    // The cap keeps a long row of digits from overflowing, and 100000 still lies above the 1000
    // that numberGroupName() accepts.
    value = std::min<qint64>(value * 10 + (name[i].unicode() - u'0'), 100000);
    digits = true;
  }
  // "12ab" gives 12, while "-5" and "ab" give 0, which sends numberGroupName() to its counter.
  return !digits || negative ? 0 : int(value);
}

// Every place a table writes a group name, in the order the compiler
// meets them.
struct GroupMention {
  int line;
  int column;
  int order; // within one keyword's names
  QString name;
};

std::vector<GroupMention> groupMentions(const lint::TableModel &model) {
  std::vector<GroupMention> mentions;
  const auto addTokens = [&mentions](const std::vector<lint::Token> &tokens) {
    for (const lint::Token &token : tokens) {
      if (token.kind != lint::TokenKind::Keyword ||
          (token.keyword != "group" && token.keyword != "use" && token.keyword != "incl" &&
           token.keyword != "excl")) {
        continue;
      }
      // The names of one keyword share its line and column, so this count alone keeps them in
      // written order when sorted.
      int order = 0;
      for (std::string_view name : token.names) {
        mentions.push_back({token.line, token.column, order++, nameOf(name)});
      }
    }
  };
  for (const lint::Entry &entry : model.entries) {
    addTokens(entry.search);
    addTokens(entry.replacement);
  }
  for (const lint::GroupHeader &header : model.headers) {
    mentions.push_back({header.line, header.column, 0, nameOf(header.name)});
  }
  // Entries were gathered search part first and headers last; the numbers depend on the order in
  // the text, which this sort restores.
  std::sort(mentions.begin(), mentions.end(), [](const GroupMention &a, const GroupMention &b) {
    return std::tie(a.line, a.column, a.order) < std::tie(b.line, b.column, b.order);
  });
  return mentions;
}

// The defines of a table: their names and header lines, the define
// whose code each line holds and the defines each line calls.
struct Defines {
  QStringList names;
  std::vector<int> lines;
  std::vector<int> ofLine;
  std::vector<std::vector<int>> callsOfLine;
};

Defines readDefines(const lint::TableModel &model, std::size_t lineCount) {
  Defines defines;
  defines.ofLine.assign(lineCount, -1);
  defines.callsOfLine.assign(lineCount, {});
  const auto setLine = [&](int line, int define) {
    if (line >= 1 && std::size_t(line) < lineCount) {
      defines.ofLine[std::size_t(line)] = define;
    }
  };
  for (const lint::Entry &entry : model.entries) {
    if (entry.kind != lint::EntryKind::Define || entry.search.empty() ||
        entry.search[0].names.empty()) {
      continue;
    }
    const int define = int(defines.names.size());
    defines.names << nameOf(entry.search[0].names.front());
    defines.lines.push_back(entry.line);
    setLine(entry.line, define);
    for (const lint::Continuation &continuation : model.continuations) {
      if (continuation.entryLine == entry.line) {
        setLine(continuation.line, define);
      }
    }
  }
  // A second pass, because a do may call a define whose header comes further down: by now every
  // define has its index.
  for (const lint::Entry &entry : model.entries) {
    for (const lint::Token &token : entry.replacement) {
      if (token.kind != lint::TokenKind::Keyword || token.keyword != "do" || token.line < 1 ||
          std::size_t(token.line) >= lineCount) {
        continue;
      }
      for (std::string_view name : token.names) {
        // indexOf() finds the first define of that name; a name that no define has gives -1 and is
        // left out.
        const int define = int(defines.names.indexOf(nameOf(name)));
        if (define >= 0) {
          defines.callsOfLine[std::size_t(token.line)].push_back(define);
        }
      }
    }
  }
  return defines;
}

} // namespace

void TableOutline::numberGroupName(const QString &name) {
  const auto taken = [this](int number) {
    return std::any_of(groupNumbers_.begin(), groupNumbers_.end(),
                       [number](const auto &entry) { return entry.second == number; });
  };
  // A name keeps the number of its first mention, so later mentions use up nothing.
  if (groupNumber(name)) {
    return;
  }
  // Example: "7" comes first and gets 7. "07" also leads to 7, which is taken, so it gets 1000 and
  // the counter drops to 999. "abc" has no leading value and gets 999.
  int number = leadingValue(name);
  if (number < 1 || number > 1000 || taken(number)) {
    number = groupCounter_;
    while (number > 0 && taken(number)) {
      --number;
    }
    if (number == 0) {
      return; // "Too many groups": the table does not compile
    }
    groupCounter_ = number - 1;
  }
  groupNumbers_.emplace_back(name, number);
}

TableOutline TableOutline::fromTableText(const QByteArray &tableText) {
  return fromModel(tableText, lint::readTableModel(std::string_view(
                                  tableText.constData(), std::size_t(tableText.size()))));
}

TableOutline TableOutline::fromModel(const QByteArray &tableText, const lint::TableModel &model) {
  TableOutline outline;
  outline.lines_ = QString::fromUtf8(tableText).split(u'\n');
  for (QString &line : outline.lines_) {
    // The split is at the line feed alone, so a file with CR LF line ends leaves a carriage return
    // here.
    if (line.endsWith(u'\r')) {
      line.chop(1);
    }
  }
  for (const GroupMention &mention : groupMentions(model)) {
    outline.numberGroupName(mention.name);
  }
  if (model.changesBeforeFirstHeader) {
    outline.groups_.push_back({QString(), 1});
  }
  for (const lint::GroupHeader &header : model.headers) {
    const QString name = nameOf(header.name);
    // 0 stands for a header whose name got no number.
    outline.groups_.push_back({name, outline.groupNumber(name).value_or(0)});
  }
  // Lines count from 1, so n lines need n + 1 entries; the second extra one leaves room for a line
  // number just past the end.
  Defines defines = readDefines(model, std::size_t(outline.lines_.size()) + 2);
  outline.defineNames_ = std::move(defines.names);
  outline.defineLines_ = std::move(defines.lines);
  outline.defineOfLine_ = std::move(defines.ofLine);
  outline.callsOfLine_ = std::move(defines.callsOfLine);
  return outline;
}

std::optional<int> TableOutline::groupNumber(const QString &name) const {
  for (const auto &[groupName, number] : groupNumbers_) {
    if (groupName == name) {
      return number;
    }
  }
  return std::nullopt;
}

int TableOutline::defineAt(int line) const {
  return line >= 1 && std::size_t(line) < defineOfLine_.size() ? defineOfLine_[std::size_t(line)]
                                                               : -1;
}

// value() checks the index, so the -1 of defineAt() gives an empty name.
QString TableOutline::defineName(int define) const { return defineNames_.value(define); }

int TableOutline::defineLine(int define) const {
  return define >= 0 && std::size_t(define) < defineLines_.size()
             ? defineLines_[std::size_t(define)]
             : 0;
}

bool TableOutline::callsDefine(int line, int define) const {
  if (line < 1 || std::size_t(line) >= callsOfLine_.size()) {
    return false;
  }
  const std::vector<int> &calls = callsOfLine_[std::size_t(line)];
  return std::find(calls.begin(), calls.end(), define) != calls.end();
}

QString TableOutline::lineText(int line) const { return lines_.value(line - 1); }
