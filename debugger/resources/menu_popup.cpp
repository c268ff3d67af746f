// menuBarLayout: the menu bars as lists of commands. Menu 1 shows while
// no child window is open; 2, 3, 4 and 104 while the table, input, output
// or watch window is active.
#include "resources/menu_popup.h"

namespace {

using C = CommandId;
// Go just fills the command field. Test `separator` before using `command`, or each line in a menu
// would look like the Go command.
const MenuItem kSeparator{C::Go, true};

std::vector<MenuItem> fileMenu(MenuBarId bar) {
  // Without a child window there is nothing to save or print, so this bar gets a short list of its
  // own and skips the assembly below.
  if (bar == MenuBarId::NoChild) {
    return {{C::NewVelTable},   {C::OpenVelTable}, kSeparator, {C::SetInputFile},
            {C::SetOutputFile}, kSeparator,        {C::Exit}};
  }
  std::vector<MenuItem> items{{C::NewVelTable}, {C::OpenVelTable}};
  // Saving is offered for the table and input windows alone. With the ten entries of `rest`,
  // separators included, their menu has 14 entries; that of the output or watch window has 12.
  if (bar == MenuBarId::Table || bar == MenuBarId::Input) {
    items.push_back({C::Save});
    items.push_back({C::SaveAs});
  }
  const std::vector<MenuItem> rest{
      kSeparator,        {C::SetInputFile}, {C::SetOutputFile}, kSeparator, {C::Print},
      {C::PrintPreview}, {C::PageSetup},    {C::PrintSetup},    kSeparator, {C::Exit}};
  items.insert(items.end(), rest.begin(), rest.end());
  return items;
}

// Takes no bar because menuBarLayout() adds the same Edit menu to each bar that has a child
// window.
std::vector<MenuItem> editMenu() {
  return {{C::Undo},    {C::Redo},   kSeparator, {C::Cut},      {C::Copy},
          {C::Paste},   {C::Delete}, kSeparator, {C::Find},     {C::FindNext},
          {C::Replace}, {C::GoTo},   kSeparator, {C::SelectAll}};
}

std::vector<MenuItem> viewMenu(MenuBarId bar) {
  std::vector<MenuItem> items{{C::ViewToolbar}, {C::ViewStatusBar}, {C::InputInContext}};
  if (bar == MenuBarId::NoChild) {
    return items;
  }
  // Added after the early return, so the short menu of the empty bar does not end in a separator.
  items.push_back(kSeparator);
  // This group ends with a separator of its own, so the tab and font items below follow a
  // separator whether or not it is present.
  if (bar == MenuBarId::Table) {
    // The error walk, then the table window's margin and colours.
    items.insert(items.end(), {{C::NextError},
                               {C::PreviousError},
                               kSeparator,
                               {C::ViewLineNumbers},
                               {C::ViewHitCounts},
                               {C::ViewSyntaxHighlighting},
                               kSeparator});
  }
  const std::vector<MenuItem> rest{{C::SetTabStops},       {C::SetFont},
                                   {C::SetFontAllWindows}, {C::SetPrinterFont},
                                   {C::MirrorDisplayFont}, {C::WordWrap}};
  items.insert(items.end(), rest.begin(), rest.end());
  return items;
}

std::vector<MenuItem> debugMenu(MenuBarId bar) {
  std::vector<MenuItem> items{{C::Go},
                              {C::Restart},
                              {C::Break},
                              {C::AbortProcessing},
                              kSeparator,
                              {C::RunToCursor},
                              {C::SingleStep},
                              {C::SingleStepMatch},
                              {C::Animate},
                              {C::AnimateMatch},
                              {C::SetAnimateDelay},
                              kSeparator,
                              {C::ToggleBreakpoint},
                              {C::RemoveBreakpoint},
                              {C::ShowBreakpoints},
                              kSeparator,
                              {C::QuickWatch}};
  // Delete Watch must be added before the common items: it then stands directly below Quick Watch,
  // in the same group, and the separator that opens the next insertion closes that group.
  if (bar == MenuBarId::Watch) {
    items.push_back({C::DeleteWatch});
  }
  // After the menu's own items: stepping back and conditional breakpoints,
  // checking the table without running it, the margin's hit counts.
  items.insert(items.end(), {kSeparator,
                             {C::StepBack},
                             {C::BreakpointCondition},
                             kSeparator,
                             {C::CheckTable},
                             kSeparator,
                             {C::ClearHitCounts}});
  return items;
}

std::vector<MenuItem> windowMenu() {
  return {{C::Cascade},          {C::Tile},         kSeparator,      {C::WindowInput},
          {C::WindowChangeFile}, {C::WindowOutput}, {C::WindowWatch}};
}

} // namespace

// The number of menus depends on the bar: File, View, Debug and Help without a child window, six
// with one. A menu's position therefore shifts, as View is at index 1 in the first case and 2 in
// the others, so find a menu by its title and not by a fixed index.
std::vector<MenuPopup> menuBarLayout(MenuBarId bar) {
  std::vector<MenuPopup> menus{{"&File", fileMenu(bar)}};
  if (bar != MenuBarId::NoChild) {
    menus.push_back({"&Edit", editMenu()});
  }
  menus.push_back({"&View", viewMenu(bar)});
  menus.push_back({"&Debug", debugMenu(bar)});
  if (bar != MenuBarId::NoChild) {
    menus.push_back({"&Window", windowMenu()});
  }
  menus.push_back({"&Help", {{C::About}}});
  return menus;
}

// Stepping to the cursor and Quick Watch have command ids of their own here, apart from
// RunToCursor and QuickWatch in the Debug menu, so a change to one pair member does not reach the
// other. The breakpoint and clipboard items share their ids with the menu bar.
std::vector<MenuItem> tablePopupItems() {
  return {{C::ToggleBreakpoint},
          {C::BreakpointCondition},
          {C::PopupStepToCursor},
          {C::PopupQuickWatch},
          {C::AddToWatchWindow},
          kSeparator,
          {C::Cut},
          {C::Copy},
          {C::Paste},
          {C::Delete}};
}

// Delete Watch is also in the Debug menu of the watch bar; AddWatch and WatchAll are in none of
// the menus built here.
std::vector<MenuItem> watchPopupItems() {
  return {{C::DeleteWatch}, {C::AddWatch}, kSeparator, {C::WatchAll}};
}
