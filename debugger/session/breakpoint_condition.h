// BreakpointCondition: when a breakpoint stops the run. A breakpoint
// without one stops at every hit; with one it stops only when a store
// holds (or contains) a text, a switch is on or off, or the line has been
// hit more than a number of times in this run.
//
// Its text, shown to the user and kept in the table's profile:
//
//   store NAME = "TEXT"         the store's contents are TEXT
//   store NAME contains "TEXT"  the store's contents hold TEXT
//   switch NAME on              the switch is set
//   switch NAME off             the switch is clear
//   after N hits                from the hit N + 1 on
//
// In TEXT a backslash escapes a quote (\"), a backslash (\\), a line end
// (\n) and a tab (\t), as the watch window writes them, so that any text
// fits on one line of the profile.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class WatchQueries;

class BreakpointCondition {
public:
  enum class Kind { StoreEquals, StoreContains, SwitchOn, SwitchOff, AfterHits };

  static BreakpointCondition storeEquals(const QString &store, const QString &text);
  static BreakpointCondition storeContains(const QString &store, const QString &text);
  static BreakpointCondition switchOn(const QString &name);
  static BreakpointCondition switchOff(const QString &name);
  static BreakpointCondition afterHits(int hits);

  // Whether a table may use the text as a store or switch name: not
  // empty, without blanks, commas and parentheses.
  static bool isName(const QString &name);

  // Nothing for a text that is not one of the forms above, or names no
  // store or switch, or counts fewer than 0 hits.
  static std::optional<BreakpointCondition> parse(const QString &text);
  QString format() const;

  Kind kind() const { return kind_; }
  // The store or switch (empty for AfterHits).
  const QString &name() const { return name_; }
  // The store's text (empty for the other kinds).
  const QString &text() const { return text_; }
  int hits() const { return hits_; }

  // Whether the breakpoint stops at its `hit`th hit of the run (from 1),
  // asking the engine through `engine`. A name the table has no store or
  // switch of never holds.
  bool holds(WatchQueries &engine, std::uint64_t hit) const;

  bool operator==(const BreakpointCondition &other) const = default;

private:
  BreakpointCondition(Kind kind, QString name, QString text, int hits)
      : kind_(kind), name_(std::move(name)), text_(std::move(text)), hits_(hits) {}

  Kind kind_;
  QString name_;
  QString text_;
  int hits_;
};
