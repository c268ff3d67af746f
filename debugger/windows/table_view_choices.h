// TableViewChoices: how the table window shows its table, as the View menu
// chooses (Syntax Highlighting, Line Numbers, Hit Counts), and Debug >
// Clear Hit Counts. Each table window opened shows the choices, a toggle
// changes the open one, and the command states read them.
#pragma once

#include "resources/command_info.h"
#include "session/app_context.h"
#include "session/command_state.h"

#include <functional>

class TableView;

class TableViewChoices {
public:
  using TableViewSource = std::function<TableView *()>;

  TableViewChoices(AppContext &app, TableViewSource tableView);

  // A table window opened: its colours and margin as chosen, and no hit
  // counts of the last table, whose lines say nothing of this one's.
  void setUp(TableView &view);
  void describe(CommandContext &context) const;
  // Runs one of the four commands; false for any other.
  bool run(CommandId id);

private:
  AppContext &app_;
  TableViewSource tableView_;
};
