// BreakpointCondition: its text form both ways and its test at a hit.
#include "session/breakpoint_condition.h"

#include "session/watch_queries.h"

#include <algorithm>

namespace {

// Undone exactly by unquoted: a"b becomes "a\"b" and reads back as a"b. An escape added here has
// to be added there too, since unquoted rejects those it does not know.
QString quoted(const QString &text) {
  QString result;
  result.reserve(text.size() + 2);
  result += u'"';
  for (const QChar c : text) {
    if (c == u'"' || c == u'\\') {
      result += u'\\';
      result += c;
    } else if (c == u'\n') {
      result += QStringLiteral("\\n");
    } else if (c == u'\t') {
      result += QStringLiteral("\\t");
    } else {
      result += c;
    }
  }
  result += u'"';
  return result;
}

// The text of a quoted form that makes up the whole of `rest`; nothing
// when it is not one (no quotes, an unknown escape, text after it).
std::optional<QString> unquoted(const QString &rest) {
  // A lone quote character would pass both startsWith and endsWith, so the length is tested as
  // well.
  if (rest.size() < 2 || !rest.startsWith(u'"') || !rest.endsWith(u'"')) {
    return std::nullopt;
  }
  QString text;
  for (qsizetype i = 1; i + 1 < rest.size(); ++i) {
    QChar c = rest.at(i);
    // An unescaped quote before the last character means the text ended early, as in "a" b".
    if (c == u'"') {
      return std::nullopt;
    }
    if (c == u'\\') {
      // The last character is the closing quote. In "a\" the backslash is at index 2 of 4
      // characters, so it would escape that quote and leave the text unclosed.
      if (i + 2 >= rest.size()) {
        return std::nullopt;
      }
      c = rest.at(++i);
      if (c == u'n') {
        c = u'\n';
      } else if (c == u't') {
        c = u'\t';
      } else if (c != u'"' && c != u'\\') {
        return std::nullopt;
      }
    }
    text += c;
  }
  return text;
}

// Splits off the first blank-separated word of `text`.
QString takeWord(QString &text) {
  // Trimming before and after the cut makes a run of blanks count as one. From NAME = "a b" it
  // returns NAME and leaves = "a b"; with no word left it returns an empty string, which the
  // callers' checks reject.
  text = text.trimmed();
  const qsizetype blank = text.indexOf(u' ');
  const QString word = blank < 0 ? text : text.left(blank);
  text = blank < 0 ? QString() : text.mid(blank + 1).trimmed();
  return word;
}

std::optional<BreakpointCondition> parseStore(QString rest) {
  const QString name = takeWord(rest);
  const QString relation = takeWord(rest);
  // What is left after two words is the whole quoted text, so blanks inside it survive.
  const std::optional<QString> text = unquoted(rest);
  if (!BreakpointCondition::isName(name) || !text) {
    return std::nullopt;
  }
  if (relation == u'=') {
    return BreakpointCondition::storeEquals(name, *text);
  }
  if (relation == QLatin1String("contains")) {
    return BreakpointCondition::storeContains(name, *text);
  }
  return std::nullopt;
}

std::optional<BreakpointCondition> parseSwitch(QString rest) {
  const QString name = takeWord(rest);
  const QString state = takeWord(rest);
  if (!BreakpointCondition::isName(name) || !rest.isEmpty()) {
    return std::nullopt;
  }
  if (state == QLatin1String("on")) {
    return BreakpointCondition::switchOn(name);
  }
  if (state == QLatin1String("off")) {
    return BreakpointCondition::switchOff(name);
  }
  return std::nullopt;
}

std::optional<BreakpointCondition> parseHits(QString rest) {
  bool isNumber = false;
  // toInt clears the flag both for a word that is no number and for one too large for an int. Zero
  // is accepted, and either unit goes with any count.
  const int hits = takeWord(rest).toInt(&isNumber);
  const QString unit = takeWord(rest);
  if (!isNumber || hits < 0 || !rest.isEmpty() ||
      (unit != QLatin1String("hits") && unit != QLatin1String("hit"))) {
    return std::nullopt;
  }
  return BreakpointCondition::afterHits(hits);
}

} // namespace

// The factories do not check names. One with a blank would not come back from format and parse,
// because takeWord ends a word there.
bool BreakpointCondition::isName(const QString &name) {
  if (name.isEmpty()) {
    return false;
  }
  return std::none_of(name.begin(), name.end(),
                      [](QChar c) { return c.isSpace() || c == u',' || c == u'(' || c == u')'; });
}

BreakpointCondition BreakpointCondition::storeEquals(const QString &store, const QString &text) {
  return {Kind::StoreEquals, store, text, 0};
}

BreakpointCondition BreakpointCondition::storeContains(const QString &store, const QString &text) {
  return {Kind::StoreContains, store, text, 0};
}

BreakpointCondition BreakpointCondition::switchOn(const QString &name) {
  return {Kind::SwitchOn, name, QString(), 0};
}

BreakpointCondition BreakpointCondition::switchOff(const QString &name) {
  return {Kind::SwitchOff, name, QString(), 0};
}

BreakpointCondition BreakpointCondition::afterHits(int hits) {
  // holds converts the count to unsigned and relies on it never being negative.
  return {Kind::AfterHits, QString(), QString(), std::max(0, hits)};
}

std::optional<BreakpointCondition> BreakpointCondition::parse(const QString &text) {
  QString rest = text;
  const QString word = takeWord(rest);
  if (word == QLatin1String("store")) {
    return parseStore(rest);
  }
  if (word == QLatin1String("switch")) {
    return parseSwitch(rest);
  }
  if (word == QLatin1String("after")) {
    return parseHits(rest);
  }
  return std::nullopt;
}

QString BreakpointCondition::format() const {
  switch (kind_) {
  case Kind::StoreEquals:
    // Both values go into one arg call, so a %1 or %2 inside the text stays as it is; chained
    // calls would replace it.
    return QStringLiteral("store %1 = %2").arg(name_, quoted(text_));
  case Kind::StoreContains:
    return QStringLiteral("store %1 contains %2").arg(name_, quoted(text_));
  case Kind::SwitchOn:
    return QStringLiteral("switch %1 on").arg(name_);
  case Kind::SwitchOff:
    return QStringLiteral("switch %1 off").arg(name_);
  case Kind::AfterHits:
    return QStringLiteral("after %1 %2").arg(hits_).arg(hits_ == 1 ? "hit" : "hits");
  }
  return QString();
}

bool BreakpointCondition::holds(WatchQueries &engine, std::uint64_t hit) const {
  switch (kind_) {
  case Kind::StoreEquals:
  case Kind::StoreContains: {
    const std::optional<QString> contents = engine.storeContents(name_);
    if (!contents) {
      return false;
    }
    return kind_ == Kind::StoreEquals ? *contents == text_ : contents->contains(text_);
  }
  case Kind::SwitchOn:
  case Kind::SwitchOff: {
    const std::optional<bool> set = engine.switchIsSet(name_);
    // An unknown switch is neither on nor off, so SwitchOff does not hold for it either.
    return set && *set == (kind_ == Kind::SwitchOn);
  }
  case Kind::AfterHits:
    // With hits_ 3, hits 1 to 3 give false and hit 4 is the first stop; with 0 every hit stops.
    return hit > std::uint64_t(hits_);
  }
  return false;
}
