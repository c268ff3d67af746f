// The five menu bars (chosen by the kind of the active child window) and
// the two popup menus of the table and watch windows, as data built from
// the command table.
#pragma once

#include "resources/command_info.h"

#include <vector>

enum class MenuBarId { NoChild = 1, Table = 2, Input = 3, Output = 4, Watch = 104 };

struct MenuItem {
  CommandId command;
  bool separator = false;
};

struct MenuPopup {
  const char *title;
  std::vector<MenuItem> items;
};

std::vector<MenuPopup> menuBarLayout(MenuBarId bar);
// Popup 0 of menu 114, in the table window.
std::vector<MenuItem> tablePopupItems();
// Popup 1 of menu 114, in the watch window.
std::vector<MenuItem> watchPopupItems();
